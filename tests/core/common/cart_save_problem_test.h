#pragma once

#include <QObject>

// What stops a document's cart from being saved, checked in the order the form's error shows it.
class CartSaveProblemTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstProblemWins_data();
    void firstProblemWins();
};
