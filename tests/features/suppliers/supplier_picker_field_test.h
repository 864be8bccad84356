/*
 * Declares the picker's test slots; the data slot supplies rows to its namesake.
 */
#pragma once

#include <QObject>

class SupplierPickerFieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyEditReachesTheFormBeforeTheSearch_data();
    void everyEditReachesTheFormBeforeTheSearch();
    void pickCreateAndClearAreNotEdits();
};
