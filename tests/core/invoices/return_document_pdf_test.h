#pragma once

#include <QObject>

class ReturnDocumentPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saysWhatCameBackAndHow_data();
    void saysWhatCameBackAndHow();
    void returnWithoutLinesHasTheHeadingRowAlone();
};
