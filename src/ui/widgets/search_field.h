#pragma once

#include <QIcon>
#include <QLineEdit>

class AppTheme;

// A search box: a line edit with a magnifier drawn before the text, on the text's centre line.
// The magnifier is painted, not a button, so a screen reader meets only the named field. The
// placeholder is the field's accessible name. Callers that reserve room at the end (a spinner)
// keep the start margin: setTextMargins(textMargins().left(), …).
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    SearchField(const AppTheme &theme, const QString &placeholder, const QString &objectName,
                QWidget *parent = nullptr);

    // Draws icon in place of the magnifier (a scanner for a barcode field).
    void setIcon(const QIcon &icon);
    // Where the magnifier is drawn, in this widget's coordinates.
    QRect iconRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
};
