/*
 * Presents a list of parties to a Qt view as flat rows. setParties swaps the whole list inside a
 * model reset, and data() answers from the row's Party, composing the subtitle on request instead
 * of storing it.
 */
#include "features/shared/party_list_model.h"

#include "ui/widgets/painted_row_actions.h"

namespace {

QString subtitleOf(const Party &party)
{
    QStringList parts;
    for (const std::optional<QString> &part : {party.phone, party.email}) {
        // Skipping empty parts leaves no stray separator: a phone without an e-mail stands alone,
        // and with neither the subtitle is empty.
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

PartyListModel::PartyListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PartyListModel::setParties(QList<Party> parties)
{
    beginResetModel();
    m_parties = std::move(parties);
    endResetModel();
}

int PartyListModel::rowCount(const QModelIndex &parent) const
{
    // Rows sit under the invalid root index; a row has no children.
    return parent.isValid() ? 0 : int(m_parties.size());
}

QVariant PartyListModel::data(const QModelIndex &index, int role) const
{
    // An index that fails this check gets an empty value, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Party &party = m_parties.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return party.name;
    case SubtitleRole:
        return subtitleOf(party);
    case IdRole:
        return party.id;
    case Qt::AccessibleTextRole:
        return PaintedRowActions::summary({party.name, subtitleOf(party)});
    default:
        return {};
    }
}

QHash<int, QByteArray> PartyListModel::roleNames() const
{
    return {{NameRole, "name"}, {SubtitleRole, "subtitle"}, {IdRole, "id"}};
}

#include "moc_party_list_model.cpp"
