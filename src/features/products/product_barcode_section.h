#pragma once

#include "core/barcodes/barcode_models.h"
#include "core/products/product_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AppTextField;
class AppTheme;
class Code128View;
class QComboBox;
class QLabel;

// How a product in the form gets its barcode; stored by name ("none", "generate", "newValue",
// "pickExisting").
enum class ProductBarcodeMode { None, Generate, NewValue, PickExisting };

QString barcodeModeName(ProductBarcodeMode mode);
// "generate", "newValue" and "pickExisting" give their modes; anything else none.
ProductBarcodeMode barcodeModeFromWire(const std::optional<QString> &name);

// The barcode part of the product form. With an attached barcode: its bars, its value and
// "Disconnect". Without one: the choice of mode, and the value field or the free barcodes the
// mode asks for. When the free barcodes could not be loaded it says so rather than "none".
class ProductBarcodeSection : public QWidget {
    Q_OBJECT
public:
    ProductBarcodeSection(const AppTheme &theme, std::optional<ProductBarcode> attached, ProductBarcodeMode mode,
                          QList<BarcodeEntry> freeBarcodes, bool freeBarcodesFailed, QWidget *parent = nullptr);

    bool hasAttached() const { return m_attached.has_value(); }
    bool disconnectRequested() const { return m_disconnectRequested; }
    ProductBarcodeMode mode() const { return m_mode; }
    std::optional<QString> pickedId() const;
    QString newValue() const;

    // Shows the section's errors; true when it has none.
    bool validate();

    QComboBox *modeBox() const { return m_modeBox; }
    QComboBox *existingBox() const { return m_existingBox; }
    AppTextField *valueField() const { return m_value; }

Q_SIGNALS:
    // The user chose a mode (also the one already shown).
    void modeChosen(ProductBarcodeMode mode);

private:
    void refresh();

    std::optional<ProductBarcode> m_attached;
    bool m_disconnectRequested = false;
    ProductBarcodeMode m_mode;
    QList<BarcodeEntry> m_free;

    QWidget *m_attachedRow;
    Code128View *m_bars;
    QLabel *m_attachedValue;
    QWidget *m_choice;
    QComboBox *m_modeBox;
    QLabel *m_loadError;
    AppTextField *m_value;
    QWidget *m_existing;
    QComboBox *m_existingBox;
    QLabel *m_existingError;
};
