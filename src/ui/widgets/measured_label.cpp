#include "ui/widgets/measured_label.h"

#include <QEvent>

#include <algorithm>

MeasuredLabel::MeasuredLabel(QWidget *parent)
    : QLabel(parent)
{
    forget();
}

void MeasuredLabel::forget() const
{
    m_heights.fill(QPoint(-1, 0));
    m_hint.reset();
    m_minimumHint.reset();
}

bool MeasuredLabel::keepsSizes() const
{
    if (text().isEmpty())
        return false;
    const Shape now{text(),   alignment(), textFormat(),      wordWrap(),      buddy() != nullptr, indent(),
                    margin(), maximumWidth(), contentsMargins(), sizePolicy()};
    if (!(now == m_shape)) {
        // Qt's label keeps its own hints across a new maximum width, which bounds where it
        // wraps; setting its indent again is what drops them. Not for a first measure.
        const bool widthBoundMoved = !m_shape.text.isEmpty() && now.maximumWidth != m_shape.maximumWidth;
        m_shape = now;
        forget();
        if (widthBoundMoved)
            const_cast<MeasuredLabel *>(this)->setIndent(indent());
    }
    return true;
}

int MeasuredLabel::heightForWidth(int width) const
{
    if (!keepsSizes())
        return QLabel::heightForWidth(width);
    const auto kept = std::find_if(m_heights.begin(), m_heights.end(), [width](QPoint p) { return p.x() == width; });
    if (kept != m_heights.end())
        return kept->y();
    const int height = QLabel::heightForWidth(width);
    std::rotate(m_heights.begin(), m_heights.end() - 1, m_heights.end());
    m_heights.front() = QPoint(width, height);
    return height;
}

QSize MeasuredLabel::sizeHint() const
{
    ensurePolished();
    if (!keepsSizes())
        return QLabel::sizeHint();
    if (!m_hint)
        m_hint = QLabel::sizeHint();
    return *m_hint;
}

QSize MeasuredLabel::minimumSizeHint() const
{
    ensurePolished();
    if (!keepsSizes())
        return QLabel::minimumSizeHint();
    if (!m_minimumHint)
        m_minimumHint = QLabel::minimumSizeHint();
    return *m_minimumHint;
}

void MeasuredLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        forget();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}
