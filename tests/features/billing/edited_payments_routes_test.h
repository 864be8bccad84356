#pragma once

#include <QObject>

class EditedPaymentsRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anEditInTheAppKeepsEachPaymentAndItsDay_data();
    void anEditInTheAppKeepsEachPaymentAndItsDay();
};
