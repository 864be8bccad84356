#pragma once

#include "core/invoice/invoice_theme.h"
#include "features/settings/store_settings_card.h"

#include <QList>

#include <qcorotask.h>

#include <optional>

class AppTheme;
class InvoiceThemeCard;
class OrganizationController;

// The "Invoice design" card: the eight designs side by side, wrapping; picking one only selects
// it, "Set as default" stores it as the store's design. Without manage rights on settings it
// shows the stored design and offers nothing.
class InvoiceThemeSection : public StoreSettingsCard {
    Q_OBJECT
public:
    InvoiceThemeSection(const AppTheme &theme, OrganizationController &controller, QWidget *parent = nullptr);

    std::optional<InvoiceTheme> selection() const { return m_selected; }
    const QList<InvoiceThemeCard *> &cards() const { return m_cards; }

    QCoro::Task<> save();

private:
    void refresh() override;
    void refill() override;
    void select(InvoiceTheme theme);
    bool selectionChanged() const;

    QList<InvoiceThemeCard *> m_cards;
    std::optional<InvoiceTheme> m_selected;
    bool m_initialised = false;
};
