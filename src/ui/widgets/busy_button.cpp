#include "ui/widgets/busy_button.h"

#include "ui/layout/circular_progress_indicator.h"
#include "ui/widgets/literal_text.h"

namespace {
constexpr int buttonSpinnerSize = 18;
}

BusyButton::BusyButton(const QString &text, const QColor &spinnerColor, QWidget *parent)
    : QPushButton(literalText(text), parent)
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
    if (busy) {
        m_idleSizeHint = QPushButton::sizeHint();
        m_idleMinimumSizeHint = QPushButton::minimumSizeHint();
    }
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
    // The label gives way to the spinner on screen only: a screen reader still hears the name.
    if (m_busy && accessibleName().isEmpty()) {
        setAccessibleName(m_label);
        m_namedWhileBusy = true;
    } else if (!m_busy && m_namedWhileBusy) {
        setAccessibleName(QString());
        m_namedWhileBusy = false;
    }
    setText(m_busy ? QString() : literalText(m_label));
    setEnabled(m_allowed && !m_busy);
    m_spinner->setVisible(m_busy);
}

QSize BusyButton::sizeHint() const
{
    return m_busy ? m_idleSizeHint : QPushButton::sizeHint();
}

QSize BusyButton::minimumSizeHint() const
{
    return m_busy ? m_idleMinimumSizeHint : QPushButton::minimumSizeHint();
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - buttonSpinnerSize) / 2, (height() - buttonSpinnerSize) / 2);
}

#include "moc_busy_button.cpp"
