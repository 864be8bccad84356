/*
 * Makes six line edits act as one code field. User edits come in through onEdited and a Backspace
 * in an empty box through eventFilter; both write with setBoxText, which also records whether the
 * box holds a fresh digit, and finish with report, which emits the joined code. The setText calls
 * made here do not emit textEdited, so filling a box never loops back into onEdited.
 */
#include "features/auth/otp_code_input.h"

#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int boxSize = 52;

// Compares with '0' to '9' rather than using QChar::isDigit, which would also accept digits of
// other scripts.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

} // namespace

OtpCodeInput::OtpCodeInput(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QFont digitFont = theme.font(AppTheme::HeadlineSmall);
    digitFont.setWeight(QFont::Bold);
    for (int i = 0; i < length; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("codeBox%1").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(digitFont);
        box->setMinimumSize(40, boxSize);
        box->setMaximumHeight(boxSize);
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        // Letters are refused; a pasted "123 456" or "123-456" gets through and keeps its digits.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\s-]*")), box));
        box->setAccessibleName(QStringLiteral("Digit %1 of 6").arg(i + 1));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString &text) { onEdited(i, text); });
        row->addWidget(box, 1);
        m_boxes.append(box);
    }
}

QString OtpCodeInput::code() const
{
    QString joined;
    for (const QLineEdit *box : m_boxes)
        joined += box->text();
    return joined;
}

void OtpCodeInput::clear()
{
    // Going through setBoxText drops the fresh marks too, and the single report afterwards sends
    // one change instead of six.
    for (int i = 0; i < length; ++i)
        setBoxText(i, QString());
    report();
}

void OtpCodeInput::focusFirst()
{
    m_boxes.front()->setFocus(Qt::OtherFocusReason);
}

void OtpCodeInput::setAcceptsInput(bool accepts)
{
    for (QLineEdit *box : m_boxes)
        box->setReadOnly(!accepts);
}

void OtpCodeInput::setHasError(bool hasError)
{
    if (hasError == m_hasError)
        return;
    m_hasError = hasError;
    refreshStyle();
}

void OtpCodeInput::refreshStyle()
{
    // The theme's error rule colours the digits and the outline, focused or not.
    for (QLineEdit *box : m_boxes) {
        box->setProperty("error", m_hasError);
        // A style sheet rule that selects on a dynamic property is not re-evaluated when the
        // property changes; unpolish and polish force it.
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}

void OtpCodeInput::setBoxText(int index, const QString &text)
{
    QLineEdit *box = m_boxes.at(index);
    // Marked before the text is compared, so retyping the same digit over an old one still counts
    // as fresh.
    m_new[std::size_t(index)] = !text.isEmpty();
    if (box->text() != text)
        box->setText(text);
}

void OtpCodeInput::onEdited(int index, const QString &text)
{
    const QString digits = digitsOf(text);
    if (digits.size() >= 2) {
        // A paste, or a digit typed into a filled box: one digit per box from here on.
        int next = index;
        for (const QChar digit : digits) {
            if (next >= length)
                break;
            setBoxText(next++, QString(digit));
        }
        // Four digits pasted into box 3 fill boxes 3 to 5, the fourth is dropped, and min(3 + 4,
        // 5) puts the focus on box 5.
        m_boxes.at(qMin(index + int(digits.size()), length - 1))->setFocus(Qt::OtherFocusReason);
    } else if (digits.size() == 1) {
        setBoxText(index, digits);
        // The last box keeps the focus: released, it would be announced once more.
        if (index + 1 < length)
            m_boxes.at(index + 1)->setFocus(Qt::OtherFocusReason);
    } else {
        // The validator lets spaces and hyphens through, so an edit may hold no digit at all; the
        // box is then emptied.
        setBoxText(index, QString());
    }
    report();
}

void OtpCodeInput::report()
{
    const QString joined = code();
    // After 123456 has completed, changing the last digit to 7 reports 123457 but marks one box
    // only, so completed stays silent.
    const bool complete = joined.size() == length && m_new.all();
    // Spent: the next code needs six digits again.
    if (complete)
        m_new.reset();
    // The marks are reset before this, so digits a slot enters in response keep theirs.
    Q_EMIT codeChanged(joined);
    if (complete)
        Q_EMIT completed(joined);
}

bool OtpCodeInput::eventFilter(QObject *watched, QEvent *event)
{
    const int index = m_boxes.indexOf(qobject_cast<QLineEdit *>(watched));
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace && index > 0 && m_boxes.at(index)->text().isEmpty()) {
            setBoxText(index - 1, QString());
            m_boxes.at(index - 1)->setFocus(Qt::OtherFocusReason);
            report();
        }
    } else if (event->type() == QEvent::FocusIn) {
        // A tap selects the digit, so the next one typed replaces it.
        QLineEdit *box = m_boxes.at(index);
        // Put off to the next event loop pass, because the mouse press that gave the focus would
        // otherwise place the cursor and drop the selection.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_otp_code_input.cpp"
