#pragma once
// What the main window's menus, restart and capture reach in subsystems that install
// themselves: the history file, the print form, the distance-to-PIM screen and the remote
// client. Each subsystem sets its member when it is built; an unset hook does nothing.
// To add one: a member here with the form or routine it stands for, and its call in frmMDI.
#include <QString>
#include <functional>

class QTcpSocket;

struct FrameHooks {
    // File menu "Start History Save" / "Stop History Save": the history file on and off.
    std::function<void()> historyStart;
    std::function<void()> historyStop;
    // frmPrint.Show: the print form, shown by "Screen Capture & Print" on the analyzer screen.
    std::function<void()> showPrintForm;
    // Unloads frmPrint (a restart unloads it before the main window).
    std::function<void()> unloadPrintForm;
    // frmDist.Show: the distance-to-PIM screen of the hidden Tool menu.
    std::function<void()> showDistance;
    // The connected remote client (the socket frmMDI.SendData writes to); null when none.
    std::function<QTcpSocket*()> remoteClient;
    // The PC beep (the alarm sound of the measurement result display).
    std::function<void()> beep;
};

FrameHooks& frameHooks();
