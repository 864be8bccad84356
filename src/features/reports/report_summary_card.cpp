#include "features/reports/report_summary_card.h"

#include "features/shared/report_stat_tile.h"
#include "platform/ui/flow_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>

#include <QStringList>
#include <QVBoxLayout>

ReportSummaryCard::ReportSummaryCard(const AppTheme &theme, const QList<std::pair<QString, bool>> &tiles,
                                     QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("reportSummaryCard"));
    // By class, so a screen may name its card without losing the box.
    setStyleSheet(QStringLiteral("ReportSummaryCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(theme.colors().surface.name(), theme.colors().outlineVariant.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_title = createLabel(QString(), theme, {.role = AppTheme::TitleMedium}, this);
    m_title->setObjectName(QStringLiteral("reportSummaryTitle"));
    m_title->hide();
    layout->addWidget(m_title);
    auto *row = new QWidget(this);
    auto *flow = new FlowLayout(row, 32, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, emphasised] : tiles) {
        auto *tile = new ReportStatTile(theme, label, emphasised, row);
        flow->addWidget(tile);
        m_tiles << tile;
    }
    layout->addWidget(row);
}

void ReportSummaryCard::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void ReportSummaryCard::setValues(const QStringList &values)
{
    for (qsizetype i = 0; i < m_tiles.size() && i < values.size(); ++i)
        m_tiles.at(i)->setValue(values.at(i));
}

void ReportSummaryCard::setAmounts(const QList<double> &amounts)
{
    setReportStatAmounts(m_tiles, amounts);
}

#include "moc_report_summary_card.cpp"
