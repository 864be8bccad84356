#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// Asks for the reason of a bill's deletion. "Delete" with a reason that is empty once trimmed
// says so and stays open; otherwise the route closes with the trimmed reason. "Cancel" closes it
// with nothing.
class BillDeleteDialog : public QWidget {
    Q_OBJECT
public:
    explicit BillDeleteDialog(const QString &invoiceNumber, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void submit();

    QLineEdit *m_reason = nullptr;
    QLabel *m_message = nullptr;
};
