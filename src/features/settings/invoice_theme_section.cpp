/*
 * Lets a member pick one invoice design and store it in the organization record. A click on a card
 * changes m_selected and nothing else; the save button leads to save(), which copies the current
 * record, swaps in the chosen design and sends the whole through sendUpdate(). A pick and the
 * controller's changed signal both end in refresh(), which derives the cards' checked, enabled and
 * focus state and the save row from the record and m_selected.
 */
#include "features/settings/invoice_theme_section.h"

#include "core/organization/organization_controller.h"
#include "features/settings/invoice_theme_card.h"
#include "platform/ui/flow_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InvoiceThemeSection::InvoiceThemeSection(const AppTheme &theme, OrganizationController &controller, QWidget *parent)
    : StoreSettingsCard(theme, controller, QStringLiteral("Invoice design"), parent)
{
    QVBoxLayout *column = this->column();
    QWidget *body = column->parentWidget();
    column->addWidget(createLabel(QStringLiteral("Pick the look generated invoices use when downloaded, printed, or "
                                                 "shared. Live billing itself is unaffected -- this only changes how "
                                                 "the resulting PDF looks."),
                                  theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, body));
    column->addSpacing(16);
    auto *designs = new QWidget(body);
    auto *flow = new FlowLayout(designs, 16, 16);
    for (InvoiceTheme design : InvoiceThemeX::all) {
        auto *card = new InvoiceThemeCard(theme, design, designs);
        connect(card, &QAbstractButton::clicked, this, [this, design] { select(design); });
        flow->addWidget(card);
        m_cards.append(card);
    }
    column->addWidget(designs);
    addSaveRow(theme, QStringLiteral("Set as default"), QStringLiteral("saveThemeButton"), QStringLiteral("themeError"));
    connect(saveButton(), &QPushButton::clicked, this, [this] { (void)save(); });

    connect(&m_controller, &OrganizationController::changed, this, &InvoiceThemeSection::refresh);
    refresh();
}

// Compares wire names, the form in which the record keeps the design. Without a record or a
// selection the answer is false, so save() may dereference both once this has returned true.
bool InvoiceThemeSection::selectionChanged() const
{
    const std::optional<Organization> &store = m_controller.organization();
    return store && m_selected && InvoiceThemeX::wireName(*m_selected) != store->invoiceTheme;
}

void InvoiceThemeSection::select(InvoiceTheme theme)
{
    if (!canEdit())
        return;
    m_selected = theme;
    refresh();
}

void InvoiceThemeSection::refresh()
{
    const std::optional<Organization> &store = m_controller.organization();
    // The record fills the selection once. Later change signals leave m_selected alone, so a pick
    // not yet saved survives them, until refill() clears the flag.
    if (store && !m_initialised) {
        m_selected = InvoiceThemeX::fromWire(store->invoiceTheme);
        m_initialised = true;
    }
    // Nothing chosen but what the record holds: the card follows the record.
    if (store && !selectionChanged())
        noteFilled();
    const bool editable = canEdit();
    // "Set as default" that has just stored the choice has nothing left to send: the focus goes
    // back to the chosen design, not on to the next card's field.
    const bool handBack = !selectionChanged() && saveButton()->hasFocus() && !m_controller.isBusy();
    for (InvoiceThemeCard *card : std::as_const(m_cards)) {
        card->setSelected(m_selected == card->invoiceTheme());
        card->setEnabled(editable);
        // One choice, one Tab stop: Tab enters the designs on the chosen one (the first while none
        // is), and the arrows move the choice among them.
        const bool entry = m_selected ? card->isSelected() : card == m_cards.first();
        // ClickFocus takes the other cards out of the Tab chain, yet a mouse click can still focus
        // them.
        card->setFocusPolicy(entry ? Qt::StrongFocus : Qt::ClickFocus);
        if (handBack && card->isSelected())
            card->setFocus(Qt::OtherFocusReason);
    }
    refreshSaveRow(selectionChanged());
}

void InvoiceThemeSection::refill()
{
    // The old selection stays in place until the next refresh() that finds a record replaces it.
    m_initialised = false;
}

QCoro::Task<> InvoiceThemeSection::save()
{
    // save() is public, so it checks the conditions itself and does not rely on the state of the
    // button. Returning here also keeps an unchanged design from being sent.
    if (!selectionChanged() || m_controller.isBusy() || !canEdit())
        co_return;
    const InvoiceTheme chosen = *m_selected;
    OrganizationInput input = OrganizationInput::from(*m_controller.organization());
    input.invoiceTheme = InvoiceThemeX::wireName(chosen);
    const QString done = QStringLiteral("Invoices will now use the ") + InvoiceThemeX::label(chosen) +
                         QStringLiteral(" design.");
    co_await sendUpdate(std::move(input), done);
}

#include "moc_invoice_theme_section.cpp"
