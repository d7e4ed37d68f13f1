/*
 * Builds the main frame and keeps its geometry, title-bar buttons, status bar and child screens in
 * order. The constructor creates the document area, menus, panels and timers before it installs
 * the callbacks that use them. From then on Qt's events drive the frame: a resize refits the
 * children and checks the frame against its layout, activation reapplies the window style, and a
 * close request goes through Form_QueryUnload.
 */
#include "core/ui/frmMDI.h"

#include "core/state/Hooks.h"
#include "core/util/FrameLayout.h"
#include "core/state/Globals.h"
#include "core/ui/LinkImages.h"
#include "core/band/BandPlan.h"
#include "core/link/SerialLink.h"
#include "core/ui/WindowStyle.h"
#include "platform/ui/Form.h"
#include "platform/SerialPortBase.h"
#include "platform/ui/controls/CWButton.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>

namespace forms {
frmMDI* frmMDI_() { return forms::get<frmMDI>(); }
}

frmMDI::frmMDI()
{
    setWindowTitle("DOV Irederev");
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setBackground(QColor(0x20, 0x24, 0x2a));
    setCentralWidget(m_mdi);
    buildMenus();
    buildStatusBar();
    buildTimers();

    // Whatever child the area brings to the front is the active screen: its activation runs and
    // titles the frame. (The area reports no child while the whole program is inactive; the
    // screen in front stays the active one then.)
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        if (auto* f = sub ? qobject_cast<Form*>(sub->widget()) : nullptr; f && f->isVisible())
            forms::setActive(f);
    });

    // The host callback is stored outside this window and may outlive it, so it holds a guarded
    // pointer and does nothing once the window is gone.
    QPointer<frmMDI> self(this);
    forms::setHost([self](Form* f) {
        if (self)
            self->addChild(f);
    });
    wireLink();
}

frmMDI::~frmMDI() = default;

void frmMDI::buildStatusBar()
{
    // Panel 1 calibration date, 2 remote mode, 3 link image, 4 history state.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setMinimumWidth(i == 2 ? 40 : 200);
        if (i == 2)
            m_panels[i]->setAlignment(Qt::AlignCenter);
        // Only the first panel has a stretch factor, so it takes the spare width.
        statusBar()->addWidget(m_panels[i], i == 0 ? 1 : 0);
    }
}

void frmMDI::buildTimers()
{
    auto make = [this](int interval, void (frmMDI::*handler)()) {
        auto* t = new PTimer(this);
        t->setEnabled(false);
        t->setInterval(interval);
        // A null handler leaves onTimer unset here, for timers whose action is assigned elsewhere.
        if (handler)
            t->onTimer = [this, handler] { (this->*handler)(); };
        return t;
    };
    Timer_beep = make(500, &frmMDI::Timer_beep_Timer);
    Timer_spu = make(1000, &frmMDI::Timer_spu_Timer);
    Timer_Reverse = make(1000, nullptr);
    Timer_Reverse_vis = make(700, nullptr);
    Timer_capture = make(500, &frmMDI::Timer_capture_Timer);
    Timer_rf_on = make(1500, nullptr);
    Timer_rf_on->onTimer = [this] {
        hook::call(hooks().remoteTimerRfOn);
        // Switching the timer off after its first tick makes it a one-shot; coming after the hook,
        // it also overrides an enable made inside the hook.
        Timer_rf_on->setEnabled(false);
    };
}

void frmMDI::wireLink()
{
    QPointer<frmMDI> self(this);
    hooks().linkStateChanged = [self](bool works) {
        if (self)
            self->setLinkPicture(works ? 2 : 1);
    };
    seriallink::port().onDataReceived = [] { CWSerial1_DataReceived(); };
}

QLabel* frmMDI::panel(int index) const
{
    // Panels are numbered from 1 and stored from 0: panel 3 is m_panels[2], and 0 or 5 gives null.
    return (index >= 1 && index <= 4) ? m_panels[index - 1] : nullptr;
}

void frmMDI::setLinkPicture(int image)
{
    // Every answered exchange reports the link state; the picture is drawn only when it changes.
    if (image == m_linkPicture && image != 0)
        return;
    // Image 0 passes the check above every time and sets a null pixmap, which leaves the panel
    // without a picture.
    m_linkPicture = image;
    m_panels[2]->setPixmap(linkimages::image(image));
}

void frmMDI::addChild(Form* f)
{
    // A form that already has a parent is left where it is, so a repeated call does not wrap it
    // twice.
    if (f->parentWidget())
        return;
    QMdiSubWindow* sub = m_mdi->addSubWindow(f, Qt::FramelessWindowHint);
    // Closing the sub-window must not delete it, because the form inside is its child and would be
    // destroyed too.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setGeometry(m_mdi->rect());
    sub->hide();
}

// The frame's outer top-left corner goes to the place (as move() counts it, title bar
// included) and its own area gets the size.
void frmMDI::placeFrame()
{
    const QRect target = framelayout::framePixels(framelayout::wideLayout(G.Doc_Folder));
    // resize() can call resizeEvent and so Form_Resize before it returns; the flag stops that from
    // placing the frame again halfway through.
    m_placing = true;
    resize(target.size());
    move(target.topLeft());
    m_placing = false;
}

void frmMDI::Form_Resize()
{
    if (m_placing)
        return;
    const QRect target = framelayout::framePixels(framelayout::wideLayout(G.Doc_Folder));
    if (size() != target.size() || pos() != target.topLeft())
        placeFrame();
}

void frmMDI::Form_Activate() { window_set(); }

void frmMDI::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Each child fills the document area, hidden ones included, so a screen shown later already
    // has the right size.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        sub->setGeometry(m_mdi->rect());
    Form_Resize();
}

void frmMDI::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The same event also reports the loss of activation, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmMDI::closeEvent(QCloseEvent* e)
{
    int cancel = 0;
    Form_QueryUnload(cancel, 0);
    // A non-zero cancel refuses the close and the window stays open.
    if (cancel)
        e->ignore();
    else
        QMainWindow::closeEvent(e);
}

void frmMDI::window_set() { winstyle::window_set(this); }
void frmMDI::fActivateControlBox(short enable) { winstyle::fActivateControlBox(this, enable); }
void frmMDI::fActivateMaximizeBox(short enable) { winstyle::fActivateMaximizeBox(this, enable); }

// The leading :: selects the global function; without it the method would call itself endlessly.
void frmMDI::Serial_Connetion() { ::Serial_Connetion(); }

void frmMDI::Remote_on()
{
    m_panels[1]->setText(kRemoteControlText);
    hook::call(hooks().remoteControlChanged, true);
}

void frmMDI::Status_Panel_Clear()
{
    if (G.Remote_Mode == 1)
        m_panels[1]->setText(kRemoteControlText);
    else
        m_panels[1]->clear();
}

void frmMDI::Remote_off()
{
    hook::call(hooks().remoteControlChanged, false);
    m_panels[1]->clear();
}

