#include "features/barcodes/barcodes_pages.h"

#include "features/barcodes/barcode_section_screen.h"

QWidget *makeBarcodeSectionScreen(const StoreSession &session)
{
    return new BarcodeSectionScreen(session);
}
