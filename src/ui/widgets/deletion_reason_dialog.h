#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// Asks for the reason a money document is deleted with: a title, a warning and the "Reason for
// deleting" field. "Delete" with a reason that is empty once trimmed says so and stays open;
// otherwise the route closes with the trimmed reason. "Cancel" closes it with nothing.
class DeletionReasonDialog : public QWidget {
    Q_OBJECT
public:
    DeletionReasonDialog(const QString &title, const QString &warning, QWidget *parent = nullptr);

private:
    void submit();

    QLineEdit *m_reason = nullptr;
    QLabel *m_message = nullptr;
};
