#pragma once

#include <QObject>

class InvoiceShareActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsOnTheSavedPrinter_data();
    void printsOnTheSavedPrinter();
    void withoutAPrinterNothingIsFetched();
    void downloadReportsOnlyWhatHappened_data();
    void downloadReportsOnlyWhatHappened();
    void whatsAppOpensAChatWithTheSavedNumber_data();
    void whatsAppOpensAChatWithTheSavedNumber();
    void whatsAppAsksForTheNumberOfAWalkIn();
    void aChatThatDoesNotOpenGivesTheKeyboardBack_data();
    void aChatThatDoesNotOpenGivesTheKeyboardBack();
    void aClosedHostHearsNothing_data();
    void aClosedHostHearsNothing();
    void billPageOffersTheActions();
};
