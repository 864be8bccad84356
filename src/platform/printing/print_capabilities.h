#pragma once

// What the print service can do on this computer.
struct PrintCapabilities {
    bool canPrint = false;
    // Sharing saves a copy through the save dialog.
    bool canShare = false;
    // There are printers to choose from.
    bool canListPrinters = false;
};
