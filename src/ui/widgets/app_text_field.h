#pragma once

#include <QIcon>
#include <QWidget>

class AlertLabel;
class AppTheme;
class QLineEdit;
class QVariantAnimation;

// The themed text field every form uses: a white box with an outline of radius 8, a
// label that rests inside the box while the field is empty and unfocused and floats
// onto the outline otherwise, a hint shown while the label floats over an empty field,
// optional prefix and suffix icons, and one line under the box for helper or error
// text. That line is always reserved, so a short error appearing moves nothing around
// it; a message longer than the field wraps onto up to three lines.
//
// The label is the field's accessible name; the error (or helper) text its description. An
// error is heard in its own words as it appears, as an alert, wherever the focus is.
// Editing goes through lineEdit(): text, validators, echo mode and its signals.
class AppTextField : public QWidget
{
    Q_OBJECT

public:
    // The floating label is drawn at this fraction of its resting size.
    static constexpr qreal kFloatingLabelScale = 0.75;
    static constexpr int kContentPadding = 12;
    static constexpr int kCornerRadius = 8;
    static constexpr int kMinimumBoxHeight = 48;
    static constexpr int kFloatDurationMs = 150;

    explicit AppTextField(const AppTheme &theme, const QString &label = QString(), QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    QString helperText() const { return m_helperText; }
    void setHelperText(const QString &text);
    // Heard with the field, after its label, while it shows no error and no helper text: help the
    // screen shows elsewhere (a line under a row of fields, a figure beside the field).
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    // A non-empty text puts the field in its error state and shows the text in place
    // of the helper text; an empty one clears the error. The user's next edit clears it too,
    // unless it is given again while that edit is handled (a check that follows the typing).
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text);
    bool hasError() const { return !m_errorText.isEmpty(); }
    // Puts the caret in the first field under form that shows an error; false when none does.
    static bool focusFirstError(const QWidget *form);

    // Decorations inside the box, before and after the text.
    void setPrefixIcon(const QIcon &icon);
    void setSuffixIcon(const QIcon &icon);

    // The outline's box, in this widget's coordinates; the helper line lies below it.
    QRect outlineRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool labelFloats() const;
    int topInset() const;
    int boxHeight() const;
    int messageHeight() const;
    QRect textRect() const;
    QFont floatingLabelFont() const;
    void updateFloat();
    void updateDescription();
    void layoutEdit();
    QRect messageRect() const;

    const AppTheme &m_theme;
    QLineEdit *m_edit;
    // The error under the box; the helper text is painted.
    AlertLabel *m_errorLine;
    QVariantAnimation *m_float;
    QString m_label;
    QString m_hint;
    QString m_helperText;
    QString m_description;
    QString m_errorText;
    // Counts setErrorText(), so that an edit's clearing knows whether the error was given again.
    int m_errorsGiven = 0;
    QIcon m_prefixIcon;
    QIcon m_suffixIcon;
};
