#include "ui/widgets/busy_button.h"

#include "ui/layout/circular_progress_indicator.h"
#include "ui/widgets/literal_text.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int buttonSpinnerSize = 18;
}

BusyButton::BusyButton(const QString &text, const QColor &spinnerColor, QWidget *parent)
    : QPushButton(literalText(text), parent)
    , m_spinner(new CircularProgressIndicator(spinnerColor, this))
{
    m_spinner->setFixedSize(buttonSpinnerSize, buttonSpinnerSize);
    m_spinner->hide();
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    refresh();
}

void BusyButton::setAllowed(bool allowed)
{
    m_allowed = allowed;
    refresh();
}

void BusyButton::setBusyText(const QString &text)
{
    m_busyText = text;
    updateGeometry();
    refresh();
}

QString BusyButton::shownText() const
{
    return m_busy ? m_busyText : text();
}

QSize BusyButton::sizeHint() const
{
    return fitBusyText(QPushButton::sizeHint());
}

QSize BusyButton::minimumSizeHint() const
{
    return fitBusyText(QPushButton::minimumSizeHint());
}

QSize BusyButton::fitBusyText(QSize hint) const
{
    const int wider = fontMetrics().horizontalAdvance(m_busyText) - fontMetrics().horizontalAdvance(text());
    if (wider > 0)
        hint.rwidth() += wider;
    return hint;
}

void BusyButton::refresh()
{
    // Qt hands the focus of a control it disables to the next one; a button that is only busy
    // keeps it, so a screen reader does not announce a field of a form that is about to close.
    m_keepingFocus = m_busy;
    setEnabled(m_allowed && !m_busy);
    m_keepingFocus = false;
    m_spinner->setVisible(m_busy && m_busyText.isEmpty());
    update();
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    if (!m_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    // The busy text, or the spinner, stands where the label and icon were (a white mark would
    // hide a white spinner). Painted only: setting the text would rename the button.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = literalText(m_busyText);
    if (m_busyText.isEmpty())
        option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - buttonSpinnerSize) / 2, (height() - buttonSpinnerSize) / 2);
}

bool BusyButton::focusNextPrevChild(bool next)
{
    return m_keepingFocus || QPushButton::focusNextPrevChild(next);
}

#include "moc_busy_button.cpp"
