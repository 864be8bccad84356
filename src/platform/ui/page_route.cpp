#include "platform/ui/page_route.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
const QString backControlName = QStringLiteral("Back");
}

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

bool PageRoute::goBack()
{
    if (!content())
        return false;
    const QList<QAbstractButton *> buttons = content()->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->accessibleName() == backControlName && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

void PageRoute::keyPressEvent(QKeyEvent *event)
{
    // Reached only when the focused widget left the key alone.
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool altLeft = event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier;
    if ((escape || altLeft) && goBack()) {
        event->accept();
        return;
    }
    RouteLayer::keyPressEvent(event);
}

#include "moc_page_route.cpp"
