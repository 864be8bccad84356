#include "ui/widgets/busy_button.h"

#include "ui/layout/circular_progress_indicator.h"

namespace {
constexpr int buttonSpinnerSize = 18;
}

BusyButton::BusyButton(const QString &text, const QColor &spinnerColor, QWidget *parent)
    : QPushButton(text, parent)
    , m_label(text)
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
    // The icon would sit under the spinner, and a white mark hides a white spinner.
    if (busy) {
        m_idleIcon = icon();
        setIcon(QIcon());
    } else {
        setIcon(m_idleIcon);
    }
    refresh();
}

void BusyButton::setAllowed(bool allowed)
{
    m_allowed = allowed;
    refresh();
}

void BusyButton::refresh()
{
    setText(m_busy ? QString() : m_label);
    setEnabled(m_allowed && !m_busy);
    m_spinner->setVisible(m_busy);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - buttonSpinnerSize) / 2, (height() - buttonSpinnerSize) / 2);
}

#include "moc_busy_button.cpp"
