#include "ui/widgets/label_factory.h"

#include "ui/widgets/elided_label.h"
#include "ui/widgets/measured_label.h"

#include <QLabel>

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
