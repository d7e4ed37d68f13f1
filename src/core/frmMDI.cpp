/*
 * Builds the main frame and hosts the screens: the constructor registers addChild as the host for
 * forms, so a form handed over there ends up as a hidden, frameless subwindow filling the document
 * area.
 */
#include "core/frmMDI.h"

#include "core/ReverseAlarm.h"
#include "platform/Form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTcpServer>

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
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setMinimumWidth(i == 2 ? 40 : 200);
        // Only the first panel stretches; the others stay near their minimum widths.
        statusBar()->addWidget(m_panels[i], i == 0 ? 1 : 0);
    }

    Timer_Reverse = new PTimer(this);
    Timer_Reverse->setEnabled(false);
    Timer_Reverse->setInterval(1000);
    Timer_Reverse_vis = new PTimer(this);
    Timer_Reverse_vis->setEnabled(false);
    Timer_Reverse_vis->setInterval(700);

    ws_remote = new QTcpServer(this);

    forms::setHost([this](Form* f) { addChild(f); });
}

// The host callback captured this frame, so it must not outlive it.
frmMDI::~frmMDI() { forms::setHost(nullptr); }

void frmMDI::Form_Load() { resize(1024, 600); }

QLabel* frmMDI::panel(int index) const
{
    // Panels count from 1: panel(3) is m_panels[2], and 0 or 5 gives null.
    return (index >= 1 && index <= 4) ? m_panels[index - 1] : nullptr;
}

void frmMDI::addChild(Form* f)
{
    // addSubWindow reparents the form, so a second call for it stops here.
    if (f->parentWidget())
        return;
    QMdiSubWindow* sub = m_mdi->addSubWindow(f, Qt::FramelessWindowHint);
    // Qt sets this attribute on subwindows it creates; clearing it lets a closed screen be shown
    // again.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setGeometry(m_mdi->rect());
    sub->hide();
}

void frmMDI::window_set()
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
}

void frmMDI::Serial_Connetion() {}

void frmMDI::Remote_off() {}

void frmMDI::wsCloseAndListen()
{
    // listen() fails on a server already listening, so close comes first.
    ws_remote->close();
    ws_remote->listen(QHostAddress::Any, 3100);
}
