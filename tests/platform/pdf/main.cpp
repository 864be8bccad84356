#include "code128_test.h"
#include "pdf_engine_test.h"

#include <QApplication>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        PdfEngineTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        Code128Test test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
