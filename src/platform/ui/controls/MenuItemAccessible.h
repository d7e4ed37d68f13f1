#pragma once
// A menu item (a QAction in a menu bar or a menu) as assistive technology sees it: role, name
// (the caption without its mnemonic mark), the object name of the action as its description,
// its state, the submenu as its child, and the action that runs it (press) or opens its submenu
// (showMenu). Qt's own menu item carries no description, so the program's interface factory
// gives this one for every action shown in a menu.
#include <QAccessible>
#include <QPointer>

class QAction;

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItemAccessible(QAction* action) : m_action(action) {}

    // The menu bar or menu that shows action, nullptr when none does (then Qt's own is used).
    static QWidget* ownerOf(QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAction> m_action;
};
