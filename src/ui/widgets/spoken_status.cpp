#include "ui/widgets/spoken_status.h"

#include "platform/ui/announce_anew.h"

#include <QAccessibleWidget>

namespace {

class SpokenStatusAccessible : public QAccessibleWidget {
public:
    explicit SpokenStatusAccessible(SpokenStatus *status)
        : QAccessibleWidget(status, QAccessible::StaticText)
    {
    }

    QAccessible::Role role() const override
    {
        return status()->spokenText().isEmpty() ? QAccessible::StaticText : QAccessible::Notification;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        return status()->spokenText().isEmpty() ? status()->text() : status()->spokenText();
    }

private:
    SpokenStatus *status() const { return static_cast<SpokenStatus *>(widget()); }
};

QAccessibleInterface *spokenStatusFactory(const QString &, QObject *object)
{
    if (auto *status = qobject_cast<SpokenStatus *>(object))
        return new SpokenStatusAccessible(status);
    return nullptr;
}

} // namespace

SpokenStatus::SpokenStatus(const AppTheme &theme, const LabelOptions &options, QWidget *parent)
    : MeasuredLabel(parent)
{
    static const bool accessible = (QAccessible::installFactory(spokenStatusFactory), true);
    Q_UNUSED(accessible);
    setTextFormat(Qt::PlainText);
    setWordWrap(options.wordWrap);
    theme.applyTextRole(this, options.role, resolveTextColor(theme, options.role, options.color));
    hide();
}

QString SpokenStatus::resultCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(count);
}

void SpokenStatus::say(const QString &text, const QString &spoken)
{
    ++m_said;
    if (text.isEmpty()) {
        clear();
        return;
    }
    m_spoken = spoken.isEmpty() ? text : spoken;
    setText(text);
    announceAnew(this);
}

void SpokenStatus::sayAfterThisTurn(const QString &text, const QString &spoken)
{
    showQuietly(text);
    const int said = m_said;
    QMetaObject::invokeMethod(
        this,
        [this, text, spoken, said] {
            if (said == m_said && isVisible())
                say(text, spoken);
        },
        Qt::QueuedConnection);
}

void SpokenStatus::showQuietly(const QString &text)
{
    ++m_said;
    if (text.isEmpty()) {
        clear();
        return;
    }
    const bool wasSpoken = !m_spoken.isEmpty();
    m_spoken.clear();
    setText(text);
    // A screen reader would go on taking it for the notification it was.
    if (wasSpoken)
        forgetAccessibleObject(this);
    show();
}

void SpokenStatus::clear()
{
    ++m_said;
    hide();
    setText(QString());
    m_spoken.clear();
}

#include "moc_spoken_status.cpp"
