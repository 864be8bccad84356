#pragma once

#include <QObject>

class RegisterControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneQueryPerPeriod_data();
    void oneQueryPerPeriod();
    void exportKeepsItsPeriodThroughARenewal();
};
