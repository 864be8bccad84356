#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// A pushed page: an app bar with a back arrow (which closes the page, as Escape does) and a title,
// over a body. A page that holds unsaved work asks first through a LeaveCheck of its own.
class TitledPage : public QWidget {
    Q_OBJECT
public:
    TitledPage(const QString &title, QWidget *body, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Puts a widget (an icon button) at the end of the app bar, after those added before.
    void addBarAction(QWidget *action);
    QWidget *body() const { return m_body; }

private:
    QString m_title;
    QLabel *m_titleLabel = nullptr;
    QHBoxLayout *m_barRow = nullptr;
    QWidget *m_body;
};
