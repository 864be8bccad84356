#pragma once

#include <QObject>

class CustomerModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inputWritesOnlyFilledFields_data();
    void inputWritesOnlyFilledFields();
    void repliesParseStrictly_data();
    void repliesParseStrictly();
    void ledgerKeepsTheBackEndsFigures();
};
