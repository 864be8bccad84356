#include "ui/layout/section_title.h"

#include "platform/ui/announce_anew.h"

#include <QAccessibleWidget>

#include <utility>

namespace {

class SectionTitleAccessible : public QAccessibleWidget {
public:
    explicit SectionTitleAccessible(SectionTitle *title)
        : QAccessibleWidget(title, QAccessible::Notification)
    {
    }

    QAccessible::Role role() const override
    {
        return static_cast<const SectionTitle *>(widget())->isNews() ? QAccessible::Notification
                                                                    : QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const SectionTitle *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *sectionTitleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SectionTitle"))
        return new SectionTitleAccessible(static_cast<SectionTitle *>(object));
    return nullptr;
}

} // namespace

SectionTitle::SectionTitle(const AppTheme &theme, AppTheme::TextRole role, QWidget *parent)
    : QLabel(parent)
{
    static const bool accessible = (QAccessible::installFactory(sectionTitleFactory), true);
    Q_UNUSED(accessible);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    theme.applyTextRole(this, role);
}

void SectionTitle::present(const QString &title)
{
    setText(title);
    m_unshown = true;
    // Linux screen readers speak a notification as it shows.
    if (isVisible())
        announceAnew(this);
}

void SectionTitle::showQuietly(const QString &title)
{
    setText(title);
    m_unshown = false;
    if (std::exchange(m_news, false))
        forgetAccessibleObject(this);
}

void SectionTitle::showEvent(QShowEvent *event)
{
    // Sent before the screen reader is told it shows: the words it then hears are new, or the
    // title is a label it need not read again.
    const bool news = std::exchange(m_unshown, false);
    if (news != m_news) {
        m_news = news;
        forgetAccessibleObject(this);
    }
    QLabel::showEvent(event);
}

#include "moc_section_title.cpp"
