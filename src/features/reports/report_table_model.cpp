#include "features/reports/report_table_model.h"

#include <algorithm>

ReportTableModel::ReportTableModel(const AppTheme &theme, QList<ReportColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_theme(theme)
    , m_columns(std::move(columns))
{
}

void ReportTableModel::setRows(QList<ReportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const ReportRow &row = m_rows.at(index.row());
    if (index.column() >= row.size())
        return {};
    const ReportCell &cell = row.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::AccessibleTextRole:
        return cell.text.isEmpty() ? cell.iconMeaning : cell.text;
    case Qt::DecorationRole:
        if (cell.icon.isEmpty())
            return {};
        return AppIcons::pixmap(cell.icon, 16, resolveTextColor(m_theme, AppTheme::BodyMedium, cell.color),
                                cell.iconStyle);
    case Qt::TextAlignmentRole:
        return int((m_columns.at(index.column()).numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return resolveTextColor(m_theme, AppTheme::BodyMedium, cell.color);
    case Qt::FontRole: {
        QFont font = m_theme.font(AppTheme::BodyMedium);
        if (cell.bold)
            font.setWeight(QFont::Bold);
        else if (cell.semiBold)
            font.setWeight(QFont::DemiBold);
        return font;
    }
    default:
        return {};
    }
}

void ReportTableModel::setHeaders(const QStringList &headers)
{
    for (qsizetype i = 0; i < m_columns.size() && i < headers.size(); ++i)
        m_columns[i].header = headers.at(i);
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void ReportTableModel::setRowNames(QStringList names)
{
    m_rowNames = std::move(names);
    if (!m_rows.isEmpty())
        Q_EMIT headerDataChanged(Qt::Vertical, 0, int(m_rows.size()) - 1);
}

QString ReportTableModel::rowName(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    if (row < m_rowNames.size() && !m_rowNames.at(row).isEmpty())
        return m_rowNames.at(row);
    const ReportRow &cells = m_rows.at(row);
    const auto cellText = [&cells](qsizetype column) {
        if (column >= cells.size())
            return QString();
        const ReportCell &cell = cells.at(column);
        return cell.text.isEmpty() ? cell.iconMeaning : cell.text;
    };
    QStringList parts;
    for (qsizetype column = 0; column < m_columns.size(); ++column) {
        if (m_columns.at(column).namesRow && !cellText(column).isEmpty())
            parts.append(cellText(column));
    }
    if (!parts.isEmpty())
        return parts.join(QStringLiteral(", "));
    const bool anyNaming = std::any_of(m_columns.cbegin(), m_columns.cend(),
                                       [](const ReportColumn &column) { return column.namesRow; });
    return anyNaming ? QString() : cellText(0);
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(rowName(section)) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.at(section).header;
    case Qt::TextAlignmentRole:
        return int((m_columns.at(section).numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole: {
        QFont font = m_theme.font(AppTheme::LabelLarge);
        font.setWeight(QFont::DemiBold);
        return font;
    }
    default:
        return {};
    }
}

#include "moc_report_table_model.cpp"
