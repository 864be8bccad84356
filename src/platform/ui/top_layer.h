#pragma once

#include <QWidget>

class QKeyEvent;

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

    // The navigator held back a key aimed beneath the layer; a modifier alone is no key.
    void holdBack(const QKeyEvent &key);

Q_SIGNALS:
    // A key pressed while the layer is up went nowhere.
    void keyHeldBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateActive();
};
