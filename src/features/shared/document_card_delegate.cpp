#include "features/shared/document_card_delegate.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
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
    QPainterPath outline;
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), documentCardRadius, documentCardRadius);
    painter->fillPath(outline, colors.surface);
    painter->setPen(QPen(colors.outlineVariant, 1));
    painter->drawPath(outline);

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
        const QString text = index.data(TrailingRole).toString();
        const QString detail = index.data(TrailingDetailRole).toString();
        const QFont textFont = m_theme.font(AppTheme::TitleSmall);
        const QFontMetrics textMetrics(textFont);
        trailingWidth = std::max(textMetrics.horizontalAdvance(text), smallMetrics.horizontalAdvance(detail));
        int y = card.center().y() - (textMetrics.height() + smallMetrics.height()) / 2;
        painter->setFont(textFont);
        painter->setPen(m_theme.textColor(AppTheme::TitleSmall));
        painter->drawText(QRect(right - trailingWidth, y, trailingWidth, textMetrics.height()),
                          Qt::AlignRight | Qt::AlignVCenter, text);
        y += textMetrics.height();
        painter->setFont(smallFont);
        painter->setPen(colors.mutedText);
        painter->drawText(QRect(right - trailingWidth, y, trailingWidth, smallMetrics.height()),
                          Qt::AlignRight | Qt::AlignVCenter, detail);
    }

    const int left = card.left() + padding;
    const int textWidth = std::max(0, right - trailingWidth - 12 - left);
    const QFont titleFont = m_theme.font(AppTheme::TitleMedium);
    const QFont subtitleFont = m_theme.font(AppTheme::BodySmall);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    int y = card.center().y() - (titleMetrics.height() + 2 + subtitleMetrics.height()) / 2;
    painter->setFont(titleFont);
    painter->setPen(m_theme.textColor(AppTheme::TitleMedium));
    painter->drawText(QRect(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(TitleRole).toString(), Qt::ElideRight, textWidth));
    y += titleMetrics.height() + 2;
    painter->setFont(subtitleFont);
    painter->setPen(colors.mutedText);
    painter->drawText(QRect(left, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      subtitleMetrics.elidedText(index.data(SubtitleRole).toString(), Qt::ElideRight, textWidth));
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
