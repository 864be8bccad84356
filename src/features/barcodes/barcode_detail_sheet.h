#pragma once

#include "core/barcodes/barcode_models.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppTheme;
class BarcodeController;
class Code128View;
class QLabel;
class QPushButton;
class StoreSession;

// One barcode: its drawing and product, and for members with manage rights "Edit value",
// "Connect to a product" or "Disconnect from product", and "Delete". Shows the controller's
// current entry of the same id, so a change appears once the controller has reloaded. While a
// change runs its buttons are disabled and the sheet cannot be dismissed.
class BarcodeDetailSheet : public QWidget {
    Q_OBJECT
public:
    BarcodeDetailSheet(const StoreSession &session, BarcodeController &controller, BarcodeEntry entry,
                       const AppTheme &theme, QWidget *parent = nullptr);

    BarcodeEntry entry() const;
    bool isBusy() const { return m_busy; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    using Change = std::function<QCoro::Task<bool>()>;

    void refresh();
    void setBusy(bool busy);
    // Runs a change with the sheet busy; a failure shows the controller's error in a snack bar.
    QCoro::Task<bool> runChange(Change change);
    QCoro::Task<> editValue();
    QCoro::Task<> connectToProduct();
    QCoro::Task<> disconnectFromProduct();
    QCoro::Task<> deleteBarcode();
    using Action = QCoro::Task<> (BarcodeDetailSheet::*)();
    void start(Action action);
    // Nothing an action raises escapes into the event loop.
    QCoro::Task<> runAction(Action action);

    const StoreSession &m_session;
    QPointer<BarcodeController> m_controller;
    BarcodeEntry m_entry;
    bool m_busy = false;

    Code128View *m_drawing;
    QLabel *m_product;
    QWidget *m_actions;
    QPushButton *m_edit;
    QPushButton *m_connect;
    QPushButton *m_disconnect;
    QPushButton *m_delete;
};
