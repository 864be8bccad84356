/*
 * Declares window and route tests as private slots, which Qt Test calls by itself; a _data slot
 * supplies its namesake's rows.
 */
#pragma once

#include <QObject>

class RouteFitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tallContentStaysInsideTheWindow_data();
    void tallContentStaysInsideTheWindow();
    void contentThatFitsIsLeftAlone();
    void scrimClickKeepsTypedForms_data();
    void scrimClickKeepsTypedForms();
    void backKeysLeaveThePage_data();
    void backKeysLeaveThePage();
    void backKeysLeaveDialogsToEscape();
};
