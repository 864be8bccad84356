/*
 * Shows recorded sale returns as cards and leads to the bill behind each one. The controller holds
 * the returns, and its changed signal makes refresh rebuild the cards from them. Cards and items
 * share one order, which is what lets a tapped row number be looked up in the controller. The
 * finder for a new return is pushed as a page, and the controller loads again once that page has
 * closed.
 */
#include "features/returns/sale_returns_screen.h"

#include "core/common/number_format.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/layout/list_page.h"
#include "features/billing/billing_pages.h"
#include "features/returns/find_invoice_for_return_screen.h"
#include "features/shared/return_list_view.h"
#include "platform/ui/navigator.h"

#include <QPushButton>
#include <QVBoxLayout>

SaleReturnsScreen::SaleReturnsScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("saleReturnsScreen"));
    m_controller = new ReturnListController(m_session.repository<ReturnRepository>(), m_session.auth(), this);
    QList<QWidget *> actions;
    // Without the permission the button is never created, so the view gets an empty action list.
    if (m_session.permissions().canManage(PermissionModule::Billing)) {
        QPushButton *add = ListPage::action(QStringLiteral("New return"), QStringLiteral("add"),
                                            QStringLiteral("newReturnButton"), ListPage::ActionStyle::Filled);
        connect(add, &QPushButton::clicked, this, [this] { (void)openFinder(); });
        actions << add;
    }
    m_view = new ReturnListView(*m_controller,
                                {.title = QStringLiteral("Sale Return"),
                                 .emptyTitle = QStringLiteral("No sale returns yet"),
                                 .emptyHint = QStringLiteral("Tap \"New return\" to find an invoice and record one.")},
                                actions, this);
    // The row is checked against the items held now, since it is used as an index into them; one
    // outside the list opens nothing.
    connect(m_view, &ReturnListView::opened, this, [this](int row) {
        if (row >= 0 && row < m_controller->items().size())
            (void)openBillDetailScreen(this, m_session, m_controller->items().at(row).billId);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_controller, &ReturnListController::changed, this, &SaleReturnsScreen::refresh);
    // Fills the view from what the controller holds already, before its first changed signal.
    refresh();
}

void SaleReturnsScreen::refresh()
{
    // Exactly one card per item, in the same order: skipping or sorting here would make a tap open
    // another return's bill.
    QList<ReturnCard> cards;
    for (const ReturnResult &recorded : m_controller->items()) {
        cards.append({QStringLiteral("Invoice ") + recorded.invoiceNumber,
                      ReturnCard::subtitleOf(recorded.creditNoteNumber,
                                             recorded.customerName.value_or(QStringLiteral("Walk-in")), recorded.reason,
                                             recorded.createdAt),
                      formatMoney(recorded.totalRefundAmount),
                      recorded.isAccountRefund() ? QStringLiteral("Refunded to account")
                                                 : QStringLiteral("Credit note issued")});
    }
    m_view->setCards(cards);
}

QCoro::Task<> SaleReturnsScreen::openFinder()
{
    // The screen may be destroyed while the finder is open, so m_controller is used only if the
    // guard still holds. The reload happens whether or not a return was recorded.
    QPointer<SaleReturnsScreen> guard(this);
    co_await pushPage(this, new FindInvoiceForReturnScreen(m_session));
    if (guard)
        co_await m_controller->load();
}

#include "moc_sale_returns_screen.cpp"
