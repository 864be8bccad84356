/*
 * Declares the test slots for the WhatsApp helpers; each _data slot fills the table that the slot
 * of the same name then reads row by row.
 */
#pragma once

#include <QObject>

class WhatsAppShareTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedPhonesBecomeInternationalNumbers_data();
    void savedPhonesBecomeInternationalNumbers();
    void typedNumbersTakeTheChosenCode_data();
    void typedNumbersTakeTheChosenCode();
    void messageGreetsAndStatesTheTotal_data();
    void messageGreetsAndStatesTheTotal();
    void linkCarriesTheWholeMessageAsOneValue();
    void launchAsksForAnExternalApplication();
};
