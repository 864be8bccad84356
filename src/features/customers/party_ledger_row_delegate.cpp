#include "features/customers/party_ledger_row_delegate.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/customers/party_ledger_list_model.h"

#include <QPainter>

namespace {

constexpr int verticalPadding = 8;
constexpr int iconSize = 20;
constexpr int iconGap = 8;
constexpr int columnGap = 12;
constexpr int dividerHeight = 1;

QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

} // namespace

PartyLedgerRowDelegate::PartyLedgerRowDelegate(const AppTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
{
    const int lines = QFontMetrics(theme.font(AppTheme::BodyLarge)).height()
                      + QFontMetrics(theme.font(AppTheme::BodySmall)).height();
    m_rowHeight = verticalPadding + qMax(lines, kMenuButtonSize) + verticalPadding + dividerHeight;
}

QRect PartyLedgerRowDelegate::menuButtonRect(const QRect &itemRect)
{
    const int content = itemRect.height() - dividerHeight;
    return {itemRect.right() + 1 - kMenuButtonSize, itemRect.top() + (content - kMenuButtonSize) / 2, kMenuButtonSize,
            kMenuButtonSize};
}

void PartyLedgerRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppColorScheme &colors = m_theme.colors();
    const QRect row = option.rect.adjusted(0, 0, 0, -dividerHeight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const bool invoice = index.data(PartyLedgerListModel::InvoiceRole).toBool();
    const QRect icon(row.left(), row.center().y() - iconSize / 2, iconSize, iconSize);
    AppIcons::paint(painter, icon, invoice ? QStringLiteral("receipt") : QStringLiteral("payments"),
                    invoice ? colors.error : colors.primary);

    const bool hasMenu = index.data(PartyLedgerListModel::HasActionsRole).toBool();
    int right = row.right() + 1;
    if (hasMenu) {
        const QRect button = menuButtonRect(option.rect);
        AppIcons::paint(painter, button.adjusted(10, 10, -10, -10), QStringLiteral("more_vert"),
                        colors.onSurfaceVariant);
        right = button.left() - iconGap;
    }

    const QFont amountFont = weighted(m_theme.font(AppTheme::BodyLarge), QFont::DemiBold);
    const QFont smallFont = m_theme.font(AppTheme::BodySmall);
    const QFont bodyFont = m_theme.font(AppTheme::BodyLarge);
    const QFontMetrics amountMetrics(amountFont);
    const QFontMetrics smallMetrics(smallFont);
    const QFontMetrics bodyMetrics(bodyFont);
    const QString amount = index.data(PartyLedgerListModel::AmountRole).toString();
    const QString balance = index.data(PartyLedgerListModel::BalanceRole).toString();
    const int amountWidth = qMax(amountMetrics.horizontalAdvance(amount), smallMetrics.horizontalAdvance(balance));
    const QRect amounts(right - amountWidth, row.top(), amountWidth, row.height());

    const int top = row.top() + (row.height() - bodyMetrics.height() - smallMetrics.height()) / 2;
    const auto side = PartyLedgerListModel::Side(index.data(PartyLedgerListModel::SideRole).toInt());
    painter->setFont(amountFont);
    painter->setPen(side == PartyLedgerListModel::Side::Debit ? colors.error : colors.primary);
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
                      bodyMetrics.elidedText(index.data(PartyLedgerListModel::DescriptionRole).toString(),
                                             Qt::ElideRight, textWidth));
    painter->setFont(smallFont);
    painter->setPen(m_theme.textColor(AppTheme::BodySmall));
    painter->drawText(QRect(textLeft, top + bodyMetrics.height(), textWidth, smallMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(PartyLedgerListModel::DateRole).toString());

    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(option.rect.left(), row.bottom() + 1, option.rect.width(), dividerHeight),
                          colors.outlineVariant);
    painter->restore();
}

QSize PartyLedgerRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_rowHeight};
}
