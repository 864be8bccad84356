#include "ui/widgets/stale_edit_offer.h"

#include <QPointer>

StaleEditOffer::StaleEditOffer(QWidget *parent)
    : QPushButton(QStringLiteral("Load current version"), parent)
{
    setObjectName(QStringLiteral("loadCurrentVersionButton"));
    setProperty("variant", QStringLiteral("secondary"));
    setAccessibleDescription(QStringLiteral("Replaces what you entered with the record as it is now saved."));
    hide();
    connect(this, &QPushButton::clicked, this, [this] {
        const Load load = std::move(m_load);
        const Json current = std::move(m_current);
        // The form puts the focus in what it filled before the button goes.
        QPointer<StaleEditOffer> guard(this);
        if (load)
            load(current);
        if (guard)
            withdraw();
    });
}

void StaleEditOffer::offer(Json current, Load load)
{
    m_current = std::move(current);
    m_load = std::move(load);
    show();
}

void StaleEditOffer::withdraw()
{
    m_load = nullptr;
    m_current = Json();
    hide();
}
