#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

// The keyboard focus ring: a ring in the primary colour just outside the focused
// control, with a small gap, so it shows on filled buttons too. It lives in the nearest
// ancestor with room for it and follows the control as it or its ancestors move.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 2;
    static constexpr int kWidth = 2;

    explicit FocusRing(const QColor &color);

    // Draws the ring around `target`, whose own corners have `cornerRadius`.
    void attach(QWidget *target, int cornerRadius);
    void detach();
    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relocate();
    void unwatch();

    QColor m_color;
    int m_cornerRadius = 0;
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
};
