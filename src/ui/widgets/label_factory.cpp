#include "ui/widgets/label_factory.h"

#include "ui/widgets/elided_label.h"
#include "ui/widgets/measured_label.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

QColor resolveTextColor(const AppTheme &theme, AppTheme::TextRole role, TextColor color)
{
    const AppColorScheme &scheme = theme.colors();
    switch (color) {
    case TextColor::Role:
        return theme.textColor(role);
    case TextColor::Ink:
        return scheme.ink;
    case TextColor::Muted:
        return scheme.mutedText;
    case TextColor::Faint:
        return scheme.faint;
    case TextColor::Primary:
        return scheme.primary;
    case TextColor::Error:
        return scheme.error;
    case TextColor::Success:
        return theme.semanticColors().success;
    case TextColor::Danger:
        return theme.semanticColors().danger;
    case TextColor::Info:
        return theme.semanticColors().info;
    case TextColor::OnInk:
        return scheme.surface;
    case TextColor::OnInkMuted: {
        QColor soft = scheme.surface;
        soft.setAlphaF(0.8);
        return soft;
    }
    }
    return theme.textColor(role);
}

QLabel *createLabel(const QString &text, const AppTheme &theme, const LabelOptions &options, QWidget *parent)
{
    auto *label = new MeasuredLabel(parent);
    label->setTextFormat(options.ownCopy ? Qt::AutoText : Qt::PlainText);
    label->setText(text);
    label->setWordWrap(options.wordWrap);
    if (options.tabStop) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setFocusPolicy(Qt::TabFocus);
    }
    const QColor color = resolveTextColor(theme, options.role, options.color);
    if (options.proportionalFigures)
        theme.applyAmbientTextRole(label, options.role, color);
    else
        theme.applyTextRole(label, options.role, color);
    return label;
}

ElidedLabel *createElidedLabel(const QString &text, const AppTheme &theme, const LabelOptions &options, QWidget *parent)
{
    auto *label = new ElidedLabel(parent);
    const QColor color = resolveTextColor(theme, options.role, options.color);
    if (options.proportionalFigures)
        theme.applyAmbientTextRole(label, options.role, color);
    else
        theme.applyTextRole(label, options.role, color);
    label->setFullText(text);
    return label;
}

QLabel *createIconLabel(const QString &icon, int size, const QColor &color, AppIcons::Style style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setProperty("iconName", icon);
    label->setPixmap(AppIcons::pixmap(icon, size, color, style, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QWidget *createEmptyNote(const QString &text, const AppTheme &theme, QWidget *parent)
{
    auto *box = new QFrame(parent);
    // The box alone: the label inside is a frame too.
    box->setStyleSheet(QStringLiteral(".QFrame { border: 1px solid %1; border-radius: 12px; }")
                           .arg(theme.colors().outline.name()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 24, 16, 24);
    QLabel *label = createLabel(text, theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, box);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return box;
}
