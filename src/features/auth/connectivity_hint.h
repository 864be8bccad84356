#pragma once

#include <QWidget>

#include <optional>

class AppTheme;
class QLabel;
class QPushButton;
class SystemActions;

// Under a sign-in error that says the server could not be reached: a hint that the computer may
// be blocking the app, and a button to the system's settings page for it.
class ConnectivityHint : public QWidget {
    Q_OBJECT
public:
    ConnectivityHint(SystemActions &system, const AppTheme &theme, QWidget *parent = nullptr);

    // Shows the hint only for an error text that begins "Could not reach the server".
    void setError(const std::optional<QString> &error);

    static bool appliesTo(const QString &error);

private:
    QPushButton *m_openSettings;
};
