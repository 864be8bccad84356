#pragma once

#include <QString>

class FileDialogs;
class PdfPrintService;

// What the barcodes screen stands on besides the scopes: the save dialog, printing and the
// back-end's address.
struct BarcodeScreenServices {
    FileDialogs &fileDialogs;
    PdfPrintService &printService;
    QString baseUrl;

    // The platform's dialogs and printing, and the build's back-end.
    static BarcodeScreenServices platform();
};
