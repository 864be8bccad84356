#pragma once

#include <QWidget>

class BulkInvoiceExport;
class QLabel;
class QProgressBar;
class QPushButton;

// "Preparing PDF": how many invoices of the export are fetched, and a Cancel that stops the
// export (what was fetched is still offered). The screen that runs the export closes it.
class PreparingPdfDialog : public QWidget {
    Q_OBJECT
public:
    explicit PreparingPdfDialog(BulkInvoiceExport &exporter, QWidget *parent = nullptr);

private:
    void refresh();

    BulkInvoiceExport &m_export;
    QProgressBar *m_bar = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_cancel = nullptr;
};
