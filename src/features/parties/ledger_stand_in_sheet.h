#pragma once

#include <QString>

#include <qcorotask.h>

class QWidget;

// The sheet that stands in for a party's ledger until the statement itself is built: the title
// and a line saying that the statement of partyName will be shown there. The sheet's object name
// is name + "Sheet", its title's name + "Title". Completes when it closes.
QCoro::Task<> showLedgerStandInSheet(const QWidget *context, QString name, QString title, QString partyName);
