#pragma once

#include "platform/pdf/pdf_flow.h"
#include "platform/pdf/pdf_theme.h"

#include <QByteArray>

#include <vector>

// A PDF document made of one or more flows.
class PdfDocument {
public:
    // A document with the engine's own theme (raises PdfError when its faces cannot be read).
    PdfDocument();
    explicit PdfDocument(PdfTheme theme);

    const PdfTheme &theme() const { return m_theme; }

    void addFlow(PdfFlow flow);

    // Lays the flows out (twice when the footers' size depends on the page count) and writes
    // the PDF. Raises PdfError when there is nothing to write or writing fails.
    QByteArray save() const;

private:
    PdfTheme m_theme;
    std::vector<PdfFlow> m_flows;
    std::vector<PdfElement> m_bodies; // each flow's content as one column
};
