#pragma once

#include "ui/theme/app_color_scheme.h"

#include <QPointer>
#include <QProxyStyle>

class FocusRing;

// What the style sheet cannot say: checkbox, radio and switch indicators drawn in
// the theme's colours, icon sizes, the pointing hand over enabled buttons (the
// arrow once disabled), tooltip padding, translucent menus and tooltips so their
// rounded corners show, the shadow under filled buttons, the keyboard focus ring,
// and a name for screen readers on buttons that show only an icon (their tooltip).
//
// The focus ring shows only while the keyboard moves the focus: Tab, Backtab or a
// shortcut puts it on a button, and a mouse press anywhere in the window takes it
// away until the keyboard moves the focus again.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle(const AppColorScheme &colors, QStyle *base);
    ~AppStyle() override;

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    void polish(QApplication *app) override;
    void unpolish(QApplication *app) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFocusIn(QWidget *widget, Qt::FocusReason reason);
    void onMousePress(QWidget *widget);
    void drawCheckBox(const QStyleOption *option, QPainter *painter) const;
    void drawRadio(const QStyleOption *option, QPainter *painter) const;
    void drawSwitch(const QStyleOption *option, QPainter *painter) const;

    AppColorScheme m_colors;
    QPointer<FocusRing> m_focusRing;
};
