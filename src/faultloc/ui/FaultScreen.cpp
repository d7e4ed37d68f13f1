/*
 * Gives both fault-location screens their common widgets and their way in and out. enterScreen
 * disables menus of the main frame and the field screen's RSSI timer while a fault screen is up;
 * leaveScreen is its counterpart on Back and ends by unloading the screen and showing the field
 * screen through a hook. The distance unit lives in G.Dtp_Unit, so both screens share it.
 */
#include "faultloc/ui/FaultScreen.h"

#include "core/state/Hooks.h"
#include "core/ui/LocalTouch.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbFrame.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "sites/ui/CableEditor.h"

#include <QAction>

namespace faultscreen {

namespace {

// Null while the main window isn't loaded; callers test for it and then skip only the work on the
// frame.
frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::frmMDI_() : nullptr; }

} // namespace

VbLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
               int height, const QFont& font, Qt::Alignment align)
{
    auto* l = new VbLabel(caption, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setWordWrap(false);
    l->setFont(font);
    l->setAlignment(align);
    l->Move(left, top, width, height);
    return l;
}

VbFrame* panel(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* f = new VbFrame(caption, parent);
    f->setObjectName("Frame_" + caption.toLower());
    f->setFont(controlstyle::controlFont(12, true));
    f->Move(left, top, width, height);
    return f;
}

CWSlide* progressSlide(QWidget* panel, int left, int top, int width)
{
    auto* slide = new CWSlide(panel);
    slide->setObjectName("CWSlide1");
    // The idle range; a measurement sets its own through ScreenFace::setProgressScale.
    slide->SetMinMax(0, 1);
    slide->setScaleVisible(false);
    slide->setTrackColor(QColor(230, 233, 238));
    slide->Pointers(1).setFillMode(2);
    slide->setValue(0);
    slide->Move(left, top, width, 540);
    return slide;
}

bool refuseWithoutCable(const CablePanel& cable)
{
    if (cable.Cmb_cable->ListIndex() >= 0)
        return false;
    Message_Box(kNoCableText, msgstyle::Warning, kNoCableTitle);
    return true;
}

// 1 turns into 0 and any other value into 1, so the result is 0 or 1 whatever was there before.
void toggleDistanceUnit() { G.Dtp_Unit = G.Dtp_Unit == 1 ? 0 : 1; }

void enterScreen(const QString& title)
{
    if (frmMDI* f = frame()) {
        f->setWindowTitle(title);
        f->window_set();
        for (QAction* a : {f->mnuconnection, f->mnuselftest, f->mnuproginformation, f->mnuinitial,
                           f->mnuhistorystart, f->mnuhistorystop, f->mnuktrnconfig})
            a->setEnabled(false);
    }
    forms::get<frmMainTop>()->Timer_rssi->setEnabled(false);
}

void capture()
{
    if (Local_Touch_Refused())
        return;
    // A refused touch has already returned above; from here the capture is left to the frame's
    // timer.
    if (frmMDI* f = frame())
        f->Timer_capture->setEnabled(true);
}

void leaveScreen(const std::function<void()>& unload)
{
    if (frmMDI* f = frame())
        for (QAction* a : {f->mnuselftest, f->mnuconnection, f->mnuproginformation})
            a->setEnabled(true);
    if (forms::loaded<frmParameter>())
        CableEditor::of(*forms::frmParameter_())->restorePanelsAfterCable();
    // The unload goes before the hook, and nothing after it uses the unloaded screen.
    unload();
    hooks().showFieldScreen();
}

} // namespace faultscreen
