#pragma once

#include <QObject>

class QuotationListScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionsFollowTheModuleRights_data();
    void actionsFollowTheModuleRights();
    void convertedCardOffersOnlyViewing();
    void rowsReadAsSeen();
    void failedLoadWithoutCardsShowsOnlyTheError();
    void conversionPayments_data();
    void conversionPayments();
    void unreadableAmountIsRefused();
    void conversionRunsOnceAndHoldsTheDialog();
    void refusedConversionKeepsTheDialog();
    void refusalIsSaidBeforeConvert_data();
    void refusalIsSaidBeforeConvert();
    void conversionFailureOffersRetryOnlyWhenItCanSucceed_data();
    void conversionFailureOffersRetryOnlyWhenItCanSucceed();
    void failedAccountsAreSaid();
    void conversionFocusAndBillNumber_data();
    void conversionFocusAndBillNumber();
    void deletionAsksThenReloads();
    void closingTheNewPageReloadsTheList();
};
