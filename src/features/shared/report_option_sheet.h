#pragma once

#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AppTheme;
class QListWidget;

// The sheet of a period selector's options: a title with a close button over one row per
// option, newest first. The row of the value in force is ticked (primary colour, bold, a check
// mark); arrows move, Enter or a click picks, Escape or the cross closes with nothing. The
// keyboard starts on the ticked row, heard once the sheet is.
class ReportOptionSheet : public QWidget {
    Q_OBJECT
public:
    // ticked: the row of the value in force; none when it is not among the options.
    ReportOptionSheet(const AppTheme &theme, const QString &title, const QStringList &labels,
                      std::optional<int> ticked, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    // A row was picked; the sheet closes with it next.
    void picked(int row);

private:
    QListWidget *m_list;
};

// Opens the sheet; the row picked, or none when it was closed. show gets the row as the sheet
// closes, before the focus goes back to the control that opened it, which is then heard once with
// what it shows now.
QCoro::Task<std::optional<int>> showReportOptionSheet(const QWidget *context, QString title, QStringList labels,
                                                      std::optional<int> ticked, std::function<void(int)> show);
