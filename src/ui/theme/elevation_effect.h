#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPointer>

class QAbstractButton;

// The shadow under a filled button, drawn outside the button's own rectangle where the
// style sheet cannot reach. Its height follows the button: 2 at rest, 4 hovered, 1
// pressed, none disabled.
class ElevationEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    static constexpr int kResting = 2;
    static constexpr int kHovered = 4;
    static constexpr int kPressed = 1;

    ElevationEffect(const QColor &color, int cornerRadius, QAbstractButton *button);

    // The button's elevation now, in logical pixels.
    int elevation() const;

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QPointer<QAbstractButton> m_button;
    QColor m_color;
    int m_cornerRadius;
};
