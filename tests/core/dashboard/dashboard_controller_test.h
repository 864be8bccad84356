#pragma once

#include <QObject>

class DashboardControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedLoadText_data();
    void failedLoadText();
    void failedReloadKeepsTheFigures();
    void laterLoadWinsWhateverTheReplyOrder_data();
    void laterLoadWinsWhateverTheReplyOrder();
};
