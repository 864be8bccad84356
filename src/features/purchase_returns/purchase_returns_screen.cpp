#include "features/purchase_returns/purchase_returns_screen.h"

#include "core/purchases/purchase_reference_text.h"
#include "core/common/number_format.h"
#include "core/session/store_session.h"
#include "features/purchases/purchases_pages.h"
#include "features/shared/return_list_view.h"

#include <QVBoxLayout>

PurchaseReturnsScreen::PurchaseReturnsScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("purchaseReturnsScreen"));
    m_controller = new PurchaseReturnListController(m_session.repository<PurchaseReturnRepository>(),
                                                    m_session.auth(), this);
    m_view = new ReturnListView(
        *m_controller,
        {.title = QStringLiteral("Purchase Return"),
         .emptyTitle = QStringLiteral("No purchase returns yet"),
         .emptyHint = QStringLiteral("Record a return from a purchase's detail screen to see it here.")},
        {}, this);
    // The purchase page is not awaited: the list stays as it is when that page closes.
    connect(m_view, &ReturnListView::opened, this, [this](int row) {
        if (row >= 0 && row < m_controller->items().size())
            (void)openPurchaseDetailScreen(this, m_session, m_controller->items().at(row).purchaseId);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_controller, &PurchaseReturnListController::changed, this, &PurchaseReturnsScreen::refresh);
    refresh();
}

void PurchaseReturnsScreen::refresh()
{
    QList<ReturnCard> cards;
    for (const PurchaseReturnResult &recorded : m_controller->items()) {
        cards.append({QStringLiteral("Ref ") + purchaseReferenceText(recorded.referenceNumber),
                      ReturnCard::subtitleOf(recorded.debitNoteNumber, recorded.supplierName, recorded.reason,
                                             recorded.createdAt),
                      formatMoney(recorded.totalRefundAmount),
                      recorded.isAccountRefund() ? QStringLiteral("Refunded from account")
                                                 : QStringLiteral("Debit note issued")});
    }
    m_view->setCards(cards);
}

#include "moc_purchase_returns_screen.cpp"
