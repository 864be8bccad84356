#pragma once

#include <QPushButton>

class CircularProgressIndicator;

// A push button that shows a small spinner in place of its label and icon while busy, or a text
// of its own when given one ("Saving..."); busy also disables it, so one click sends one request.
// Only the painting changes: its text, name and size stay (it is as wide as the wider of its two
// texts), so a screen reader hears no new name and nothing beside it moves. A focused button
// keeps the focus while busy instead of handing it to the next control of its form.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    BusyButton(const QString &text, const QColor &spinnerColor, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Enabled when not busy and allowed.
    void setAllowed(bool allowed);
    // Read while busy, in place of the spinner.
    void setBusyText(const QString &text);
    // What the button reads on screen now.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void refresh();
    // Widened to fit the busy text, where there is one.
    QSize fitBusyText(QSize hint) const;

    QString m_busyText;
    CircularProgressIndicator *m_spinner;
    bool m_busy = false;
    bool m_allowed = true;
    // Set while the button disables itself for a request.
    bool m_keepingFocus = false;
};
