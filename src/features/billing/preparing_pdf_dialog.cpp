#include "features/billing/preparing_pdf_dialog.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "features/billing/bulk_invoice_export.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int preparingDialogWidth = 360;

} // namespace

PreparingPdfDialog::PreparingPdfDialog(BulkInvoiceExport &exporter, QWidget *parent)
    : QWidget(parent)
    , m_export(exporter)
{
    setObjectName(QStringLiteral("preparingPdfDialog"));
    setFixedWidth(preparingDialogWidth);
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(createLabel(QStringLiteral("Preparing PDF"), theme, {.role = AppTheme::TitleLarge}, this));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("exportProgress"));
    m_bar->setTextVisible(false);
    column->addWidget(m_bar);
    m_text = createLabel(QString(), theme, {.role = AppTheme::BodyMedium}, this);
    m_text->setObjectName(QStringLiteral("exportProgressText"));
    column->addWidget(m_text);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelExportButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_export.cancel();
        refresh();
    });
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);

    connect(&m_export, &BulkInvoiceExport::progressChanged, this, &PreparingPdfDialog::refresh);
    refresh();
}

void PreparingPdfDialog::refresh()
{
    const int total = m_export.total();
    m_bar->setRange(0, qMax(total, 1));
    m_bar->setValue(m_export.fetched());
    m_text->setText(QStringLiteral("Fetching bill ") + QString::number(m_export.fetched()) + QStringLiteral(" of ") +
                    QString::number(total) + QStringLiteral("..."));
    m_cancel->setEnabled(!m_export.wasCancelled());
}

#include "moc_preparing_pdf_dialog.cpp"
