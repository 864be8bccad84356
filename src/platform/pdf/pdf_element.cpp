#include "platform/pdf/pdf_element.h"

#include "platform/pdf/pdf_node.h"

PdfElement::PdfElement(std::shared_ptr<const PdfNode> node)
    : m_node(std::move(node))
{
}

QSizeF PdfElement::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    return m_node ? m_node->layout(theme, constraints) : QSizeF();
}
