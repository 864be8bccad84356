#pragma once

#include <QList>
#include <QWidget>

class AppTheme;
class OrganizationController;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StoreListTile;

// The "Stores" card: the user's stores to switch to, the last store operation's error, and
// "Create a new store".
class StoresSection : public QWidget {
    Q_OBJECT
public:
    StoresSection(const AppTheme &theme, OrganizationController &controller, QWidget *parent = nullptr);

    const QList<StoreListTile *> &rows() const { return m_tiles; }

private:
    void refresh();

    const AppTheme &m_theme;
    OrganizationController &m_controller;
    QVBoxLayout *m_rows = nullptr;
    QList<StoreListTile *> m_tiles;
    QLabel *m_error = nullptr;
    QPushButton *m_create = nullptr;
};
