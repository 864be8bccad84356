#pragma once

#include "core/api/idempotency_key.h"
#include "ui/widgets/form_dialog.h"

#include <QPointer>

#include <array>
#include <optional>

class AppTextField;
class KeyboardSearchDropdown;
class QComboBox;
class QLabel;
class QLineEdit;
class Clock;
class TaxController;

// "Add tax rule": what the rule applies to (the store, a category, one product, a tax group), its
// target, an optional label and the three percentages. A choice made for one scope stays when the
// scope changes; only the target of the scope chosen at "Add" is sent. A percentage that is not a
// number or lies outside 0 to 100 is refused under its field and nothing is sent.
class TaxRuleDialog : public FormDialog {
    Q_OBJECT
public:
    // The clock times the product search's pause in typing.
    TaxRuleDialog(TaxController &controller, Clock &clock, QWidget *parent = nullptr);

    QComboBox *scopeChoice() const { return m_scope; }
    QComboBox *categoryChoice() const { return m_category; }
    QComboBox *groupChoice() const { return m_group; }
    QLineEdit *productSearch() const { return m_productSearch; }
    KeyboardSearchDropdown *productDropdown() const { return m_productDropdown; }
    QLabel *selectedProduct() const { return m_selected; }
    AppTextField *labelField() const { return m_label; }
    AppTextField *percentField(int head) const { return m_percents[head]; }
    QString message() const;

protected:
    QCoro::Task<bool> save() override;

private:
    QWidget *labelled(const QString &label, QWidget *control);
    void showScope();
    void showProductResults();
    void pickProduct(int index);
    // The percentages as read, or none when one of them is refused (its field says why).
    std::optional<std::array<std::optional<double>, 3>> readPercents();

    QPointer<TaxController> m_controller;
    IdempotencyKey m_createKey; // every try of this dialog is one rule
    QComboBox *m_scope;
    QWidget *m_categoryBlock;
    QComboBox *m_category;
    QWidget *m_groupBlock;
    QComboBox *m_group;
    QWidget *m_productBlock;
    QLineEdit *m_productSearch;
    KeyboardSearchDropdown *m_productDropdown;
    QLabel *m_selected;
    AppTextField *m_label;
    std::array<AppTextField *, 3> m_percents{};
    std::optional<QString> m_productId;
    QString m_productName;
    QList<QString> m_shownResults;
};
