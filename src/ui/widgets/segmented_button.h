#pragma once

#include <QStringList>
#include <QWidget>

class AppTheme;

// A row of joined segments of which exactly one is selected (the tax mode of a bill, and the
// like). The selected segment is filled in the primary colour with a white label; the others
// have the unselected text colour. A click or Left/Right on the focused control picks a segment.
// A screen reader finds the control under the name its owner gives it (its label: "Tax mode"),
// its value the selected segment, and each segment as a radio button it can press; the focus is
// on the chosen one.
class SegmentedButton : public QWidget {
    Q_OBJECT
public:
    SegmentedButton(const AppTheme &theme, QStringList labels, QWidget *parent = nullptr);

    const QStringList &labels() const { return m_labels; }
    int selectedIndex() const { return m_selected; }
    // From the caller's state; emits nothing.
    void setSelectedIndex(int index);
    // A disabled segment is drawn faint and cannot be picked; the selected one stays as it is.
    void setSegmentEnabled(int index, bool enabled);
    bool isSegmentEnabled(int index) const;
    // Picks a segment as a click on it does.
    void pick(int index);
    // Where segment index is drawn, in this widget's coordinates.
    QRect segmentRect(int index) const;
    // The segment whose place (a child that takes the focus for it) this is, or -1.
    int segmentOf(const QWidget *segment) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user picked another segment.
    void segmentPicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The chosen segment's place takes the focus for the control.
    void placeFocus();

    const AppTheme &m_theme;
    QStringList m_labels;
    int m_selected = 0;
    QList<bool> m_disabled;
    QList<QWidget *> m_segments;
};
