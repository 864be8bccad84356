#pragma once

#include <QObject>

class SaveFolderMemoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInDocuments();
    void remembersTheFolderPerKind();
    void forgetsAFolderThatIsGone();
};
