/*
 * Declares a data-driven Qt test class in which each test slot runs once per row of its `_data`
 * partner.
 */
#pragma once

#include <QObject>

class AccountRepositoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listPaths_data();
    void listPaths();
    void inputBody_data();
    void inputBody();
    void postBodies_data();
    void postBodies();
    void parsing_data();
    void parsing();
    void deleteTakesAny2xx_data();
    void deleteTakesAny2xx();
};
