#pragma once
// The main window: a document frame holding the screens, the status bar, the program-wide
// timers, the serial port and the remote-control socket.
#include "platform/Clock.h"

#include <QMainWindow>

class QMdiArea;
class QLabel;
class Form;
class QTcpServer;

class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    frmMDI();
    ~frmMDI() override;

    // Form protocol (see platform/Form.h).
    void Form_Load();
    void Form_Unload(int& cancel) {}
    bool isMdiChild() const { return false; }

    // Removes the maximize box and system menu of the frame (a no-op where there is none).
    void window_set();
    // Opens the instrument port.
    void Serial_Connetion();
    // Ends the remote display state.
    void Remote_off();

    // Places a child screen in the document area.
    void addChild(Form* f);

    QMdiArea* mdi() const { return m_mdi; }
    QLabel* panel(int index) const;  // status-bar panels 1 to 4

    PTimer* Timer_Reverse = nullptr;      // 1000 ms: reverse-alarm seconds
    PTimer* Timer_Reverse_vis = nullptr;  // 700 ms: reverse-alarm label blink

    // The remote-control listener (port 3100).
    QTcpServer* ws_remote = nullptr;
    void wsCloseAndListen();

private:
    QMdiArea* m_mdi = nullptr;
    QLabel* m_panels[4] = {};
};

namespace forms {
frmMDI* frmMDI_();
}
