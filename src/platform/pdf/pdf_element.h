#pragma once

#include "platform/pdf/pdf_constraints.h"

#include <QSizeF>

#include <memory>

class PdfNode;
class PdfTheme;

// A piece of a PDF page: a cheap, immutable handle to a node tree, made with the functions in
// pdf_elements.h. An empty element stands for nothing; rows, columns and wraps skip it.
class PdfElement {
public:
    PdfElement() = default;
    explicit PdfElement(std::shared_ptr<const PdfNode> node);

    bool isEmpty() const { return !m_node; }
    const PdfNode &node() const { return *m_node; }

    // The element's size under constraints with the given theme.
    QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const;

private:
    std::shared_ptr<const PdfNode> m_node;
};
