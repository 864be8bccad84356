/*
 * Declares the Qt Test slots for the settings page's saves and logo upload, with their data
 * tables.
 */
#pragma once

#include <QObject>

class ShopProfileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodiesSent_data();
    void bodiesSent();
    void gstinIsCheckedBeforeSaving();
    void logoUploadKeepsEditsAndShowsTheLogo();
    void logoRefusals_data();
    void logoRefusals();
};
