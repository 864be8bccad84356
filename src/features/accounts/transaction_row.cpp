/*
 * Paints one movement as an arrow, two lines of text and a date at the right edge, reading all of
 * it from TransactionListModel roles. The date is measured first and the texts get the width that
 * remains, shortened to fit. The row height is a constant, which TransactionListView relies on to
 * compute its own height.
 */
#include "features/accounts/transaction_row.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/accounts/transaction_list_model.h"
#include "ui/widgets/painted_row_keys.h"
#include "ui/widgets/text_elision.h"

#include <QPainter>

namespace {

constexpr int transactionRowPadding = 16;
constexpr int transactionIconSize = 20;
constexpr int transactionIconGap = 16;
constexpr int dateGap = 12;

} // namespace

TransactionRow::TransactionRow(const AppTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
{
}

void TransactionRow::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses the same painter for other rows, so font and pen changes must be undone.
    painter->save();
    const QRect row = option.rect;
    const AppColorScheme &colors = m_theme.colors();
    const bool incoming = index.data(TransactionListModel::IncomingRole).toBool();

    // With the row starting at 0 the icon spans 16 to 36, and the text begins at 52 after the gap.
    const QRectF icon(row.left() + transactionRowPadding, row.center().y() - transactionIconSize / 2.0, transactionIconSize, transactionIconSize);
    AppIcons::paint(painter, icon, incoming ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"),
                    incoming ? colors.primary : colors.error);

    const QFont dateFont = m_theme.font(AppTheme::BodySmall);
    const QString date = index.data(TransactionListModel::DateRole).toString();
    const int dateWidth = QFontMetrics(dateFont).horizontalAdvance(date);
    const int textLeft = int(icon.right()) + transactionIconGap;
    const int dateLeft = row.right() - transactionRowPadding - dateWidth;
    // In a row 400 wide, right() is 399; a date 70 wide starts at 313, leaving 313 - 12 - 52 = 249
    // for the text. The floor of 0 keeps a very narrow row from producing a negative width.
    const int textWidth = std::max(0, dateLeft - dateGap - textLeft);

    const QFont titleFont = m_theme.font(AppTheme::BodyMedium);
    const QFont subtitleFont = m_theme.font(AppTheme::BodySmall);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int blockHeight = titleMetrics.height() + subtitleMetrics.height();
    // Centres the two lines as one block: heights of 20 and 16 in a row of 64 start 14 below its
    // top.
    const int top = row.top() + (row.height() - blockHeight) / 2;

    painter->setFont(titleFont);
    painter->setPen(m_theme.textColor(AppTheme::BodyMedium));
    painter->drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      elidedToWidth(titleMetrics, index.data(TransactionListModel::TitleRole).toString(), textWidth));
    painter->setFont(subtitleFont);
    painter->setPen(colors.mutedText);
    painter->drawText(QRect(textLeft, top + titleMetrics.height(), textWidth, subtitleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      elidedToWidth(subtitleMetrics, index.data(TransactionListModel::SubtitleRole).toString(), textWidth));
    // The pen is still the muted colour set for the subtitle, so changing that one recolours the
    // date too.
    painter->setFont(dateFont);
    painter->drawText(QRect(dateLeft, row.top(), dateWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter, date);

    // The divider separates rows, so the last row gets none.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->setPen(QPen(colors.outlineVariant, 1));
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    }
    painter->restore();
    // Drawn after restore(), with the painter as the view supplied it, and last so that it lies
    // over the row's content and divider.
    PaintedRowKeys::paintFocusRing(painter, option, QRectF(row), 8, colors.primary);
}

QSize TransactionRow::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The width is whatever the view offers; only the height is fixed.
    return {option.rect.width(), kHeight};
}

#include "moc_transaction_row.cpp"
