#pragma once

#include <QObject>

class BillingDraftStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedAtGoesWithTheDraft();
    void keysAreScopedToUserThenPendingEmailThenUnknown();
    void draftsStayWithTheirUserAsTheSessionEnds();
    void loadLeavesAnUnreadableDraftInPlace_data();
    void loadLeavesAnUnreadableDraftInPlace();
    void indexReadsLeniently_data();
    void indexReadsLeniently();
    void indexRoundTrips();
    void brokenDraftIsSetAsideOnce();
};
