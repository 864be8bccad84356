#pragma once

class QWidget;
class StoreSession;

// The barcodes section.
QWidget *makeBarcodeSectionScreen(const StoreSession &session);
