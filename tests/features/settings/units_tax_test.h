#pragma once

#include <QObject>

class UnitsTaxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unitsListEmptyAndFailed_data();
    void unitsListEmptyAndFailed();
    void addUnitTrimsAndReloads();
    void refusedUnitChanges();
    void readOnlyWithoutSettingsManage();
    void ruleTiles();
    void failedTaxLoadIsNotEmpty();
    void ruleDialogKeepsChoicesAndChecksRates();
    void ruleDialogSendsOnceAndKeepsRefusal();
    void groupDialogAndConfirmedDeletes();
};
