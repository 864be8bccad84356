#pragma once

#include "platform/ui/box_shadow.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class AppTheme;
class QLabel;

// The white rounded card in which screens group their content: a 1 px border,
// corner radius 12, the given padding, two soft shadows, and an optional title
// above the child. The card's geometry is the box itself; its shadows are painted
// on the parent, outside that box, the way a shadow falls.
class AppCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCornerRadius = 12;
    static constexpr int kTitleGap = 12;
    static constexpr QMargins kDefaultPadding{16, 16, 16, 16};

    AppCard(const AppTheme &theme, QWidget *child, QMargins padding = kDefaultPadding,
            const QString &title = QString(), QWidget *parent = nullptr);
    ~AppCard() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect shadowRect(const QRect &box) const;
    void watchParent();
    void updateShadowArea(const QRect &box);
    void clipChild();

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_watchedParent;
    QColor m_background;
    QColor m_border;
    QColor m_ring;
    BoxShadow m_nearShadow;
    BoxShadow m_farShadow;
};
