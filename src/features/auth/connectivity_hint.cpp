#include "features/auth/connectivity_hint.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/text_wrap.h"
#include "platform/system/system_actions.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConnectivityHint::ConnectivityHint(SystemActions &system, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(createLabel(withoutLoneLastWord(QStringLiteral(
        "If this keeps happening, your phone may be blocking this app's internet access. "
        "Open the app's settings and make sure both Mobile data and Wi-Fi are allowed.")), theme,
        {.role = AppTheme::BodySmall}, this));

    m_openSettings = new QPushButton(QStringLiteral("Open app settings"), this);
    m_openSettings->setObjectName(QStringLiteral("openSettingsButton"));
    m_openSettings->setProperty("variant", QStringLiteral("text"));
    layout->addWidget(m_openSettings, 0, Qt::AlignLeft);
    connect(m_openSettings, &QPushButton::clicked, this, [&system] { system.openAppSettings(); });
    hide();
}

bool ConnectivityHint::appliesTo(const QString &error)
{
    return error.startsWith(QStringLiteral("Could not reach the server"));
}

void ConnectivityHint::setError(const std::optional<QString> &error)
{
    setVisible(error && appliesTo(*error));
}

#include "moc_connectivity_hint.cpp"
