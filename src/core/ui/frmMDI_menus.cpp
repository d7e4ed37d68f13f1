// The main window's menu tree and the handlers of its items.
#include "platform/ui/controls/ControlStyle.h"
#include "core/ui/frmMDI.h"

#include "core/band/BandCatalog.h"
#include "core/state/Hooks.h"
#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "core/ui/LocalTouch.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/util/TextRoutines.h"
#include "core/ui/frminit.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/Accessibility.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbFrame.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <memory>

// Builds the menu bar through three local helpers: item adds an action, menu adds a top-level
// menu, and top is menu plus a handler for its opening. The order of the calls is the order on
// screen, separators included. The pointers are kept in members because other methods change items
// later, as Form_Load does when it disables mnuhistorystop.
void frmMDI::buildMenus()
{
    // Every menu and item carries its program name as object name (its accessible description).
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (frmMDI::*handler)()) {
        QAction* a = menu->addAction(controlstyle::shownAsText(caption));
        a->setObjectName(name);
        // A null handler leaves the action unconnected, as for mnutipindicate. The handler is
        // captured by value because the connection outlives this call.
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(controlstyle::shownAsText(caption));
        m->setObjectName(name);
        // A QMenu and its menuAction are separate objects, so the name has to be set on both.
        m->menuAction()->setObjectName(name);
        accessibility::attach(m);
        return m;
    };
    // aboutToShow fires at each opening, before the menu appears, so the handler runs ahead of a
    // choice of item. The signal cannot cancel the opening: whatever the handler does, the menu
    // still shows.
    auto top = [this, menu](const char* name, const QString& caption, void (frmMDI::*handler)()) {
        QMenu* m = menu(name, caption);
        connect(m, &QMenu::aboutToShow, this, [this, handler] { (this->*handler)(); });
        return m;
    };

    mnufile = top("mnufile", "File", &frmMDI::mnufile_Click);
    mnuhistorystart = item(mnufile, "mnuhistorystart", "Start History Save", &frmMDI::mnuhistorystart_Click);
    mnuhistorystop = item(mnufile, "mnuhistorystop", "Stop History Save", &frmMDI::mnuhistorystop_Click);
    mnufile->addSeparator();
    mnuprint = item(mnufile, "mnuprint", "Screen Capture & Print", &frmMDI::mnuprint_Click);
    mnufile->addSeparator();
    mnuinitial = item(mnufile, "mnuinitial", "Initialize Program", &frmMDI::mnuinitial_Click);
    mnufile->addSeparator();
    mnuquit = item(mnufile, "mnuquit", "Quit", &frmMDI::mnuquit_Click);

    mnusystemconfig = top("mnusystemconfig", "System Management", &frmMDI::mnusystemconfig_Click);
    mnuselftest = item(mnusystemconfig, "mnuselftest", "SELF TEST", &frmMDI::mnuselftest_Click);
    mnuktrnconfig = item(mnusystemconfig, "mnuktrnconfig", "KTRN Management", &frmMDI::mnuktrnconfig_Click);
    mnusystemconfig->addSeparator();
    mnuconnection = item(mnusystemconfig, "mnuconnection", "Connection Check", &frmMDI::mnuconnection_Click);

    mnutool = menu("mnutool", "Tool");
    mnudistance = item(mnutool, "mnudistance", "Measure Poor PIM Distance in RF Path", &frmMDI::mnudistance_Click);
    // Hiding the menu's own action takes the whole Tool menu off the bar, while mnutool and
    // mnudistance stay valid objects.
    mnutool->menuAction()->setVisible(false);

    mnuhelp = top("mnuhelp", "Help", &frmMDI::mnuhelp_Click);
    mnutipindicate = item(mnuhelp, "mnutipindicate", "Tip Check", nullptr);
    // Qt flips the check mark itself on a click, so the action holds the state and needs no
    // handler.
    mnutipindicate->setCheckable(true);
    mnutipindicate->setChecked(true);
    mnuproginformation = item(mnuhelp, "mnuproginformation", "Program Information", &frmMDI::mnuproginformation_Click);
}

// Opening a top-level menu while a client is in control asks whether to leave remote control.
void frmMDI::mnufile_Click()
{
    Local_Touch_Refused();
}

void frmMDI::mnusystemconfig_Click()
{
    Local_Touch_Refused();
}

void frmMDI::mnuhelp_Click()
{
    Local_Touch_Refused();
}

// Does nothing while no history hook is set.
void frmMDI::mnuhistorystart_Click()
{
    if (hooks().historyStart)
        hooks().historyStart();
}

void frmMDI::mnuhistorystop_Click()
{
    if (hooks().historyStop)
        hooks().historyStop();
}

void frmMDI::mnudistance_Click()
{
    if (hooks().showDistance)
        hooks().showDistance();
}

void frmMDI::mnuproginformation_Click() { forms::get<frminit>()->Show(); }

// Shares the showEquipmentManager hook with mnuselftest_Click; the argument, 0 here and 1 there,
// tells the two requests apart.
void frmMDI::mnuktrnconfig_Click()
{
    setWindowTitle("DOV Irederev - Management");
    window_set();
    hook::call(hooks().showEquipmentManager, 0);
}

void frmMDI::mnuselftest_Click()
{
    setWindowTitle("DOV Irederev - Self Test");
    window_set();
    hook::call(hooks().showEquipmentManager, 1);
}

void frmMDI::mnuconnection_Click()
{
    // A second click during a check is ignored: assigning a new task to m_connectionCheck would
    // destroy the one still held there.
    if (connectionCheckUnderWay())
        return;
    // The member owns the task because this handler returns while the check still waits for the
    // link.
    m_connectionCheck = std::make_unique<coro::Started>(connectionCheck(), [] {});
    m_connectionCheck->start();
}

coro::Task<> frmMDI::connectionCheck()
{
    // The link may be used again once the exchanges asked before this one have ended (the
    // start-over must not cut one short); a device that went away and came back under its name
    // (an adapter pulled out and put in again) opens anew. One still away fails the query below.
    coro::Task<> startOver = seriallink::startOver();
    co_await startOver;
    coro::Task<seriallink::Reply> asked = seriallink::exchange(seriallink::Request::byte(rfcmd::Identity, 0, 0));
    const seriallink::Reply identity = co_await asked;
    // Band and calibration date come only from this exchange's accepted reply.
    const bool answered = identity.accepted();
    if (answered) {
        const auto& rx = identity.rx;
        const int code = rx[6];
        // Codes 37 and 38, and a code the catalogue does not know, leave G.Unit_Band as it was, so
        // the comparison below then uses the earlier band.
        if (code != 37 && code != 38)
            if (const bandcatalog::BandEntry* band = bandcatalog::bandOfCode(code))
                G.Unit_Band = QString::fromLatin1(band->name);
        // Reply bytes 7 to 10 are joined in that order, with no separator.
        G.Cal_Date = Num_Str(rx[7], 2) + Num_Str(rx[8], 2) + Num_Str(rx[9], 2) + Num_Str(rx[10], 2);
        panel(1)->setText("CAL: " + G.Cal_Date);
    }
    // Called after a failed query too, and only once the band and date are stored.
    hook::call(hooks().connectionChecked);
    // Without an accepted reply G.Unit_Band may be old, so no mismatch is reported from it.
    if (!answered)
        co_return;
    // Padding spaces do not count as a difference. A real one is only reported: G.Eqp_Band keeps
    // its value here, whereas Form_Load takes over the unit's band.
    if (G.Eqp_Band.trimmed() == G.Unit_Band.trimmed())
        co_return;
    Message_Box("Input is " + G.Eqp_Band.trimmed() +
                    " and not matched! Current bandwidth of KTRN Rudodiru is set " + G.Unit_Band,
                msgstyle::Error, "BANDWIDTH MISSMATCHED! ");
}
