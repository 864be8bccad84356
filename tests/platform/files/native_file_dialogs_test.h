#pragma once

#include <QObject>

class NativeFileDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWithinTheLimit_data();
    void readsWithinTheLimit();
    void missingFileIsAFileError();
};
