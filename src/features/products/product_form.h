#pragma once

#include "core/api/idempotency_key.h"
#include "core/barcodes/barcode_models.h"
#include "core/common/local_defaults_store.h"
#include "core/products/product_models.h"
#include "core/tax/product_tax_rate.h"
#include "core/tax/tax_repository.h"
#include "features/products/product_barcode_section.h"

#include "ui/widgets/form_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

class AppTextField;
class AppTheme;
class AuthController;
class ProductController;
class ProductTaxLine;
class QCheckBox;
class QComboBox;
class QToolButton;

// Everything the product form starts from besides the product: the mode to open in and the
// store's free barcodes (or that they could not be loaded).
struct ProductFormStart {
    ProductBarcodeMode mode = ProductBarcodeMode::None;
    QList<BarcodeEntry> freeBarcodes;
    bool freeBarcodesFailed = false;
};

// The product form: add (neither product given), duplicate or edit. Under the category it shows,
// read-only, the GST rate the store's tax rules give the product as filed now. Saving goes
// through the controller and is confirmed once the dialog has closed; a refusal keeps the form
// open with the error and everything typed. While a save runs "Save" is disabled and the dialog
// cannot be dismissed. Return does not save: a scanner ends the barcode it types with one.
class ProductForm : public FormDialog {
    Q_OBJECT
public:
    ProductForm(ProductController &controller, AuthController &auth, TaxRepository taxes, LocalDefaultsStore defaults,
                std::optional<Product> editing, std::optional<Product> duplicateFrom, ProductFormStart start,
                const AppTheme &theme, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    ProductBarcodeSection *barcodeSection() const { return m_barcode; }

    // "Edit product", "Duplicate product" or "Add product".
    static QString titleFor(bool editing, bool duplicating);
    // 4 to 8 ASCII digits: other scripts' digits are not an HSN/SAC code.
    static bool isHsnSacCode(const QString &code);

    // Validates and, when the form is valid, the body a save would send.
    std::optional<ProductInput> validatedInput();

protected:
    QCoro::Task<bool> save() override;

private:
    // The fields as from holds them (none: a new product's); name and SKU only from the product
    // edited.
    void fill(const Product *from);
    void fillUnits(const std::optional<QString> &chosen);
    void addUnit();
    QCoro::Task<> createUnit();
    // The product as the form files it now; the tax group is the saved product's, which no form
    // changes.
    ProductTaxTarget taxTarget() const;

    ProductController &m_controller;
    AuthController &m_auth;
    LocalDefaultsStore m_defaults;
    std::optional<Product> m_editing;
    IdempotencyKey m_createKey; // every try of this form is one product
    QString m_title;

    AppTextField *m_name;
    AppTextField *m_sku;
    AppTextField *m_hsn;
    QComboBox *m_category;
    ProductTaxLine *m_gst;
    QComboBox *m_unit;
    QToolButton *m_newUnit;
    AppTextField *m_purchasePrice;
    AppTextField *m_sellingPrice;
    AppTextField *m_stock;
    AppTextField *m_lowStock;
    QCheckBox *m_active;
    ProductBarcodeSection *m_barcode;
    bool m_creatingUnit = false;
};
