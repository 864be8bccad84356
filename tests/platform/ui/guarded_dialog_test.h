/*
 * Declares the dialog-lifetime test, whose data slot supplies rows to its namesake.
 */
#pragma once

#include <QObject>

class GuardedDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screenGoneEndsItsDialog_data();
    void screenGoneEndsItsDialog();
};
