#pragma once

#include <QObject>

// The wizard against the development back-end, with the sample file it ships.
class ImportFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sampleFileImportsProducts();
    void workbookIsRefusedOnTheFirstStep();
};
