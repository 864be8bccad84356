#include "features/invoices/invoice_document_delegate.h"

#include "features/invoices/invoice_document_list_model.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/card_painting.h"
#include "ui/widgets/painted_card_list.h"
#include "ui/widgets/painted_row_keys.h"

#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QTime>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int invoiceCardPadding = 16;
constexpr qreal invoiceCardRadius = 12;
constexpr int leadingSize = 40;
constexpr int printButtonSize = 40;
constexpr int spinnerSize = 20;

QRect invoiceCardRect(const QRect &itemRect)
{
    return itemRect.adjusted(0, 0, 0, -InvoiceDocumentDelegate::cardGap);
}

// A quarter-turn arc that goes round once a second, drawn from the clock so every busy row turns
// as the list repaints.
void paintBusyRing(QPainter *painter, const QRect &box, const QColor &color)
{
    const QRectF ring = QRectF(box).adjusted(3, 3, -3, -3); // 2 px inset and half the stroke
    const int start = -(QTime::currentTime().msecsSinceStartOfDay() % 1000) * 360 / 1000;
    painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawArc(ring, start * 16, 270 * 16);
}

} // namespace

InvoiceDocumentDelegate::InvoiceDocumentDelegate(const AppTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
{
}

QListView *InvoiceDocumentDelegate::createList(QAbstractItemModel *model, InvoiceDocumentDelegate *delegate,
                                               QWidget *parent)
{
    QListView *list = createPaintedCardList(QStringLiteral("invoiceDocumentList"), model, delegate, delegate,
                                            cardHeight + cardGap, parent);
    list->setAccessibleName(QStringLiteral("Documents"));
    return list;
}

void InvoiceDocumentDelegate::fitHeight(QListView *list)
{
    fitPaintedCardList(list, cardHeight + cardGap);
}

QRect InvoiceDocumentDelegate::printButtonRect(const QRect &itemRect)
{
    const QRect card = invoiceCardRect(itemRect);
    return QRect(card.right() - 8 - printButtonSize, card.center().y() - printButtonSize / 2, printButtonSize,
                 printButtonSize);
}

void InvoiceDocumentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const AppColorScheme &colors = m_theme.colors();
    const QRect card = invoiceCardRect(option.rect);
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintCardOutline(painter, card, invoiceCardRadius, colors);

    // Leading: the kind's icon on a circle of its colour at 12 %.
    const QColor typeColor = index.data(InvoiceDocumentListModel::TypeColorRole).value<QColor>();
    const QRect circle(card.left() + invoiceCardPadding, card.center().y() - leadingSize / 2, leadingSize, leadingSize);
    QColor tint = typeColor;
    tint.setAlphaF(0.12f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(circle);
    const QString icon = index.data(InvoiceDocumentListModel::TypeIconRole).toString();
    painter->drawPixmap(QRect(circle.center().x() - 9, circle.center().y() - 9, 20, 20),
                        AppIcons::pixmap(icon, 20, typeColor, AppIcons::Style::Filled, ratio));

    // Trailing: the printer button, or the ring while the PDF is being made.
    const QRect button = printButtonRect(option.rect);
    if (index.data(InvoiceDocumentListModel::PrintingRole).toBool()) {
        const QRect box(button.center().x() - spinnerSize / 2 + 1, button.center().y() - spinnerSize / 2 + 1,
                        spinnerSize, spinnerSize);
        paintBusyRing(painter, box, colors.primary);
    } else {
        painter->drawPixmap(QRect(button.center().x() - 11, button.center().y() - 11, 24, 24),
                            AppIcons::pixmap(QStringLiteral("print"), 24, colors.secondaryText,
                                             AppIcons::Style::Outlined, ratio));
    }

    const QFont titleFont = m_theme.font(AppTheme::TitleSmall);
    const QColor titleColor = m_theme.textColor(AppTheme::TitleSmall);
    const QFont labelFont = m_theme.font(AppTheme::BodySmall);
    const CardTextLine amount{index.data(InvoiceDocumentListModel::AmountRole).toString(), titleFont, titleColor};
    const CardTextLine typeLabel{index.data(InvoiceDocumentListModel::TypeLabelRole).toString(), labelFont,
                                 colors.mutedText};
    const int trailingWidth = std::max(QFontMetrics(titleFont).horizontalAdvance(amount.text),
                                       QFontMetrics(labelFont).horizontalAdvance(typeLabel.text));
    const int trailingRight = button.left() - 8;
    paintCardTextLines(painter, trailingRight - trailingWidth, trailingWidth, card.center().y(), amount, typeLabel, 0,
                       Qt::AlignRight, Qt::ElideNone);

    // The number over the party and date, cut short before the trailing texts.
    const int left = circle.right() + 1 + invoiceCardPadding;
    const int textWidth = std::max(0, trailingRight - trailingWidth - 12 - left);
    paintCardTextLines(painter, left, textWidth, card.center().y(),
                       {index.data(InvoiceDocumentListModel::NumberRole).toString(), titleFont, titleColor},
                       {index.data(InvoiceDocumentListModel::SubtitleRole).toString(), labelFont, colors.mutedText}, 2,
                       Qt::AlignLeft, Qt::ElideRight);
    painter->restore();
    PaintedRowKeys::paintFocusRing(painter, option, QRectF(card), invoiceCardRadius, colors.primary);
}

QSize InvoiceDocumentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), cardHeight + cardGap);
}

bool InvoiceDocumentDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !printButtonRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    if (!index.data(InvoiceDocumentListModel::PrintingRole).toBool())
        Q_EMIT printRequested(index.row());
    return true;
}

bool InvoiceDocumentDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        if (printButtonRect(option.rect).contains(event->pos()) &&
            !index.data(InvoiceDocumentListModel::PrintingRole).toBool())
            QToolTip::showText(event->globalPos(), QStringLiteral("Print"), view);
        else
            QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QList<PaintedRowActions::Action> InvoiceDocumentDelegate::rowActions(const QModelIndex &index) const
{
    if (index.data(InvoiceDocumentListModel::PrintingRole).toBool())
        return {};
    return {{QStringLiteral("Print")}};
}

void InvoiceDocumentDelegate::runRowAction(const QModelIndex &index, int position)
{
    if (position == 0 && !index.data(InvoiceDocumentListModel::PrintingRole).toBool())
        Q_EMIT printRequested(index.row());
}

#include "moc_invoice_document_delegate.cpp"
