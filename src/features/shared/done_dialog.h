#pragma once

#include <QString>
#include <QWidget>

#include <qcorotask.h>

class AppTheme;

// A finished action's note: a title, a text and one closing button ("Done" unless told).
class DoneDialog : public QWidget {
    Q_OBJECT
public:
    DoneDialog(const AppTheme &theme, const QString &title, const QString &text, const QString &buttonLabel,
               QWidget *parent = nullptr);
};

// Shows the note over context; completes when it has closed, whether by its button, Escape or a
// tap outside.
QCoro::Task<> showDoneDialog(const QWidget *context, QString title, QString text,
                             QString buttonLabel = QStringLiteral("Done"));
