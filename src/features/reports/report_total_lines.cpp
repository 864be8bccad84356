#include "features/reports/report_total_lines.h"

#include "platform/ui/flow_layout.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>

ReportTotalLines::ReportTotalLines(const AppTheme &theme, const QStringList &objectNames, QWidget *parent)
    : QWidget(parent)
{
    auto *wrap = new FlowLayout(this, 24, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString &name : objectNames) {
        QLabel *line = createLabel(QString(), theme, {.role = AppTheme::TitleSmall, .wordWrap = false}, this);
        line->setObjectName(name);
        wrap->addWidget(line);
        m_lines << line;
    }
}

#include "moc_report_total_lines.cpp"
