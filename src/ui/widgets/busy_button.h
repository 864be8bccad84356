#pragma once

#include <QIcon>
#include <QPushButton>

class CircularProgressIndicator;

// A push button that shows a small spinner in place of its label and icon while busy; busy
// also disables it, so one click sends one request. Its accessible name stays the label.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    BusyButton(const QString &text, const QColor &spinnerColor, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Enabled when not busy and allowed.
    void setAllowed(bool allowed);

    // While busy the button keeps the size its label gave it, so nothing beside it moves.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QString m_label;
    QIcon m_idleIcon;
    QSize m_idleSizeHint;
    QSize m_idleMinimumSizeHint;
    CircularProgressIndicator *m_spinner;
    bool m_busy = false;
    bool m_allowed = true;
    // The accessible name was set only to outlast the hidden label.
    bool m_namedWhileBusy = false;
};
