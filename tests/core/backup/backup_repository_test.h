#pragma once

#include <QObject>

class BackupRepositoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportReturnsTheBytesUntouched();
    void restoreUploadsOneFilePart();
    void restoreResult_data();
    void restoreResult();
    void refusalCarriesTheMessage();
};
