#pragma once

#include <QWidget>

class AppTheme;
class AuthController;
class QLabel;

// The "Account" card: who is signed in, and "Sign out" at one click.
class AccountSection : public QWidget {
    Q_OBJECT
public:
    AccountSection(const AppTheme &theme, AuthController &auth, QWidget *parent = nullptr);

private:
    void refresh();

    AuthController &m_auth;
    QLabel *m_signedInAs = nullptr;
};
