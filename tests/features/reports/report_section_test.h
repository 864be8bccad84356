#pragma once

#include <QObject>

class ReportSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowValue_data();
    void rowValue();
    void gridColumns_data();
    void gridColumns();
};
