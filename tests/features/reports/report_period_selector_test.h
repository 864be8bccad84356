#pragma once

#include <QObject>

class ReportPeriodSelectorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labels_data();
    void labels();
    void oneKindShowsNoChips();
    void quarterSheetListsNewestFirst();
    void escapeReportsNothingAndARepickReports();
    void chipActionsReportTheirKind_data();
    void chipActionsReportTheirKind();
    void aPickFromASheetIsHeardOnceOnTheField_data();
    void aPickFromASheetIsHeardOnceOnTheField();
    void renders();
};
