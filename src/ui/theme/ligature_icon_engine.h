#pragma once

#include "ui/theme/app_icons.h"

#include <QColor>
#include <QIconEngine>
#include <QString>

// Draws one icon-font ligature at whatever size a widget asks for, so icons stay
// sharp at every scale.
class LigatureIconEngine : public QIconEngine
{
public:
    LigatureIconEngine(const QString &name, AppIcons::Style style, const QColor &color,
                       const QColor &disabledColor);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    QString iconName() override;

private:
    QColor colorFor(QIcon::Mode mode) const;

    QString m_name;
    AppIcons::Style m_style;
    QColor m_color;
    QColor m_disabledColor;
};
