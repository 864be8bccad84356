#include "features/settings/invoice_theme_card.h"

#include "features/settings/invoice_theme_thumbnail.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

InvoiceThemeCard::InvoiceThemeCard(const AppTheme &theme, InvoiceTheme invoiceTheme, QWidget *parent)
    : QAbstractButton(parent)
    , m_invoiceTheme(invoiceTheme)
    , m_primary(theme.colors().primary)
    , m_outline(theme.colors().outlineVariant)
{
    setObjectName(QStringLiteral("invoiceThemeCard"));
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    setAutoExclusive(true);
    setAccessibleName(InvoiceThemeX::label(invoiceTheme));
    setAccessibleDescription(InvoiceThemeX::description(invoiceTheme));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(0);
    column->addWidget(new InvoiceThemeThumbnail(invoiceTheme, this));
    column->addSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    QLabel *label = createLabel(InvoiceThemeX::label(invoiceTheme), theme, {.role = AppTheme::LabelLarge}, this);
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRow->addWidget(label, 1);
    m_check = new QLabel(this);
    m_check->setObjectName(QStringLiteral("themeSelectedCheck"));
    m_check->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), 18, m_primary, AppIcons::Style::Filled,
                                        devicePixelRatioF()));
    m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_check->hide();
    titleRow->addWidget(m_check);
    column->addLayout(titleRow);
    column->addSpacing(2);
    QLabel *suited = createLabel(InvoiceThemeX::description(invoiceTheme), theme,
                                 {.role = AppTheme::BodySmall, .color = TextColor::Muted}, this);
    suited->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(suited);
    connect(this, &QAbstractButton::toggled, this, [this](bool chosen) {
        m_check->setVisible(chosen);
        update();
    });
}

void InvoiceThemeCard::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    if (selected) {
        // Its neighbours give up the choice as this one takes it.
        setChecked(true);
        return;
    }
    // Nothing is chosen any more: an exclusive choice lets go only when told it may.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void InvoiceThemeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const qreal border = selected ? 2.0 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, kCornerRadius, kCornerRadius);
    if (selected) {
        QColor fill = m_primary;
        fill.setAlphaF(0.06);
        painter.fillPath(shape, fill);
    }
    painter.setPen(QPen(selected ? m_primary : m_outline, border));
    painter.drawPath(shape);
}

#include "moc_invoice_theme_card.cpp"
