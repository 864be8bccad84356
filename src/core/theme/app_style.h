#pragma once

#include "core/theme/app_color_scheme.h"

#include <QProxyStyle>

// What the style sheet cannot say: checkbox, radio and switch indicators drawn in
// the theme's colours, icon sizes, the pointing hand over enabled buttons (the
// arrow once disabled), tooltip padding, and translucent menus and tooltips so
// their rounded corners show.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle(const AppColorScheme &colors, QStyle *base);

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawCheckBox(const QStyleOption *option, QPainter *painter) const;
    void drawRadio(const QStyleOption *option, QPainter *painter) const;
    void drawSwitch(const QStyleOption *option, QPainter *painter) const;

    AppColorScheme m_colors;
};
