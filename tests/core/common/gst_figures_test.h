#pragma once

#include <QObject>

// Every record that carries GST reads it through its own keys, the figures write back under the
// keys given, and the tax adds up as shown.
class GstFiguresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordKeys_data();
    void recordKeys();
    void writesItsKeysInOrder();
    void taxAddsUpAsShown();
};
