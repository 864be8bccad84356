#pragma once

#include <QPdfView>

class QPdfDocument;

// The pages of a PDF document one under the other, fitted to the width, over its own copy of
// the document's bytes.
class PdfPageView : public QPdfView {
public:
    // Nothing is shown until load() has succeeded.
    PdfPageView();
    ~PdfPageView() override;

    // False when pdf cannot be read.
    bool load(const QByteArray &pdf);

private:
    QPdfDocument *m_document = nullptr;
};
