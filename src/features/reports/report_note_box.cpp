#include "features/reports/report_note_box.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

ReportNoteBox::ReportNoteBox(const AppTheme &theme, const QString &text, Tone tone, QWidget *parent)
    : QWidget(parent)
{
    const AppColorScheme &colors = theme.colors();
    const bool warning = tone == Tone::warning;
    m_fill = warning ? withAlpha(colors.errorContainer.isValid() ? colors.errorContainer : colors.error, 0.4)
                     : colors.surfaceContainerHighest;
    m_border = warning ? withAlpha(colors.error, 0.3) : colors.outlineVariant;
    const QColor ink = warning ? colors.error : colors.onSurfaceVariant;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("info"), 18, ink, AppIcons::Style::Outlined,
                                     devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text = createLabel(text, theme, {.role = AppTheme::BodySmall, .color = warning ? TextColor::Error : TextColor::Muted},
                         this);
    m_text->setObjectName(QStringLiteral("reportNoteText"));
    row->addWidget(m_text, 1);
    setAccessibleName(text);
}

void ReportNoteBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

#include "moc_report_note_box.cpp"
