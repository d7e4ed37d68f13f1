/*
 * Answers accessibility queries about one menu item by reading its QAction afresh at each call,
 * with nothing cached. ownerOf() finds the menu bar or menu that shows the action, on which
 * validity, parent, position, visibility and focus depend. The submenu, if there is one, is the
 * only child and decides whether the item offers the press or the show-menu action. m_action turns
 * null when the action is deleted, so it is tested before use.
 */
#include "platform/ui/controls/MenuItemAccessible.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* submenu(QAction* a) { return a ? QMenu::menuInAction(a) : nullptr; }

} // namespace

QWidget* MenuItemAccessible::ownerOf(QAction* action)
{
    // An action can also belong to other objects, such as a tool bar, which are skipped. If
    // several menus show it, the first one found counts.
    for (QObject* o : action->associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        if ((qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) && w->actions().contains(action))
            return w;
    }
    return nullptr;
}

bool MenuItemAccessible::isValid() const { return m_action && ownerOf(m_action); }

QObject* MenuItemAccessible::object() const { return m_action; }

QAccessibleInterface* MenuItemAccessible::parent() const
{
    return m_action ? QAccessible::queryAccessibleInterface(ownerOf(m_action)) : nullptr;
}

QAccessibleInterface* MenuItemAccessible::child(int index) const
{
    QMenu* m = submenu(m_action);
    return index == 0 && m ? QAccessible::queryAccessibleInterface(m) : nullptr;
}

int MenuItemAccessible::childCount() const { return submenu(m_action) ? 1 : 0; }

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    QMenu* m = submenu(m_action);
    // Compares the objects behind the interfaces, so any interface for the same menu matches.
    return child && m && child->object() == m ? 0 : -1;
}

QAccessibleInterface* MenuItemAccessible::childAt(int x, int y) const
{
    QAccessibleInterface* c = child(0);
    return c && c->rect().contains(x, y) ? c : nullptr;
}

QString MenuItemAccessible::text(QAccessible::Text t) const
{
    if (!m_action)
        return {};
    switch (t) {
    case QAccessible::Name: {
        QString caption = m_action->text();
        // A doubled ampersand stands for a real one, so it is parked as \x01 while the mnemonic
        // marks go: "Save && E&xit" becomes "Save & Exit".
        caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
        caption.remove(QLatin1Char('&'));
        return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    case QAccessible::Description:
        return m_action->objectName();
    case QAccessible::Accelerator:
        return m_action->shortcut().toString();
    default:
        return {};
    }
}

QRect MenuItemAccessible::rect() const
{
    QWidget* owner = m_action ? ownerOf(m_action) : nullptr;
    QRect r;
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        r = bar->actionGeometry(m_action);
    else if (auto* menu = qobject_cast<QMenu*>(owner))
        r = menu->actionGeometry(m_action);
    // actionGeometry() counts from the owner's corner, while accessibility rectangles are in
    // screen coordinates.
    return owner ? r.translated(owner->mapToGlobal(QPoint(0, 0))) : r;
}

QAccessible::Role MenuItemAccessible::role() const
{
    return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const
{
    QAccessible::State s;
    QWidget* owner = m_action ? ownerOf(m_action) : nullptr;
    if (!owner)
        return s;
    s.invisible = !owner->isVisible() || !m_action->isVisible();
    // A separator reports itself disabled, in line with actionNames(), which offers nothing for
    // it.
    s.disabled = m_action->isSeparator() || !m_action->isEnabled();
    s.checkable = m_action->isCheckable();
    s.checked = m_action->isChecked();
    // Items are not widgets and have no keyboard focus of their own; the highlighted one stands
    // for it.
    if (auto* menu = qobject_cast<QMenu*>(owner))
        s.focused = menu->activeAction() == m_action;
    else if (auto* bar = qobject_cast<QMenuBar*>(owner))
        s.focused = bar->activeAction() == m_action;
    return s;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Clients reach actionNames() and doAction() through this cast; other interface types get
    // null.
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList MenuItemAccessible::actionNames() const
{
    if (!m_action || m_action->isSeparator() || !m_action->isEnabled())
        return {};
    return {submenu(m_action) ? showMenuAction() : pressAction()};
}

// As a click on the item does, from the event loop: the caller (a desktop tool waiting for its
// answer) never waits on a dialog the item opens.
void MenuItemAccessible::doAction(const QString& name)
{
    if (!m_action || !m_action->isEnabled())
        return;
    // The queued call holds this guarded pointer and not the interface object, which may be gone
    // by then.
    QPointer<QAction> a = m_action;
    // The name must fit the kind of item: press on an item with a submenu does nothing, nor does
    // show-menu on one without.
    if (name == pressAction() && !submenu(a)) {
        QMetaObject::invokeMethod(a, [a] {
            // Checked again because the action may have been disabled between the request and this
            // call.
            if (a && a->isEnabled())
                a->trigger();
        }, Qt::QueuedConnection);
    } else if (name == showMenuAction() && submenu(a)) {
        QMetaObject::invokeMethod(a, [a] {
            // Looked up when the call runs, as the action may have left its menu meanwhile.
            QWidget* owner = a ? ownerOf(a) : nullptr;
            if (auto* bar = qobject_cast<QMenuBar*>(owner))
                bar->setActiveAction(a);
            else if (auto* menu = qobject_cast<QMenu*>(owner))
                menu->setActiveAction(a);
        }, Qt::QueuedConnection);
    }
}
