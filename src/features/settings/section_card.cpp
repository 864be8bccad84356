#include "features/settings/section_card.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SectionCard::SectionCard(const AppTheme &theme, const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_content(content)
    , m_fill(theme.colors().surface)
    , m_border(theme.colors().outlineVariant)
{
    setObjectName(QStringLiteral("sectionCard"));
    setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::TitleMedium}, this);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    layout->addWidget(heading);
    layout->addSpacing(kTitleGap);
    content->setParent(this);
    layout->addWidget(content);
}

void SectionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.fillPath(box, m_fill);
    painter.setPen(QPen(m_border, 1));
    painter.drawPath(box);
}

#include "moc_section_card.cpp"
