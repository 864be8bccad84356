#pragma once

#include <QObject>

class SaveFileDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedUnderTheNameTypedWithItsExtension_data();
    void savedUnderTheNameTypedWithItsExtension();
    void cancelledSavesNothing();
};
