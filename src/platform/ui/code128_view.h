#pragma once

#include "platform/pdf/code128_symbol.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The Code 128 bars of a value, fitted to the widget, optionally with the value printed under
// them. A value that cannot be encoded shows an error sign instead.
class Code128View : public QWidget {
    Q_OBJECT

public:
    explicit Code128View(QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const { return m_value; }
    // The value cannot be drawn as Code 128.
    bool hasError() const { return !m_symbol.has_value(); }

    void setShowsText(bool showsText);
    void setBarColor(const QColor &color);
    void setErrorColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintError(QPainter &painter);

    QString m_value;
    std::optional<Code128Symbol> m_symbol;
    bool m_showsText = false;
    QColor m_barColor = Qt::black;
    QColor m_errorColor{0xB3, 0x26, 0x1E};
};
