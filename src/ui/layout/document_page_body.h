#pragma once

#include <QStackedWidget>

#include <optional>

class QLabel;

// The body of a page that shows one fetched record: nothing before the first load, a progress
// indicator while a load runs, the failure text when it failed, and the record's view once one
// came in. A view once set stays on screen through later loads and their failures.
class DocumentPageBody : public QStackedWidget {
    Q_OBJECT
public:
    // errorName names the failure text's label, for tests.
    explicit DocumentPageBody(const QString &errorName, QWidget *parent = nullptr);

    // Without a view: the indicator while loading, else the failure when there is one, else
    // nothing. With one: the view.
    void showState(bool loading, const std::optional<QString> &error);
    // Replaces the view (the old one is deleted later) and shows it.
    void setView(QWidget *view);
    QWidget *view() const { return m_view; }

private:
    QWidget *m_spinner = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_blank = nullptr;
    QWidget *m_view = nullptr;
};
