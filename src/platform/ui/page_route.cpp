#include "platform/ui/page_route.h"

#include <QVBoxLayout>

PageRoute::PageRoute(Navigator *navigator, QWidget *content)
    : RouteLayer(RouteKind::Page, navigator)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContent(content);
}

void PageRoute::setContent(QWidget *content)
{
    if (QWidget *old = this->content(); old && old != content) {
        watchContent(nullptr);
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    watchContent(content);
    if (content) {
        layout()->addWidget(content);
        content->setVisible(true);
    }
}

#include "moc_page_route.cpp"
