#pragma once

#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class QPushButton;

// The one-field dialog that names a category: "Name", focused on opening, "Enter a name" when
// blank. "Save" closes it with the trimmed name, "Cancel" with nothing.
class CategoryNameDialog : public QWidget {
    Q_OBJECT
public:
    CategoryNameDialog(const QString &title, const QString &name, QWidget *parent = nullptr);

    AppTextField *nameField() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void save();

    AppTextField *m_name;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

// Asks over context's window; the trimmed name, or none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> askCategoryName(const QWidget *context, QString title, QString name);
