#include "features/shared/return_list_view.h"

#include "ui/widgets/varomint_native_ad.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/shared/document_card_delegate.h"

#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

ReturnListView::ReturnListView(ReturnListTexts texts, QList<QWidget *> actions, QWidget *parent)
    : QWidget(parent)
{
    const AppTheme &theme = AppTheme::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    outer->addWidget(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    m_header = new ListScreenHeader(theme, texts.title, QString(), actions, page);
    column->addWidget(m_header);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("returnsError"));
    m_error->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_error);
    column->addSpacing(8);
    column->addWidget(new VaromintNativeAd(page));

    m_model = new QStandardItemModel(this);
    auto *delegate = new DocumentCardDelegate(theme, this);
    m_list = DocumentCardDelegate::createList(QStringLiteral("returnList"), m_model, delegate, page);
    connect(delegate, &DocumentCardDelegate::opened, this, &ReturnListView::opened);
    column->addWidget(m_list);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("returnsLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("returnsEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 48, 0, 0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("assignment_return"), 40, theme.colors().primary,
                                     AppIcons::Style::Outlined, devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *title = createLabel(texts.emptyTitle, theme, {.role = AppTheme::TitleMedium}, m_empty);
    title->setAlignment(Qt::AlignCenter);
    empty->addWidget(title);
    QLabel *hint = createLabel(texts.emptyHint, theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted},
                               m_empty);
    hint->setAlignment(Qt::AlignCenter);
    empty->addWidget(hint);
    column->addWidget(m_empty);
    column->addStretch(1);
}

void ReturnListView::setCards(const QList<ReturnCard> &cards, bool loading, const std::optional<QString> &error)
{
    m_header->setSubtitle(QString::number(cards.size()) + QStringLiteral(" return(s)"));
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_model->clear();
    for (const ReturnCard &card : cards) {
        auto *item = new QStandardItem(card.title);
        item->setData(card.subtitle, DocumentCardDelegate::SubtitleRole);
        item->setData(card.amount, DocumentCardDelegate::TrailingRole);
        item->setData(card.method, DocumentCardDelegate::TrailingDetailRole);
        m_model->appendRow(item);
    }
    DocumentCardDelegate::fitHeight(m_list);
    const bool hasRows = !cards.isEmpty();
    m_list->setVisible(hasRows);
    m_loading->setVisible(loading && !hasRows);
    // A failed load is not "no returns".
    m_empty->setVisible(!loading && !hasRows && !error);
}

#include "moc_return_list_view.cpp"
