#pragma once

#include "core/parties/party_models.h"

#include <QAbstractListModel>
#include <QList>

// The customers or suppliers of a list screen, one row each, in the controller's order.
class PartyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        // The phone and the e-mail, those that are not empty, joined by " · ".
        SubtitleRole,
        // The party's id: a list loaded again keeps its current row by it.
        IdRole,
    };

    explicit PartyListModel(QObject *parent = nullptr);

    // Replaces every row.
    void setParties(QList<Party> parties);
    const QList<Party> &parties() const { return m_parties; }
    const Party &partyAt(int row) const { return m_parties.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Party> m_parties;
};
