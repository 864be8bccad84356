#include "platform/pdf/pdf_box_node.h"

#include "platform/pdf/pdf_painter.h"

#include <QPainterPath>

#include <algorithm>

PdfBoxNode::PdfBoxNode(PdfBoxStyle style, PdfElement child)
    : m_style(std::move(style))
    , m_child(std::move(child))
{
}

PdfConstraints PdfBoxNode::boxConstraints(const PdfConstraints &constraints) const
{
    PdfConstraints box = constraints.deflate(m_style.margin);
    if (m_style.width) {
        box.minWidth = box.maxWidth = std::clamp(*m_style.width, box.minWidth, std::max(box.minWidth, box.maxWidth));
    } else if (m_style.fillWidth && box.hasBoundedWidth()) {
        box.minWidth = box.maxWidth;
    }
    if (m_style.height)
        box.minHeight = box.maxHeight = std::clamp(*m_style.height, box.minHeight, std::max(box.minHeight, box.maxHeight));
    return box;
}

PdfConstraints PdfBoxNode::childConstraints(const PdfConstraints &box) const
{
    const PdfConstraints inner = box.deflate(m_style.padding);
    return m_style.alignment ? inner.loosened() : inner;
}

QSizeF PdfBoxNode::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    const PdfConstraints box = boxConstraints(constraints);
    QSizeF content = m_child.isEmpty() ? QSizeF() : m_child.node().layout(theme, childConstraints(box));
    QSizeF size = box.constrain(content.grownBy({m_style.padding.left, m_style.padding.top,
                                                 m_style.padding.right, m_style.padding.bottom}));
    if (m_style.alignment) {
        // An aligned child sits in all the room the box is allowed.
        if (box.hasBoundedWidth() && !m_style.width)
            size.setWidth(box.maxWidth);
        if (box.hasBoundedHeight() && !m_style.height)
            size.setHeight(box.maxHeight);
    }
    return size.grownBy({m_style.margin.left, m_style.margin.top, m_style.margin.right, m_style.margin.bottom});
}

void PdfBoxNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    const QSizeF outer = layout(painter.theme(), constraints);
    const QRectF rect(origin.x() + m_style.margin.left, origin.y() + m_style.margin.top,
                      outer.width() - m_style.margin.horizontal(), outer.height() - m_style.margin.vertical());
    const double radius = std::min({m_style.radius, rect.width() / 2, rect.height() / 2});
    if (m_style.fill) {
        if (radius > 0) {
            QPainterPath path;
            path.addRoundedRect(rect, radius, radius);
            painter.fillPath(path, *m_style.fill);
        } else {
            painter.fillRect(rect, *m_style.fill);
        }
    }
    if (!m_child.isEmpty()) {
        const PdfConstraints inner = childConstraints(boxConstraints(constraints));
        const QRectF content = rect.marginsRemoved({m_style.padding.left, m_style.padding.top,
                                                    m_style.padding.right, m_style.padding.bottom});
        QPointF at = content.topLeft();
        if (m_style.alignment)
            at = m_style.alignment->place(m_child.node().layout(painter.theme(), inner), content);
        if (m_style.clip)
            painter.pushClip(rect, radius);
        m_child.node().paint(painter, at, inner);
        if (m_style.clip)
            painter.popClip();
    }
    paintBorder(painter, rect);
}

void PdfBoxNode::paintBorder(PdfPainter &painter, const QRectF &rect) const
{
    const PdfBorder &border = m_style.border;
    if (border.isNone())
        return;
    const double radius = std::min({m_style.radius, rect.width() / 2, rect.height() / 2});
    if (border.isUniform() && radius > 0) {
        const double w = border.top.width;
        QPainterPath path;
        const double r = std::max(0.0, radius - w / 2);
        path.addRoundedRect(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
        painter.strokePath(path, w, border.top.color);
        return;
    }
    // Each side as a strip inside the edge.
    if (!border.top.isNone())
        painter.fillRect({rect.left(), rect.top(), rect.width(), border.top.width}, border.top.color);
    if (!border.bottom.isNone())
        painter.fillRect({rect.left(), rect.bottom() - border.bottom.width, rect.width(), border.bottom.width},
                         border.bottom.color);
    if (!border.left.isNone())
        painter.fillRect({rect.left(), rect.top(), border.left.width, rect.height()}, border.left.color);
    if (!border.right.isNone())
        painter.fillRect({rect.right() - border.right.width, rect.top(), border.right.width, rect.height()},
                         border.right.color);
}

double PdfBoxNode::intrinsicWidth(const PdfTheme &theme, bool minimum) const
{
    double width = 0;
    if (m_style.width) {
        width = *m_style.width;
    } else {
        if (!m_child.isEmpty())
            width = minimum ? m_child.node().minIntrinsicWidth(theme) : m_child.node().maxIntrinsicWidth(theme);
        width += m_style.padding.horizontal();
    }
    return width + m_style.margin.horizontal();
}

double PdfBoxNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    return intrinsicWidth(theme, true);
}

double PdfBoxNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    return intrinsicWidth(theme, false);
}
