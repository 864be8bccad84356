#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QWidget>

class AppTextField;
class AppTheme;
class QPushButton;

// Asks before a restore replaces the store's data: names the store and when the backup was taken,
// and "Restore" stays disabled until RESTORE is typed (any case, blanks around it allowed).
class RestoreConfirmDialog : public QWidget {
    Q_OBJECT
public:
    RestoreConfirmDialog(const AppTheme &theme, const QString &storeName, const QDateTime &takenAt,
                         QWidget *parent = nullptr);

    AppTextField *field() const { return m_field; }
    QPushButton *restoreButton() const { return m_restore; }

    static bool isConfirmation(const QString &typed);

private:
    AppTextField *m_field;
    QPushButton *m_restore;
};

// True only when "Restore" was pressed; Cancel, Escape or a tap outside answer no.
QCoro::Task<bool> confirmRestore(const QWidget *context, QString storeName, QDateTime takenAt);
