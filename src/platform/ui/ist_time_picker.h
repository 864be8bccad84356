#pragma once

#include <QTime>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QTimeEdit;

// A clock time for a business moment. Times are India Standard Time wall-clock readings held as
// QTime, which has no zone: the caller passes the time as India reads it and gets the picked time
// back exactly as shown, whatever the PC's own time zone. Minutes only; seconds are dropped.
class IstTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit IstTimePicker(QTime initialTime, QWidget *parent = nullptr);

    QTimeEdit *timeEdit() const { return m_edit; }

Q_SIGNALS:
    // A time was confirmed; the dialog closes with it next.
    void chosen(QTime time);

private:
    QTimeEdit *m_edit = nullptr;
};

// Opens the picker as a dialog; the chosen time, or none on Cancel or when dismissed. show gets
// the time as the dialog closes, before the focus goes back to the control that opened it (as
// showIstDatePicker's does).
QCoro::Task<std::optional<QTime>> showIstTimePicker(const QWidget *context, QTime initialTime,
                                                    std::function<void(QTime)> show);
