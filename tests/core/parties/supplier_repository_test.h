#pragma once

#include <QObject>

class SupplierRepositoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsGoWhereTheyShould_data();
    void requestsGoWhereTheyShould();
    void ledgerEntriesNeedNoPurchase();
    void malformedRepliesAreNotApiErrors_data();
    void malformedRepliesAreNotApiErrors();
};
