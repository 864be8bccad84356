#pragma once

#include <QColor>
#include <QWidget>

class AppTheme;
class QLabel;
class QToolButton;

// A chip naming one item of a settings list, with a delete mark when the member may remove it.
// The mark is a button of its own named "Delete <name>", so a keyboard and a screen reader reach it.
class RemovableChip : public QWidget {
    Q_OBJECT
public:
    RemovableChip(const AppTheme &theme, const QString &name, bool removable, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    // nullptr when the chip cannot be removed.
    QToolButton *deleteMark() const { return m_delete; }
    // A deletion runs: the mark is disabled until it ends.
    void setDeleting(bool deleting);

Q_SIGNALS:
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QToolButton *m_delete = nullptr;
    QColor m_fill;
    QColor m_border;
};
