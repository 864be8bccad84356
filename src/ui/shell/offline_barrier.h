#pragma once

#include <QColor>
#include <QWidget>

class AppTheme;
class QLabel;

// The full-window cover shown while the back-end cannot be reached: a dark, nearly opaque
// slate with a message and a spinner. It takes every pointer event that lands on it and has
// no controls; it goes away when the back-end answers again.
//
// Keys pressed meanwhile reach no field (the top layer holds them back, and the field keeps what
// was typed before); the cover says so, counts the keys held back and beeps for each, rather than
// letting them vanish unnoticed. A screen reader meets it as a notification named by its title
// that reads its text, announced as it appears; when it goes, the control that kept the focus is
// announced again, so typing can go on.
class OfflineBarrier : public QWidget {
    Q_OBJECT
public:
    explicit OfflineBarrier(const AppTheme &theme, QWidget *parent = nullptr);

    QString title() const;
    // The message and the note on typing, as shown.
    QString description() const;
    // The texts a screen reader finds inside, in order.
    QList<QLabel *> texts() const { return m_texts; }

    // A key was pressed while the cover is up.
    void noteHeldBackKey();
    int heldBackKeys() const { return m_heldBackKeys; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showTypingNote();

    QColor m_cover;
    QLabel *m_badge;
    QList<QLabel *> m_texts;
    QLabel *m_typing;
    int m_heldBackKeys = 0;
};
