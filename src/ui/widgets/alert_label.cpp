/*
 * Shows a message line that assistive technology meets as an alert named by its current text. The
 * constructor registers an accessibility factory that answers for AlertLabel objects and returns
 * null for others. setMessage() then drives visibility, with an announcement of its own for words
 * that change while the line is showing.
 */
#include "ui/widgets/alert_label.h"

#include "platform/ui/announce_anew.h"
#include "ui/widgets/label_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class AlertLabelAccessible : public QAccessibleWidget {
public:
    explicit AlertLabelAccessible(AlertLabel *label)
        : QAccessibleWidget(label, QAccessible::AlertMessage)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<AlertLabel *>(widget())->text() : QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *alertLabelAccessible(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<AlertLabel *>(object))
        return new AlertLabelAccessible(label);
    return nullptr;
}

} // namespace

AlertLabel::AlertLabel(const AppTheme &theme, AppTheme::TextRole role, QWidget *parent)
    : MeasuredLabel(parent)
{
    // A static initialiser runs once, so the factory is installed with the first label and not
    // again with later ones.
    static const bool readable = (QAccessible::installFactory(alertLabelAccessible), true);
    Q_UNUSED(readable);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    theme.applyTextRole(this, role, resolveTextColor(theme, role, TextColor::Error));
    hide();
}

void AlertLabel::setMessage(const QString &text)
{
    // Compared before setText() replaces the old words.
    const bool changed = text != this->text();
    setText(text);
    if (text.isEmpty()) {
        hide();
        return;
    }
    if (isVisible() && changed) {
        // Already showing: say the new words as if it had just appeared.
        announceAnew(this);
        return;
    }
    show();
}

#include "moc_alert_label.cpp"
