#pragma once

#include <QWidget>

// The layer above every route, dialog, sheet and snack bar. Widgets added to it fill it and
// start hidden; while one of them is shown the layer covers the navigator and nothing beneath
// it receives mouse, wheel or keyboard input.
class TopLayer : public QWidget {
    Q_OBJECT
public:
    explicit TopLayer(QWidget *parent);

    // Takes widget into the layer, hidden; show() it to raise the barrier, hide() it to lift it.
    void addWidget(QWidget *widget);
    bool isActive() const { return !isHidden(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateActive();
};
