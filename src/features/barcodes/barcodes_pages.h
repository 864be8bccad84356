#pragma once

class QWidget;

// The barcodes section.
QWidget *makeBarcodeSectionScreen();
