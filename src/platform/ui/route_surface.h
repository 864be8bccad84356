#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

// The card that carries a modal route's content: it paints the background, keeps clicks on its
// empty parts from reaching the scrim and tells its route when the content wants another size.
class RouteSurface : public QWidget {
    Q_OBJECT
public:
    enum class Corners { All, Top, End };

    RouteSurface(QWidget *content, QWidget *parent);

    void setShape(QColor background, int radius, Corners corners);
    QColor background() const { return m_background; }
    // The outline in this widget's coordinates.
    QPainterPath outline() const;
    int radius() const { return m_radius; }

Q_SIGNALS:
    void layoutRequested();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QColor m_background = Qt::white;
    int m_radius = 0;
    Corners m_corners = Corners::All;
};
