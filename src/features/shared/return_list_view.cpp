#include "features/shared/return_list_view.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "features/shared/document_card_delegate.h"
#include "features/shared/document_card_model.h"
#include "ui/layout/list_page.h"
#include "ui/theme/app_theme.h"

#include <QStandardItem>
#include <QVBoxLayout>

QString ReturnCard::subtitleOf(const std::optional<QString> &noteNumber, const QString &party, const QString &reason,
                               const QDateTime &recordedAt)
{
    QStringList parts;
    if (noteNumber && !noteNumber->isEmpty())
        parts.append(*noteNumber);
    parts << party << reason << shortDateText(istDate(recordedAt));
    return parts.join(QStringLiteral(" · "));
}

ReturnListView::ReturnListView(ListLoaderBase &loader, ReturnListTexts texts, QList<QWidget *> actions,
                               QWidget *parent)
    : QWidget(parent)
{
    m_page = new ListPage(loader,
                          {.title = texts.title,
                           .actions = actions,
                           .listName = QStringLiteral("returnList"),
                           .errorName = QStringLiteral("returnsError"),
                           .loadingName = QStringLiteral("returnsLoading"),
                           .emptyName = QStringLiteral("returnsEmpty"),
                           .empty = {.icon = QStringLiteral("assignment_return"),
                                     .iconStyle = AppIcons::Style::Outlined,
                                     .title = texts.emptyTitle,
                                     .body = texts.emptyHint,
                                     .topMargin = 48}},
                          this);
    m_model = new DocumentCardModel(this);
    auto *delegate = new DocumentCardDelegate(AppTheme::current(), this);
    connect(delegate, &DocumentCardDelegate::opened, this, &ReturnListView::opened);
    m_page->setPaintedRows(m_model, delegate);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
}

void ReturnListView::setCards(const QList<ReturnCard> &cards)
{
    m_page->setSubtitle(ListPage::countText(cards.size(), QStringLiteral("return")));
    QList<QStandardItem *> rows;
    for (const ReturnCard &card : cards) {
        auto *item = new QStandardItem(card.title);
        item->setData(card.subtitle, DocumentCardDelegate::SubtitleRole);
        item->setData(card.amount, DocumentCardDelegate::TrailingRole);
        item->setData(card.method, DocumentCardDelegate::TrailingDetailRole);
        rows.append(item);
    }
    m_model->replaceRows(rows);
}

#include "moc_return_list_view.cpp"
