#pragma once

#include <QObject>

// Every record that carries GST reads it through its own keys, and its tax adds up as shown.
class GstFiguresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordKeys_data();
    void recordKeys();
    void taxAddsUpAsShown();
};
