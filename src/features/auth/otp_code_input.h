#pragma once

#include <QList>
#include <QWidget>

#include <bitset>

class AppTheme;
class QLineEdit;

// Six boxes for a six-digit code. Typing moves along the boxes, a paste is spread over them
// from the box it lands in, and Backspace in an empty box steps back. A code is complete once
// each box holds a digit entered since the last complete code: digits left from a code already
// tried never make one with a newly typed digit.
class OtpCodeInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int length = 6;

    explicit OtpCodeInput(const AppTheme &theme, QWidget *parent = nullptr);

    // The boxes' digits joined in order.
    QString code() const;
    // Empties every box and reports the empty code.
    void clear();
    // While off the boxes refuse typing and pasting but keep the focus where it is: a disabled
    // box hands the focus on, and a screen reader hears the move.
    void setAcceptsInput(bool accepts);
    void setHasError(bool hasError);
    bool hasError() const { return m_hasError; }
    // Gives the first box the focus.
    void focusFirst();

    QLineEdit *box(int index) const { return m_boxes.at(index); }

Q_SIGNALS:
    // The code so far, after every change.
    void codeChanged(const QString &code);
    // The code once six new digits are in.
    void completed(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdited(int index, const QString &text);
    void report();
    void setBoxText(int index, const QString &text);
    void refreshStyle();

    QList<QLineEdit *> m_boxes;
    // The boxes whose digit was entered since the last complete code.
    std::bitset<length> m_new;
    bool m_hasError = false;
};
