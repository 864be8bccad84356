#pragma once

#include "core/session/store_session.h"

#include <QPointer>
#include <QWidget>

// Holds the session of the active store and the shell built on it, which it shows. The shell
// goes before the session its screens were built with.
class StoreSessionHost : public QWidget {
    Q_OBJECT
public:
    explicit StoreSessionHost(StoreSession::Services services, QWidget *parent = nullptr);
    ~StoreSessionHost() override;

    const StoreSession &session() const { return m_session; }

    // Shows content in place of the one before, which is deleted.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

private:
    StoreSession m_session;
    QPointer<QWidget> m_content;
};
