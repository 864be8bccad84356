#include "features/shell/section_stand_in.h"

#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QVBoxLayout>

SectionStandIn::SectionStandIn(const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
{
    setObjectName(QStringLiteral("sectionStandIn"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    QLabel *label = createLabel(message, AppTheme::current(), {.role = AppTheme::BodyLarge, .color = TextColor::Muted},
                                this);
    label->setObjectName(QStringLiteral("standInMessage"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
}

#include "moc_section_stand_in.cpp"
