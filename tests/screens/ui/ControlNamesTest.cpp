// Every control of every form and every menu item carries its program name (its accessible
// description), so desktop test tools can find it; every control that acts on a click offers an
// accessible action, and pressing a label, a key or a graph through it runs its click handler.
#include "FieldFixture.h"

#include "core/ui/frmmsg.h"
#include "core/ui/frminit.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "logbook/ui/frmCardel.h"
#include "logbook/ui/frmDatacpy.h"
#include "logbook/ui/frmDatadel.h"
#include "logbook/ui/frmPrint.h"
#include "logbook/ui/frmPwd.h"
#include "logbook/ui/frmhistory.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbOptionButton.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/ui/ParamKeyboard.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"
#include "sites/ui/FrmSelect.h"
#include "sites/ui/frmEQPmanager.h"
#include "sites/ui/frmsysinfo.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The click handler a touch on w runs (a label's, a graph's Click, a key's MouseDown), or
// nullptr when w has none.
std::function<void()>* touchHandler(QWidget* w)
{
    std::function<void()>* h = nullptr;
    if (auto* l = qobject_cast<VbLabel*>(w))
        h = &l->onClick;
    else if (auto* g = qobject_cast<CWGraph*>(w))
        h = &g->onClick;
    else if (auto* k = qobject_cast<KeyPicture*>(w))
        h = &k->onMouseDown;
    else if (auto* k = qobject_cast<KeyImage*>(w))
        h = &k->onMouseDown;
    return h && *h ? h : nullptr;
}

// w acts on a click or a touch.
bool hasClickHandler(QWidget* w)
{
    if (touchHandler(w) || qobject_cast<CWButton*>(w) || qobject_cast<QAbstractButton*>(w))
        return true;
    if (auto* l = qobject_cast<VbLabel*>(w))
        return l->actsOnClick();
    if (auto* t = qobject_cast<VbTextBox*>(w))
        return bool(t->onClick);
    if (auto* c = qobject_cast<VbComboBox*>(w))
        return bool(c->onClick);
    if (auto* e = qobject_cast<CWNumEdit*>(w))
        return bool(e->onClick);
    if (auto* c = qobject_cast<VbCheckBox*>(w))
        return bool(c->onClick);
    if (auto* o = qobject_cast<VbOptionButton*>(w))
        return bool(o->onClick);
    return false;
}

bool isControl(QWidget* w)
{
    return hasClickHandler(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<CWNumEdit*>(w) || qobject_cast<CWSlide*>(w) ||
           qobject_cast<CWGraph*>(w) || qobject_cast<VbComboBox*>(w) || qobject_cast<VbTextBox*>(w) ||
           qobject_cast<VbOptionButton*>(w) || qobject_cast<VbCheckBox*>(w);
}

QString description(QObject* o)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Description) : QString();
}

QStringList actions(QObject* o)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    QAccessibleActionInterface* act = a ? a->actionInterface() : nullptr;
    return act ? act->actionNames() : QStringList();
}

// Presses w through its accessible press action with a counter in place of its touch handler;
// the times the counter ran.
int pressCounted(QWidget* w, std::function<void()>* handler)
{
    int runs = 0;
    const std::function<void()> kept = *handler;
    *handler = [&runs] { ++runs; };
    QAccessible::queryAccessibleInterface(w)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    *handler = kept;
    return runs;
}

// Every action of a menu bar or menu, the submenus' items included.
void collectActions(QWidget* menu, std::vector<QAction*>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        out.push_back(a);
        if (QMenu* sub = QMenu::menuInAction(a))
            collectActions(sub, out);
    }
}

} // namespace

class ControlNames : public FieldFixture {};

TEST_F(ControlNames, EveryControlOfEveryFormHasItsNameAndAClickerHasAWorkingAction)
{
    const std::vector<Form*> all = {
        field(), forms::get<frmMain>(), forms::get<frmParameter>(), forms::get<frmswppara>(),
        forms::get<FrmSelect>(), forms::get<frmEQPmanager>(), forms::get<frmsysinfo>(),
        forms::get<frmDist>(), forms::get<frmPFD_VSWR>(), forms::get<frmPwd>(),
        forms::get<frmhistory>(), forms::get<frmDatadel>(), forms::get<frmCardel>(),
        forms::get<frmDatacpy>(), forms::get<frmPrint>(), forms::get<frmmsg>(), forms::get<frminit>()};
    int touched = 0;
    for (Form* form : all) {
        ASSERT_NE(form, nullptr);
        SCOPED_TRACE(form->metaObject()->className());
        EXPECT_EQ(description(form), form->objectName());
        int controls = 0;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!isControl(w))
                continue;
            ++controls;
            const std::string where = w->metaObject()->className() + std::string(" ") +
                                      w->objectName().toStdString() + " at " + std::to_string(w->x()) +
                                      "," + std::to_string(w->y());
            EXPECT_FALSE(w->objectName().isEmpty()) << where;
            EXPECT_EQ(description(w), w->objectName()) << where;
            if (!hasClickHandler(w) || !w->isEnabled())
                continue;
            EXPECT_FALSE(actions(w).isEmpty()) << where << " acts on a click but has no accessible action";
            if (std::function<void()>* handler = touchHandler(w)) {
                EXPECT_TRUE(actions(w).contains(QAccessibleActionInterface::pressAction())) << where;
                EXPECT_EQ(pressCounted(w, handler), 1) << where << ": the press did not run its handler";
                ++touched;
            }
        }
        EXPECT_GT(controls, 0);
    }
    // The password keypad's twelve keys, the parameter keyboard's, the Data Mng squares and the
    // clickable read-outs at least.
    EXPECT_GT(touched, 60);
}

TEST_F(ControlNames, EveryMenuItemHasItsNameAndAnAction)
{
    ASSERT_NE(frame(), nullptr);
    std::vector<QAction*> items;
    collectActions(frame()->menuBar(), items);
    ASSERT_GT(items.size(), 10u);
    for (QAction* a : items) {
        SCOPED_TRACE(a->text().toStdString());
        EXPECT_FALSE(a->objectName().isEmpty());
        EXPECT_EQ(description(a), a->objectName());
        if (a->isEnabled()) {
            EXPECT_FALSE(actions(a).isEmpty());
        }
    }
    // The menu bar's item opens its menu, as a click does (Help: its opening has no other effect
    // while no client is in control).
    QAction* help = frame()->mnuhelp->menuAction();
    ASSERT_TRUE(actions(help).contains(QAccessibleActionInterface::showMenuAction()));
    QAccessible::queryAccessibleInterface(help)->actionInterface()->doAction(
        QAccessibleActionInterface::showMenuAction());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame()->mnuhelp->isVisible());
    frame()->mnuhelp->hide();
}
