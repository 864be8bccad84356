#include "features/barcodes/barcode_screen_services.h"

#include "build_settings.h"
#include "platform/files/native_file_dialogs.h"
#include "platform/printing/qt_pdf_print_service.h"

BarcodeScreenServices BarcodeScreenServices::platform()
{
    // Both are stateless wrappers of the platform's dialogs; one of each serves the process.
    static NativeFileDialogs fileDialogs;
    static QtPdfPrintService printService;
    return {fileDialogs, printService, BuildSettings::apiBaseUrl()};
}
