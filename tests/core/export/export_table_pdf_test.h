#pragma once

#include <QObject>

class ExportTablePdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellText_data();
    void cellText();
    void tableNeedsBothKeys_data();
    void tableNeedsBothKeys();
    void emptyTableIsLandscapeWithHeadersOnly();
    void everyRowIsPrinted();
    void pathEncodesTheFormat();
};
