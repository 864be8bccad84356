#pragma once

#include "ui/theme/app_theme.h"
#include "ui/widgets/measured_label.h"

// A form's message line (a refusal, a failure) that a screen reader hears in its own words as it
// appears: an alert named by its text. New words while it shows are heard again. The text shows
// as written, never as markup.
class AlertLabel : public MeasuredLabel {
    Q_OBJECT
public:
    AlertLabel(const AppTheme &theme, AppTheme::TextRole role, QWidget *parent = nullptr);

    // Shows text, or hides the line when it is empty.
    void setMessage(const QString &text);
};
