#pragma once

#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AppTextField;
class AppTheme;

// The two prices a product made on the spot starts with.
struct NewProductPrice {
    double purchasePrice = 0;
    double sellingPrice = 0;
};

// "New product: <name>": a purchase price and a selling price. "Create & add" closes it with
// the prices only when both read as numbers; otherwise it stays open.
class NewProductPriceDialog : public QWidget {
    Q_OBJECT
public:
    NewProductPriceDialog(const AppTheme &theme, const QString &name, QWidget *parent = nullptr);

    AppTextField *purchasePriceField() const { return m_purchasePrice; }
    AppTextField *sellingPriceField() const { return m_sellingPrice; }

private:
    void confirm();

    AppTextField *m_purchasePrice;
    AppTextField *m_sellingPrice;
};

// None when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<NewProductPrice>> askNewProductPrice(const QWidget *context, QString name);

Q_DECLARE_METATYPE(NewProductPrice)
