#include "features/invoices/invoice_document_list_model.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "features/invoices/invoice_type_style.h"
#include "ui/widgets/painted_row_actions.h"

InvoiceDocumentListModel::InvoiceDocumentListModel(const AppTheme &theme, QObject *parent)
    : QAbstractListModel(parent)
    , m_theme(theme)
{
}

void InvoiceDocumentListModel::setDocuments(QList<InvoiceDocument> documents)
{
    beginResetModel();
    m_documents = std::move(documents);
    endResetModel();
}

void InvoiceDocumentListModel::setPrinting(const QSet<QString> &ids)
{
    const QSet<QString> before = m_printing;
    m_printing = ids;
    for (int row = 0; row < m_documents.size(); ++row) {
        const QString &id = m_documents.at(row).id;
        if (before.contains(id) != ids.contains(id))
            Q_EMIT dataChanged(index(row), index(row), {PrintingRole});
    }
}

int InvoiceDocumentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_documents.size());
}

QVariant InvoiceDocumentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_documents.size())
        return {};
    const InvoiceDocument &document = m_documents.at(index.row());
    const auto subtitle = [&document] {
        return document.partyName + QStringLiteral(" · ") + paddedDateText(istDate(document.date));
    };
    switch (role) {
    case NumberRole:
        return document.number;
    case SubtitleRole:
        return subtitle();
    case AmountRole:
        return formatMoney(document.amount);
    case TypeLabelRole:
        return InvoiceTypeStyle::of(document.documentType, m_theme).label;
    case TypeIconRole:
        return InvoiceTypeStyle::of(document.documentType, m_theme).icon;
    case TypeColorRole:
        return InvoiceTypeStyle::of(document.documentType, m_theme).color;
    case PrintingRole:
        return m_printing.contains(document.id);
    case Qt::AccessibleTextRole:
        return PaintedRowActions::summary({InvoiceTypeStyle::of(document.documentType, m_theme).label,
                                           document.number, subtitle(), formatMoney(document.amount)});
    default:
        return {};
    }
}
