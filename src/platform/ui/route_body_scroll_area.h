#pragma once

#include <QScrollArea>

// The scrolling part of a dialog or sheet too tall for the window. It asks for its whole content's
// size, so the route still makes the card as large as the content wants where there is room, and
// it can shrink to a few lines where there is not.
class RouteBodyScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // Takes body.
    explicit RouteBodyScrollArea(QWidget *body, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
