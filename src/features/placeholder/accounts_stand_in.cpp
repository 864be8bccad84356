#include "features/placeholder/accounts_stand_in.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

AccountsStandIn::AccountsStandIn(const QString &message, NavSection own, NavigateCallback onNavigate,
                                 QWidget *parent)
    : SectionStandIn(message, parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    for (NavSection target : {NavSection::accountsBank, NavSection::accountsCash, NavSection::accountsCheque,
                              NavSection::accountsTransfer}) {
        if (target == own)
            continue;
        auto *button = new QPushButton(NavSectionX::label(target), this);
        button->setObjectName(QStringLiteral("accountsShortcut"));
        button->setProperty("variant", QStringLiteral("secondary"));
        connect(button, &QPushButton::clicked, this, [onNavigate, target] { onNavigate(target); });
        row->addWidget(button);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

#include "moc_accounts_stand_in.cpp"
