#include "features/app_version/app_update_required_screen.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "platform/links/web_link.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int contentMaxWidth = 480;
constexpr int updateIconSize = 72;

QLabel *updateLabel(const QString &text, const AppTheme &theme, AppTheme::TextRole role, QWidget *parent,
                  Qt::Alignment alignment = Qt::AlignHCenter, TextColor color = TextColor::Role)
{
    QLabel *label = createLabel(text, theme, {.role = role, .color = color}, parent);
    label->setAlignment(alignment);
    return label;
}

} // namespace

AppUpdateRequiredScreen::AppUpdateRequiredScreen(std::optional<LatestAppVersion> latest, LinkOpener &links,
                                                 const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_latest(std::move(latest))
    , m_links(links)
{
    QWidget *page = makeScrollablePage(this);
    auto *column = new QWidget(page);
    column->setMaximumWidth(contentMaxWidth);
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    pageLayout->addWidget(column, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *icon = new QLabel(column);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("update"), updateIconSize, theme.colors().error,
                                     AppIcons::Style::Filled, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(updateLabel(QStringLiteral("Update required"), theme, AppTheme::HeadlineMedium, column));
    layout->addSpacing(12);
    layout->addWidget(updateLabel(QStringLiteral("This version of the app has a known issue and can no longer be used. "
                                               "Please download the latest version to continue."),
                                theme, AppTheme::BodyLarge, column));
    layout->addSpacing(24);

    if (m_latest && !m_latest->releaseNotes.value_or(QString()).trimmed().isEmpty()) {
        layout->addWidget(buildReleaseNotes(*m_latest, theme));
        layout->addSpacing(24);
    }

    // A blank link is no link: the button would do nothing.
    if (!m_latest || !m_latest->downloadUrl || m_latest->downloadUrl->trimmed().isEmpty()) {
        layout->addWidget(updateLabel(QStringLiteral("Contact your admin for the latest version."), theme,
                                    AppTheme::BodyMedium, column, Qt::AlignHCenter, TextColor::Muted));
    } else {
        auto *button = new QPushButton(QStringLiteral("Download the latest version"), column);
        button->setIcon(AppIcons::icon(QStringLiteral("download"), theme.colors().onPrimary));
        button->setIconSize(QSize(AppTheme::kIconSize, AppTheme::kIconSize));
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, &AppUpdateRequiredScreen::download);
        layout->addWidget(button);
    }
}

QWidget *AppUpdateRequiredScreen::buildReleaseNotes(const LatestAppVersion &latest, const AppTheme &theme)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("releaseNotes"));
    box->setStyleSheet(QStringLiteral("QFrame#releaseNotes { background-color: %1; border-radius: 12px; }")
                           .arg(theme.colors().lightFill.name()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    auto *heading = new QLabel(box);
    heading->setTextFormat(Qt::RichText);
    heading->setText(QStringLiteral("What's new in <b>%1</b>").arg(latest.version.toHtmlEscaped()));
    heading->setWordWrap(true);
    theme.applyTextRole(heading, AppTheme::BodyLarge);
    layout->addWidget(heading);
    layout->addWidget(updateLabel(*latest.releaseNotes, theme, AppTheme::BodyMedium, box, Qt::AlignLeft));
    return box;
}

void AppUpdateRequiredScreen::download()
{
    // A link that is not a web page, or that the system refuses, leaves the screen as it is.
    openWebLink(m_links, *m_latest->downloadUrl, LinkOpener::Mode::ExternalApplication);
}

#include "moc_app_update_required_screen.cpp"
