#include "features/shared/ledger_row_delegate.h"

#include "core/parties/statement_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/shared/ledger_list_model.h"
#include "ui/widgets/painted_row_keys.h"
#include "ui/widgets/text_elision.h"

#include <QPainter>

namespace {

constexpr int verticalPadding = 8;
constexpr int ledgerIconSize = 20;
constexpr int iconGap = 8;
constexpr int columnGap = 12;
constexpr int dividerHeight = 1;

QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

} // namespace

LedgerRowDelegate::LedgerRowDelegate(const AppTheme &theme, LedgerIcons icons, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
    , m_icons(std::move(icons))
{
    const int lines = QFontMetrics(theme.font(AppTheme::BodyLarge)).height()
                      + QFontMetrics(theme.font(AppTheme::BodySmall)).height();
    m_rowHeight = verticalPadding + qMax(lines, kActionButtonSize) + verticalPadding + dividerHeight;
}

QRect LedgerRowDelegate::actionButtonRect(const QRect &itemRect)
{
    const int content = itemRect.height() - dividerHeight;
    return {itemRect.right() + 1 - kActionButtonSize, itemRect.top() + (content - kActionButtonSize) / 2, kActionButtonSize,
            kActionButtonSize};
}

void LedgerRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppColorScheme &colors = m_theme.colors();
    const QRect row = option.rect.adjusted(0, 0, 0, -dividerHeight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const auto kind = StatementLine::Kind(index.data(LedgerListModel::KindRole).toInt());
    const QRect icon(row.left(), row.center().y() - ledgerIconSize / 2, ledgerIconSize, ledgerIconSize);
    const QString iconName = kind == StatementLine::Kind::Charge      ? m_icons.charge
                             : kind == StatementLine::Kind::GoodsBack ? m_icons.goodsBack
                                                                      : QStringLiteral("payments");
    AppIcons::paint(painter, icon, iconName, kind == StatementLine::Kind::Charge ? colors.error : colors.primary);

    const bool hasAction = index.data(LedgerListModel::HasActionsRole).toBool();
    int right = row.right() + 1;
    if (hasAction) {
        const QRect button = actionButtonRect(option.rect);
        AppIcons::paint(painter, button.adjusted(10, 10, -10, -10), m_icons.action, colors.onSurfaceVariant);
        right = button.left() - iconGap;
    }

    const QFont amountFont = weighted(m_theme.font(AppTheme::BodyLarge), QFont::DemiBold);
    const QFont smallFont = m_theme.font(AppTheme::BodySmall);
    const QFont bodyFont = m_theme.font(AppTheme::BodyLarge);
    const QFontMetrics amountMetrics(amountFont);
    const QFontMetrics smallMetrics(smallFont);
    const QFontMetrics bodyMetrics(bodyFont);
    const QString amount = index.data(LedgerListModel::AmountRole).toString();
    const QString balance = index.data(LedgerListModel::BalanceRole).toString();
    const int amountWidth = qMax(amountMetrics.horizontalAdvance(amount), smallMetrics.horizontalAdvance(balance));
    const QRect amounts(right - amountWidth, row.top(), amountWidth, row.height());

    const int top = row.top() + (row.height() - bodyMetrics.height() - smallMetrics.height()) / 2;
    const auto side = LedgerListModel::Side(index.data(LedgerListModel::SideRole).toInt());
    painter->setFont(amountFont);
    painter->setPen(side == LedgerListModel::Side::Debit ? colors.error : colors.primary);
    painter->drawText(QRect(amounts.left(), top, amounts.width(), bodyMetrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                      amount);
    painter->setFont(smallFont);
    painter->setPen(m_theme.textColor(AppTheme::BodySmall));
    painter->drawText(QRect(amounts.left(), top + bodyMetrics.height(), amounts.width(), smallMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, balance);

    const int textLeft = icon.right() + 1 + iconGap;
    const int textWidth = qMax(0, amounts.left() - columnGap - textLeft);
    painter->setFont(bodyFont);
    painter->setPen(m_theme.textColor(AppTheme::BodyLarge));
    painter->drawText(QRect(textLeft, top, textWidth, bodyMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      elidedToWidth(bodyMetrics, index.data(LedgerListModel::DescriptionRole).toString(), textWidth));
    painter->setFont(smallFont);
    painter->setPen(m_theme.textColor(AppTheme::BodySmall));
    painter->drawText(QRect(textLeft, top + bodyMetrics.height(), textWidth, smallMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(LedgerListModel::DateRole).toString());

    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(option.rect.left(), row.bottom() + 1, option.rect.width(), dividerHeight),
                          colors.outlineVariant);
    painter->restore();
    PaintedRowKeys::paintFocusRing(painter, option, QRectF(row), 8, colors.primary);
}

QSize LedgerRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_rowHeight};
}

#include "moc_ledger_row_delegate.cpp"
