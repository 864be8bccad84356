#pragma once

#include <QObject>

class ReportPdfBlocksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void rendersTheBlocksInOrder();
    void emptySectionKeepsItsHeadingRow();
};
