#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class AppTheme;

// The change pill beside a headline amount: an arrow and the change in percent with one
// decimal, green when rising, red when falling, grey and flat below 0.05. Hidden when there is
// nothing to compare.
class TrendDeltaPill : public QWidget {
    Q_OBJECT

public:
    enum class Direction { Flat, Up, Down };

    explicit TrendDeltaPill(const AppTheme &theme, QWidget *parent = nullptr);

    // The change in percent; none hides the pill.
    void setChange(std::optional<double> percent);

    Direction direction() const;
    // The absolute change with one decimal and "%".
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor foreground() const;
    QColor background() const;

    std::optional<double> m_change;
    QFont m_font;
    QColor m_flat;
    QColor m_flatFill;
    QColor m_up;
    QColor m_upFill;
    QColor m_down;
    QColor m_downFill;
};
