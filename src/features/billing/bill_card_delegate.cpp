#include "features/billing/bill_card_delegate.h"

#include "ui/theme/app_theme.h"
#include "features/billing/bill_list_model.h"

#include "ui/widgets/painted_row_keys.h"
#include "ui/widgets/text_elision.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int billCardRadius = 12;
constexpr int padding = 16;
constexpr int lineGap = 2;
constexpr int pillPadding = 8;

} // namespace

BillCardDelegate::BillCardDelegate(const AppTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
{
}

QRect BillCardDelegate::cardRect(const QRect &itemRect) const
{
    return itemRect.adjusted(0, 0, 0, -kCardGap);
}

QRect BillCardDelegate::checkboxRect(const QRect &itemRect) const
{
    const QRect card = cardRect(itemRect);
    return QRect(card.left() + 4, card.center().y() - kCheckboxHitSize / 2, kCheckboxHitSize, kCheckboxHitSize);
}

QColor BillCardDelegate::statusColor(const QString &status) const
{
    if (status == QLatin1String("PAID"))
        return m_theme.semanticColors().success;
    if (status == QLatin1String("PARTIAL"))
        return m_theme.semanticColors().danger;
    return m_theme.colors().error;
}

void BillCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppColorScheme &colors = m_theme.colors();
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), billCardRadius, billCardRadius);
    painter->fillPath(outline, colors.surface);
    painter->setPen(QPen(colors.outlineVariant, 1));
    painter->drawPath(outline);

    // The checkbox, drawn by the style so it looks like the select-all row's.
    QStyleOptionButton box;
    const QRect hit = checkboxRect(option.rect);
    const int boxSize = 18;
    box.rect = QRect(hit.center().x() - boxSize / 2 + 1, hit.center().y() - boxSize / 2 + 1, boxSize, boxSize);
    box.state = QStyle::State_Enabled |
                (index.data(BillListModel::SelectedRole).toBool() ? QStyle::State_On : QStyle::State_Off);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);

    // Trailing column: total, due, pill.
    const QFont amountFont = m_theme.font(AppTheme::TitleSmall);
    const QFont smallFont = m_theme.font(AppTheme::LabelSmall);
    const QFontMetrics amountMetrics(amountFont);
    const QFontMetrics smallMetrics(smallFont);
    const QString amount = index.data(BillListModel::AmountTextRole).toString();
    const QString due = index.data(BillListModel::DueTextRole).toString();
    const QString status = index.data(BillListModel::StatusRole).toString();
    const QString pillText = index.data(BillListModel::StatusTextRole).toString();
    const int pillHeight = smallMetrics.height() + 4;
    const int pillWidth = smallMetrics.horizontalAdvance(pillText) + 2 * pillPadding;
    const int trailingWidth = std::max({amountMetrics.horizontalAdvance(amount),
                                        smallMetrics.horizontalAdvance(due), pillWidth});
    const int right = card.right() - padding;
    const int trailingHeight = amountMetrics.height() + (due.isEmpty() ? 0 : smallMetrics.height()) + 4 + pillHeight;
    int y = card.top() + (card.height() - trailingHeight) / 2;
    painter->setFont(amountFont);
    painter->setPen(m_theme.textColor(AppTheme::TitleSmall));
    painter->drawText(QRect(right - trailingWidth, y, trailingWidth, amountMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, amount);
    y += amountMetrics.height();
    painter->setFont(smallFont);
    if (!due.isEmpty()) {
        painter->setPen(colors.error);
        painter->drawText(QRect(right - trailingWidth, y, trailingWidth, smallMetrics.height()),
                          Qt::AlignRight | Qt::AlignVCenter, due);
        y += smallMetrics.height();
    }
    y += 4;
    const QColor pillColor = statusColor(status);
    QColor fill = pillColor;
    fill.setAlphaF(0.15f);
    const QRectF pill(right - pillWidth, y, pillWidth, pillHeight);
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, pillHeight / 2.0, pillHeight / 2.0);
    painter->fillPath(pillPath, fill);
    painter->setPen(pillColor);
    painter->drawText(pill, Qt::AlignCenter, pillText);

    // Number over subtitle, in what is left.
    const int left = hit.right() + 4;
    const int textWidth = right - trailingWidth - 12 - left;
    const QFont titleFont = m_theme.font(AppTheme::TitleMedium);
    const QFont subtitleFont = m_theme.font(AppTheme::BodySmall);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int blockHeight = titleMetrics.height() + lineGap + subtitleMetrics.height();
    y = card.top() + (card.height() - blockHeight) / 2;
    painter->setFont(titleFont);
    painter->setPen(m_theme.textColor(AppTheme::TitleMedium));
    painter->drawText(QRect(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      elidedToWidth(titleMetrics, index.data(BillListModel::InvoiceNumberRole).toString(), textWidth));
    y += titleMetrics.height() + lineGap;
    painter->setFont(subtitleFont);
    painter->setPen(colors.mutedText);
    painter->drawText(QRect(left, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      elidedToWidth(subtitleMetrics, index.data(BillListModel::SubtitleRole).toString(), textWidth));
    painter->restore();
    PaintedRowKeys::paintFocusRing(painter, option, QRectF(card), billCardRadius, colors.primary);
}

QSize BillCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kCardHeight + kCardGap);
}

bool BillCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !cardRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    if (checkboxRect(option.rect).contains(mouse->position().toPoint()))
        Q_EMIT selectionToggled(index.row());
    else
        Q_EMIT opened(index.row());
    return true;
}

QList<PaintedRowActions::Action> BillCardDelegate::rowActions(const QModelIndex &index) const
{
    const bool selected = index.data(BillListModel::SelectedRole).toBool();
    return {{QStringLiteral("Open bill")}, {selected ? QStringLiteral("Unselect") : QStringLiteral("Select")}};
}

void BillCardDelegate::runRowAction(const QModelIndex &index, int position)
{
    if (position == 0)
        Q_EMIT opened(index.row());
    else if (position == 1)
        Q_EMIT selectionToggled(index.row());
}

#include "moc_bill_card_delegate.cpp"
