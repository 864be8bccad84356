#include "ui/shell/store_session_host.h"

#include <QVBoxLayout>

StoreSessionHost::StoreSessionHost(StoreSession::Services services, QWidget *parent)
    : QWidget(parent)
    , m_session(std::move(services))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

StoreSessionHost::~StoreSessionHost()
{
    delete m_content;
}

void StoreSessionHost::setContent(QWidget *content)
{
    if (m_content) {
        layout()->removeWidget(m_content);
        delete m_content;
    }
    m_content = content;
    layout()->addWidget(content);
}

#include "moc_store_session_host.cpp"
