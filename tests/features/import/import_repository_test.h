/*
 * Declares Qt Test slots for the import repository, where a slot ending in _data fills the rows
 * that its namesake then runs on.
 */
#pragma once

#include <QObject>

class ImportRepositoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void previewParses_data();
    void previewParses();
    void resultParses_data();
    void resultParses();
    void previewUploadsTheFileOnly_data();
    void previewUploadsTheFileOnly();
    void applySendsTheMappingBeforeTheFile_data();
    void applySendsTheMappingBeforeTheFile();
    void refusalCarriesTheBackEndsMessage();
    void refreshedTokenUploadsAgain();
};
