#pragma once

#include "core/invoices/invoice_document.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

class AppTheme;

// The register's documents as rows for InvoiceDocumentDelegate, in the order given, each marked
// while its PDF is being made. A row reads to a screen reader as its card shows.
class InvoiceDocumentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NumberRole = Qt::DisplayRole,
        SubtitleRole = Qt::UserRole + 1, // "Star Traders · 05/03/2026"
        AmountRole,                      // "₹250.00"
        TypeLabelRole,
        TypeIconRole,
        TypeColorRole,
        PrintingRole,
    };

    explicit InvoiceDocumentListModel(const AppTheme &theme, QObject *parent = nullptr);

    void setDocuments(QList<InvoiceDocument> documents);
    const QList<InvoiceDocument> &documents() const { return m_documents; }
    // The ids whose PDF is being made.
    void setPrinting(const QSet<QString> &ids);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const AppTheme &m_theme;
    QList<InvoiceDocument> m_documents;
    QSet<QString> m_printing;
};
