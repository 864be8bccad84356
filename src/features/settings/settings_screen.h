#pragma once

#include <QWidget>

class StoreSession;

// The settings page: one scrolling column of cards for the active store (profile, invoice design
// and numbering, printing, units, tax, exports, backups) and the signed-in account (stores and
// sign-out). The backup card shows only with manage rights on settings.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(const StoreSession &session, QWidget *parent = nullptr);

private:
    void refresh();

    const StoreSession &m_session;
    QWidget *m_backup = nullptr;
};
