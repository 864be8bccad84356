/*
 * Declares the Qt Test slots for the report controller; a _data slot fills the table its namesake
 * reads row by row.
 */
#pragma once

#include <QObject>

class ReportControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedLoadText_data();
    void failedLoadText();
    void loadNotifiesTwiceAndKeepsTheReportOnFailure();
    void oneQueryForAllThreeRequests();
    void onlyTheLatestLoadCounts_data();
    void onlyTheLatestLoadCounts();
    void csvBytesAreSavedAsReceived();
    void failedExportText_data();
    void failedExportText();
};
