#include "features/shared/document_card_delegate.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_painting.h"
#include "ui/widgets/painted_card_list.h"
#include "ui/widgets/painted_row_keys.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int padding = 16;
constexpr qreal documentCardRadius = 12;
constexpr int chipPadding = 8;
constexpr int checkSize = 22;

QRect cardRect(const QRect &itemRect)
{
    return itemRect.adjusted(0, 0, 0, -DocumentCardDelegate::kCardGap);
}

} // namespace

DocumentCardDelegate::DocumentCardDelegate(const AppTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
{
}

QListView *DocumentCardDelegate::createList(const QString &name, QAbstractItemModel *model,
                                            DocumentCardDelegate *delegate, QWidget *parent)
{
    return createPaintedCardList(name, model, delegate, delegate, kCardHeight + kCardGap, parent);
}

void DocumentCardDelegate::fitHeight(QListView *list)
{
    fitPaintedCardList(list, kCardHeight + kCardGap);
}

void DocumentCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const AppColorScheme &colors = m_theme.colors();
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintCardOutline(painter, card, documentCardRadius, colors);

    const int right = card.right() - padding;
    int trailingWidth = 0;
    const QFont smallFont = m_theme.font(AppTheme::LabelSmall);
    const QFontMetrics smallMetrics(smallFont);
    if (index.data(CheckRole).toBool()) {
        trailingWidth = checkSize;
        const QPixmap check = AppIcons::pixmap(QStringLiteral("check_circle"), checkSize, colors.primary,
                                               AppIcons::Style::Filled, painter->device()->devicePixelRatioF());
        painter->drawPixmap(QRect(right - checkSize, card.center().y() - checkSize / 2, checkSize, checkSize), check);
    } else if (const QString chip = index.data(ChipRole).toString(); !chip.isEmpty()) {
        const int height = smallMetrics.height() + 6;
        trailingWidth = smallMetrics.horizontalAdvance(chip) + 2 * chipPadding;
        const QRectF box(right - trailingWidth, card.center().y() - height / 2.0, trailingWidth, height);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter->setPen(QPen(colors.outline, 1));
        painter->drawPath(path);
        painter->setFont(smallFont);
        painter->setPen(colors.onSurface);
        painter->drawText(box, Qt::AlignCenter, chip);
    } else {
        const CardTextLine text{index.data(TrailingRole).toString(), m_theme.font(AppTheme::TitleSmall),
                                m_theme.textColor(AppTheme::TitleSmall)};
        const CardTextLine detail{index.data(TrailingDetailRole).toString(), smallFont, colors.mutedText};
        trailingWidth = std::max(QFontMetrics(text.font).horizontalAdvance(text.text),
                                 smallMetrics.horizontalAdvance(detail.text));
        paintCardTextLines(painter, right - trailingWidth, trailingWidth, card.center().y(), text, detail, 0,
                           Qt::AlignRight, Qt::ElideNone);
    }

    const int left = card.left() + padding;
    const int textWidth = std::max(0, right - trailingWidth - 12 - left);
    paintCardTextLines(painter, left, textWidth, card.center().y(),
                       {index.data(TitleRole).toString(), m_theme.font(AppTheme::TitleMedium),
                        m_theme.textColor(AppTheme::TitleMedium)},
                       {index.data(SubtitleRole).toString(), m_theme.font(AppTheme::BodySmall), colors.mutedText}, 2,
                       Qt::AlignLeft, Qt::ElideRight);
    painter->restore();
    PaintedRowKeys::paintFocusRing(painter, option, QRectF(card), documentCardRadius, colors.primary);
}

QSize DocumentCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kCardHeight + kCardGap);
}

bool DocumentCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !cardRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    Q_EMIT opened(index.row());
    return true;
}

QList<PaintedRowActions::Action> DocumentCardDelegate::rowActions(const QModelIndex &) const
{
    return {{QStringLiteral("Open")}};
}

void DocumentCardDelegate::runRowAction(const QModelIndex &index, int position)
{
    if (position == 0)
        Q_EMIT opened(index.row());
}

#include "moc_document_card_delegate.cpp"
