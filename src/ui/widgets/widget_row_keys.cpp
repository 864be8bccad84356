#include "ui/widgets/widget_row_keys.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/list_row_accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr char rowKeysProperty[] = "widgetRowKeys";
// A row control's own focus policy, kept while the row leaves the Tab chain.
constexpr char tabPolicyProperty[] = "rowTabPolicy";
constexpr int rowRingOutset = 2;

// The ring around the current row. A focus frame, so a screen reader passes over it.
class RowFocusRing : public QFocusFrame {
public:
    RowFocusRing(QWidget *parent, QColor color)
        : QFocusFrame(parent)
        , m_color(std::move(color))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, 2));
        painter.setBrush(Qt::NoBrush);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const qreal radius = qMin(12.0, box.height() / 2);
        painter.drawRoundedRect(box, radius, radius);
    }

private:
    QColor m_color;
};

bool takesArrows(const QWidget *widget)
{
    // Text and value fields keep their own use of the keys.
    return widget && !qobject_cast<const QAbstractButton *>(widget) && widget->focusPolicy() != Qt::NoFocus
           && widget->property(tabPolicyProperty).isValid();
}

// A screen reader may have asked for the widget while it was being built, before it joined the
// list: that answer was a plain widget's. It goes, so the next question gets the list's own.
void forgetPlainInterface(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    const QAccessible::Role role = widget == WidgetRowKeys::of(widget)->list() ? QAccessible::List : QAccessible::ListItem;
    if (face && face->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

QAccessibleInterface *widgetRowAccessibleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    WidgetRowKeys *keys = WidgetRowKeys::of(widget);
    if (!keys)
        return nullptr;
    // An item view speaks for its own rows.
    if (widget == keys->list())
        return qobject_cast<QAbstractItemView *>(widget) ? nullptr : new QAccessibleWidget(widget, QAccessible::List);
    if (qobject_cast<QAbstractItemView *>(keys->list()))
        return nullptr;
    return new ListRowAccessible(widget, nullptr);
}

} // namespace

WidgetRowKeys::WidgetRowKeys(QWidget *list)
    : WidgetRowKeys(list, {})
{
    m_rows = {.count = [this] { return int(m_fixed.size()); },
              .row = [this](int row) { return m_fixed.value(row).data(); },
              .indexOf = [this](const QWidget *widget) {
                  for (int row = 0; row < m_fixed.size(); ++row) {
                      if (m_fixed.at(row) == widget)
                          return row;
                  }
                  return -1;
              }};
}

WidgetRowKeys::WidgetRowKeys(QWidget *list, Rows rows)
    : QObject(list)
    , m_list(list)
    , m_rows(std::move(rows))
{
    static const bool accessible = (QAccessible::installFactory(widgetRowAccessibleFactory), true);
    Q_UNUSED(accessible);
    list->setProperty(rowKeysProperty, QVariant::fromValue(QPointer<QObject>(this)));
    if (!qobject_cast<QAbstractItemView *>(list))
        forgetPlainInterface(list);
    list->installEventFilter(this);
    m_appWide.add(connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget *, QWidget *now) { onFocusChanged(now); }));
    updateTabStop();
}

WidgetRowKeys *WidgetRowKeys::of(const QWidget *row)
{
    // Held weakly: the keys may go before the rows that name them.
    return row ? qobject_cast<WidgetRowKeys *>(row->property(rowKeysProperty).value<QPointer<QObject>>().data())
               : nullptr;
}

QMenu *WidgetRowKeys::menu() const
{
    return m_menu;
}

int WidgetRowKeys::count() const
{
    return m_rows.count ? m_rows.count() : 0;
}

QWidget *WidgetRowKeys::rowWidget(int row) const
{
    return row >= 0 && row < count() ? m_rows.row(row) : nullptr;
}

int WidgetRowKeys::rowOf(const QWidget *widget) const
{
    return m_rows.indexOf ? m_rows.indexOf(widget) : -1;
}

QWidget *WidgetRowKeys::enclosingRow(QWidget *widget) const
{
    for (QWidget *at = widget; at && at != m_list; at = at->parentWidget()) {
        if (of(at) == this && at->property(tabPolicyProperty).isValid() && rowOf(at) >= 0)
            return at;
    }
    return nullptr;
}

void WidgetRowKeys::setRows(const QList<QWidget *> &rows)
{
    m_fixed.clear();
    for (QWidget *row : rows) {
        m_fixed.append(row);
        adopt(row);
    }
    m_current = qBound(0, m_current, qMax(0, count() - 1));
    updateTabStop();
    restoreFocus();
}

void WidgetRowKeys::adopt(QWidget *row)
{
    if (!row || of(row) == this)
        return;
    row->setProperty(rowKeysProperty, QVariant::fromValue(QPointer<QObject>(this)));
    if (!qobject_cast<QAbstractItemView *>(m_list))
        forgetPlainInterface(row);
    // The row takes the focus from the list (or a click, when it took one before), never from Tab.
    row->setProperty(tabPolicyProperty, int(row->focusPolicy()));
    row->setFocusPolicy(Qt::FocusPolicy(row->focusPolicy() & ~Qt::TabFocus));
    row->installEventFilter(this);
    for (QWidget *control : row->findChildren<QWidget *>()) {
        const Qt::FocusPolicy policy = control->focusPolicy();
        if (!(policy & Qt::TabFocus))
            continue;
        control->setProperty(tabPolicyProperty, int(policy));
        control->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::TabFocus));
        control->installEventFilter(this);
    }
    updateTabStop();
}

QList<QWidget *> WidgetRowKeys::rowControls(QWidget *row) const
{
    QList<QWidget *> controls;
    for (QWidget *control : row->findChildren<QWidget *>()) {
        const QVariant policy = control->property(tabPolicyProperty);
        if (policy.isValid() && (policy.toInt() & Qt::TabFocus) && control->isVisibleTo(row) && control->isEnabled())
            controls.append(control);
    }
    return controls;
}

void WidgetRowKeys::updateTabStop()
{
    // The current row is the list's Tab stop, in the list's place: Tab lands on it straight and it
    // is heard once. Through the list, the list would be heard last, as if it kept the focus.
    QWidget *stop = count() > 0 ? rowWidget(qBound(0, m_current, count() - 1)) : nullptr;
    if (m_stop && m_stop != stop)
        m_stop->setFocusPolicy(Qt::FocusPolicy(m_stop->property(tabPolicyProperty).toInt() & ~Qt::TabFocus));
    m_stop = stop;
    if (!stop) {
        // An empty list is no stop at all; a current row not built yet is reached through the list.
        m_list->setFocusPolicy(count() > 0 ? Qt::TabFocus : Qt::NoFocus);
        return;
    }
    stop->setFocusPolicy(Qt::FocusPolicy(stop->property(tabPolicyProperty).toInt() | Qt::TabFocus));
    m_list->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(m_list, stop);
    m_list->setFocusPolicy(Qt::NoFocus);
}

void WidgetRowKeys::focusRow(int row, Qt::FocusReason reason)
{
    QWidget *widget = rowWidget(row);
    if (!widget)
        return;
    m_current = row;
    updateTabStop();
    widget->setFocus(reason);
}

void WidgetRowKeys::rowsAdded(int first)
{
    updateTabStop();
    const int from = std::exchange(m_awaitingFrom, -1);
    if (from < 0 || first > from || count() <= from || !m_list->isAncestorOf(QApplication::focusWidget()))
        return;
    focusRow(from, Qt::OtherFocusReason);
}

void WidgetRowKeys::holdFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_list->isAncestorOf(focus))
        return;
    // The list takes the focus itself while its rows go, so that it does not wander off.
    m_held = true;
    m_list->setFocus(Qt::OtherFocusReason);
}

void WidgetRowKeys::restoreFocus()
{
    const bool held = std::exchange(m_held, false);
    QWidget *focus = QApplication::focusWidget();
    const bool lost = m_hadFocus && (!focus || !focus->isVisible());
    if (!(held && focus == m_list) && !lost)
        return;
    if (count() == 0)
        return;
    focusRow(qBound(0, m_current, count() - 1), Qt::OtherFocusReason);
}

QWidget *WidgetRowKeys::beyondList(bool forward) const
{
    for (QWidget *at = forward ? m_list->nextInFocusChain() : m_list->previousInFocusChain(); at && at != m_list;
         at = forward ? at->nextInFocusChain() : at->previousInFocusChain()) {
        if (m_list->isAncestorOf(at) || at->focusProxy())
            continue;
        if ((at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && at->isVisible() && at->isEnabled()
            && at->window() == m_list->window())
            return at;
    }
    return nullptr;
}

bool WidgetRowKeys::tab(QWidget *row, QWidget *focus, bool forward)
{
    const QList<QWidget *> controls = rowControls(row);
    const qsizetype at = focus == row ? -1 : controls.indexOf(focus);
    QWidget *next = nullptr;
    if (forward && at + 1 < controls.size())
        next = controls.at(at + 1);
    else if (!forward && at > 0)
        next = controls.at(at - 1);
    else if (!forward && at == 0)
        next = row;
    else
        next = beyondList(forward);
    if (next)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool WidgetRowKeys::onKey(QWidget *row, QWidget *focus, const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return tab(row, focus, false);
    if (key.key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        return tab(row, focus, true);
    if ((key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier))
        return openMenu(row);
    if (modifiers != Qt::NoModifier || (focus != row && takesArrows(focus)))
        return false;
    const int current = rowOf(row);
    const int page = qMax(1, m_list->height() / qMax(1, row->height()));
    if ((key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) && focus != row) {
        // Along the row's own controls, back to the row from the first.
        const QList<QWidget *> controls = rowControls(row);
        const qsizetype at = controls.indexOf(focus);
        const qsizetype to = at + (key.key() == Qt::Key_Right ? 1 : -1);
        if (to < 0)
            row->setFocus(Qt::BacktabFocusReason);
        else if (to < controls.size())
            controls.at(to)->setFocus(Qt::TabFocusReason);
        return true;
    }
    int target = -1;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        target = current - 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        target = current + 1;
        break;
    case Qt::Key_PageUp:
        target = qMax(0, current - page);
        break;
    case Qt::Key_PageDown:
        target = qMin(count() - 1, current + page);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count() - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return focus == row && openMenu(row);
    default:
        return false;
    }
    if (target < 0 || target >= count())
        return true;
    // Moved onto the last row: a next page that this brings in takes the current row on.
    const bool down = key.key() == Qt::Key_Down || key.key() == Qt::Key_Right || key.key() == Qt::Key_PageDown
                      || key.key() == Qt::Key_End;
    m_awaitingFrom = down && target == count() - 1 ? count() : -1;
    focusRow(target, Qt::OtherFocusReason);
    return true;
}

bool WidgetRowKeys::openMenu(QWidget *row)
{
    QList<QAbstractButton *> actions;
    for (QWidget *control : rowControls(row)) {
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            actions.append(button);
    }
    if (actions.isEmpty())
        return false;
    if (actions.size() == 1) {
        // A menu button's actions are its menu.
        auto *tool = qobject_cast<QToolButton *>(actions.first());
        if (tool && tool->menu())
            tool->showMenu();
        else
            actions.first()->click();
        return true;
    }
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(row);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAbstractButton *button : std::as_const(actions)) {
        QString text = button->text().isEmpty() ? button->toolTip() : button->text();
        if (text.isEmpty())
            text = button->accessibleName();
        // Texts from data are shown as they are: an "&" binds no key.
        QAction *entry = menu->addAction(button->icon(), text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        const QPointer<QAbstractButton> kept(button);
        connect(entry, &QAction::triggered, this, [kept] {
            if (kept && kept->isEnabled())
                kept->click();
        });
    }
    m_menu = menu;
    menu->popup(row->mapToGlobal(QPoint(row->width() / 2, row->height())));
    menu->setActiveAction(menu->actions().constFirst());
    return true;
}

void WidgetRowKeys::placeRing(QWidget *row)
{
    if (!row) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring || m_ring->parentWidget() != row->parentWidget()) {
        delete m_ring;
        m_ring = new RowFocusRing(row->parentWidget(), AppTheme::current().colors().primary);
    }
    m_ring->setGeometry(row->geometry().adjusted(-rowRingOutset, -rowRingOutset, rowRingOutset, rowRingOutset));
    m_ring->raise();
    m_ring->show();
}

void WidgetRowKeys::onFocusChanged(QWidget *now)
{
    if (!now) {
        // The focused row went (rebuilt): setRows() or restoreFocus() brings it back.
        placeRing(nullptr);
        return;
    }
    QWidget *row = enclosingRow(now);
    m_hadFocus = row != nullptr || now == m_list;
    placeRing(row);
    if (!row)
        return;
    const int index = rowOf(row);
    if (index != m_current) {
        m_current = index;
        m_awaitingFrom = -1;
        updateTabStop();
    }
}

bool WidgetRowKeys::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    if (widget == m_list) {
        // Tab onto the list reaches its current row.
        if (event->type() == QEvent::FocusIn && !m_held && count() > 0) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            focusRow(qBound(0, m_current, count() - 1), reason);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    QWidget *row = enclosingRow(widget);
    if (!row)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key a control left alone comes on to its row: the control still has the focus.
        QWidget *focus = QApplication::focusWidget();
        if (focus != row && !row->isAncestorOf(focus))
            focus = widget;
        if (onKey(row, focus, *static_cast<QKeyEvent *>(event)))
            return true;
        break;
    }
    case QEvent::ContextMenu: {
        // The context-menu key may bring its key press and this request both.
        if (m_menu && m_menu->isVisible())
            return true;
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse)
            row->setFocus(Qt::MouseFocusReason);
        if (openMenu(row))
            return true;
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        if (widget == row && enclosingRow(QApplication::focusWidget()) == row)
            placeRing(row);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_widget_row_keys.cpp"
