#pragma once

#include <QObject>

class LeavingFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapeAsksOnlyWhenSomethingIsEntered_data();
    void escapeAsksOnlyWhenSomethingIsEntered();
    void backOnAnEditedPageAsks();
    void closingTheWindowAsksAsEscapeDoes_data();
    void closingTheWindowAsksAsEscapeDoes();
};
