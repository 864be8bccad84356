#pragma once

#include "core/tax/tax_models.h"

#include <QWidget>

class AppTheme;
class QLabel;
class QToolButton;
class TaxController;

// One tax rule as a row: its label (or what it applies to), what it applies to and its three
// rates, and a bin in the error colour for a member who manages the settings.
class TaxRuleTile : public QWidget {
    Q_OBJECT
public:
    TaxRuleTile(const AppTheme &theme, const TaxRule &rule, const TaxController &controller, bool removable,
                QWidget *parent = nullptr);

    // What the rule applies to: "Store default", "Category: Parent > Child", "Product override:
    // <name>" ("Product override" when the back-end names no product), "Tax group: <name>"
    // ("unknown" for a target no longer there), or an unknown scope as sent.
    static QString scopeLabel(const TaxRule &rule, const TaxController &controller);
    // The rule's label, else its scope label.
    static QString title(const TaxRule &rule, const TaxController &controller);
    // "[scope · ]CGST 9.0% · SGST 9.0% · IGST 0.0%": each rate exactly as stored.
    static QString subtitle(const TaxRule &rule, const TaxController &controller);

    QString titleText() const;
    QString subtitleText() const;
    // nullptr when the rule cannot be removed.
    QToolButton *bin() const { return m_bin; }
    // A deletion runs: the bin is disabled until it ends.
    void setDeleting(bool deleting);

Q_SIGNALS:
    void deleteRequested();

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    QToolButton *m_bin = nullptr;
};
