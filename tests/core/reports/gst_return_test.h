#pragma once

#include <QObject>

class GstReturnTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void gstr3bReplyShape_data();
    void gstr3bReplyShape();
    void gstr3bValuesAsSent();
    void gstr3bPdfShowsTheReply();
    void gstr3bPdfShadesOnlyCgstAndCess();
    void gstr9ReplyShape_data();
    void gstr9ReplyShape();
    void gstr9ValuesAsSent();
    void gstr9PdfShowsTheReply();
    void gstr9PdfOfNoSalesPrintsTheHsnHeader();
    void gstr9PdfCarriesTheExcess();
    void leftOutBillsAreSaid_data();
    void leftOutBillsAreSaid();
    void notesAreSaid_data();
    void notesAreSaid();
};
