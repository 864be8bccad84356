#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// An indeterminate circular progress indicator: an arc that grows, shrinks and
// turns. It animates only while shown.
class CircularProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 36;
    static constexpr int kStrokeWidth = 4;
    // Rings this small stand in buttons and fields, where they draw a thinner stroke.
    static constexpr int kSmallSide = 20;
    static constexpr int kSmallStrokeWidth = 2;

    explicit CircularProgressIndicator(const QColor &color, QWidget *parent = nullptr);

    bool isAnimating() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QVariantAnimation *m_animation;
};
