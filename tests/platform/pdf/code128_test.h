#pragma once

#include <QObject>

class Code128Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void digitsUseCodeSetC_data();
    void digitsUseCodeSetC();
    void refusedValues_data();
    void refusedValues();
    void pdfElementDrawsEveryBar();
    void viewDrawsBarsOrErrorSign_data();
    void viewDrawsBarsOrErrorSign();
};
