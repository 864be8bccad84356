#pragma once

#include <QColor>
#include <QWidget>

class AppTheme;
class QLabel;

// The full-window cover shown while the back-end cannot be reached: a dark, nearly opaque
// slate with a message and a spinner. It takes every pointer event that lands on it and has
// no controls; it goes away when the back-end answers again.
class OfflineBarrier : public QWidget {
    Q_OBJECT
public:
    explicit OfflineBarrier(const AppTheme &theme, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QColor m_cover;
    QLabel *m_badge;
};
