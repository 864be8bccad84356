#pragma once

#include <QLabel>

#include <array>
#include <optional>

// A label that keeps the sizes it has measured until its text or what shapes it changes. Qt's
// label lays its text out again for every size a layout asks of it, and a form's layout passes
// ask a wrapping label dozens of times while it is built and shown.
class MeasuredLabel : public QLabel {
public:
    explicit MeasuredLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // What the sizes depend on besides the font and the style, which announce their changes.
    struct Shape {
        QString text;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool wordWrap = false;
        bool hasBuddy = false;
        int indent = 0;
        int margin = 0;
        int maximumWidth = 0; // bounds a wrapping label's preferred width
        QMargins contents;
        QSizePolicy policy;
        bool operator==(const Shape &) const = default;
    };

    // False for a label without text (a picture), which Qt measures as it is; otherwise drops
    // what was measured for another shape.
    bool keepsSizes() const;
    void forget() const;

    mutable Shape m_shape;
    mutable std::array<QPoint, 4> m_heights; // (width, height), the latest first; x < 0 unused
    mutable std::optional<QSize> m_hint;
    mutable std::optional<QSize> m_minimumHint;
};
