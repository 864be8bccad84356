#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

// The card that carries a modal route's content: it paints the background, keeps clicks on its
// empty parts from reaching the scrim and tells its route when the content wants another size.
//
// A route never makes its card taller than the window. When the content cannot shrink to the
// card, the card makes it scroll: a content laid out in one column keeps its title row on top and
// its row of buttons at the foot, and the rows between them scroll; any other content scrolls
// whole. Widgets keep the content as their ancestor.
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
    // Whether the content has been made to scroll.
    bool scrollsContent() const { return m_scrolls; }

Q_SIGNALS:
    void layoutRequested();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void scrollContent();
    bool scrollBetweenHeaderAndFooter();

    QWidget *m_content = nullptr;
    bool m_scrolls = false;
    QColor m_background = Qt::white;
    int m_radius = 0;
    Corners m_corners = Corners::All;
};
