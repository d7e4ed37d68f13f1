#pragma once
// The main window: a document frame holding the screens, the menus, the status bar, the
// program-wide timers, the serial port and the remote-control socket. Its Load handler is the
// program's start-up; Quit and closing it end the program.
//
// Split by concern: frmMDI.cpp (frame, status bar, timers, geometry), frmMDI_startup.cpp
// (start-up, restart, shutdown), frmMDI_menus.cpp (menu tree and its handlers),
// frmMDI_timers.cpp (beep and power ramp), frmMDI_capture.cpp (screen capture).
#include "core/state/Globals.h"
#include "platform/Clock.h"
#include "platform/Task.h"

#include <QMainWindow>
#include <QPointer>

#include <deque>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTcpSocket;
class Form;

class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    frmMDI();
    ~frmMDI() override;

    // Loads the main window (its Load handler runs the start-up) and shows it: the program's
    // start, and the end of a restart.
    static void Start();
    // A close that nobody attends (SIGTERM, SIGINT, the session's end): as the close box does
    // (final frames, saved configuration, end), from wherever the event arrives and without
    // waiting on any dialog. One that comes while it runs changes nothing.
    static void closeUnattended();

    // Form protocol (see platform/Form.h).
    void Form_Load();                                  // the start-up
    void Form_Activate();                              // the frame became active
    void Form_Resize();                                // the frame's size changed
    void Form_QueryUnload(int& cancel, int unloadMode);// closing by any means but Quit
    void Form_Unload(int& cancel);                     // children, port and socket go with it
    bool isMdiChild() const { return false; }

    // Window style of the frame: no maximize box, no system menu.
    void window_set();
    void fActivateControlBox(short enable);
    void fActivateMaximizeBox(short enable);
    // Opens the instrument port (frmMDI.CWSerial1).
    void Serial_Connetion();
    // The remote display state: status-bar panel 2 "Remote Control Mode", the main field
    // screen's remote panel shown and blinking (Remote_on); all of it ended (Remote_off).
    void Remote_on();
    void Remote_off();
    // Sends a file to the remote client: its length as 8 hex digits, then its bytes; "Send
    // Error" CR LF when the file cannot be read or is empty.
    void SendData(const QString& path, QTcpSocket* socket);

    // After a band change (the caller has made the new band current and saved KTRN.CFG):
    // unloads the equipment manager, the about box, the print form and the main window with
    // every screen, and starts again in the same process, back on the main field screen.
    // Queued: it runs once the handler that asked for it has returned to the event loop.
    static void Restart_Program();

    // Places a child screen in the document area.
    void addChild(Form* f);
    QMdiArea* mdi() const { return m_mdi; }
    // Status-bar panel 2 emptied of a screen's text (a screen's activation): while a client is
    // in control it still says so ("Remote Control Mode"), as it does for as long as remote
    // control lasts.
    void Status_Panel_Clear();
    static constexpr const char* kRemoteControlText = "Remote Control Mode";
    QLabel* panel(int index) const;  // status-bar panels 1 to 4
    // Status-bar panel 3: picture of frmMDI.ImageList2 (1 link failed, 2 link OK; 0 none).
    void setLinkPicture(int image);
    int linkPicture() const { return m_linkPicture; }

    // ---- Menus ----
    QMenu* mnufile = nullptr;
    QAction* mnuhistorystart = nullptr;
    QAction* mnuhistorystop = nullptr;
    QAction* mnuprint = nullptr;
    QAction* mnuinitial = nullptr;
    QAction* mnuquit = nullptr;
    QMenu* mnusystemconfig = nullptr;
    QAction* mnuselftest = nullptr;
    QAction* mnuktrnconfig = nullptr;
    QAction* mnuconnection = nullptr;
    QMenu* mnutool = nullptr;
    QAction* mnudistance = nullptr;
    QMenu* mnuhelp = nullptr;
    QAction* mnutipindicate = nullptr;
    QAction* mnuproginformation = nullptr;

    void mnufile_Click();
    void mnusystemconfig_Click();
    void mnuhelp_Click();
    void mnuhistorystart_Click();
    void mnuhistorystop_Click();
    void mnuprint_Click();
    void mnuinitial_Click();
    void mnuquit_Click();
    void mnuselftest_Click();
    void mnuktrnconfig_Click();
    // Connection Check: the band query awaited, as a task the frame owns (the click returns at
    // its first wait; a click while one is under way adds nothing).
    void mnuconnection_Click();
    bool connectionCheckUnderWay() const { return m_connectionCheck && !m_connectionCheck->finished(); }
    void mnudistance_Click();
    void mnuproginformation_Click();

    // ---- Timers ----
    PTimer* Timer_beep = nullptr;         // 500 ms one-shot: PC beep rate limit
    PTimer* Timer_spu = nullptr;          // 1000 ms: soft power-up ramp
    PTimer* Timer_Reverse = nullptr;      // 1000 ms: reverse-alarm seconds
    PTimer* Timer_Reverse_vis = nullptr;  // 700 ms: reverse-alarm label blink
    PTimer* Timer_capture = nullptr;      // 500 ms one-shot: one screen capture
    PTimer* Timer_rf_on = nullptr;        // 1500 ms: deferred RF-on reply of a single sweep

    void Timer_beep_Timer();
    void Timer_spu_Timer();
    void Timer_capture_Timer();
    // The PC alarm beep, sounded only while Timer_beep is off (at most once every 500 ms).
    void Alarm_Beep();

    // What a remote capture does once saved: keep it, send the BMP file, or send it as PNG.
    CaptureKind Capture_Send_Mode = CaptureKind::SaveOnly;
    // A capture the remote client asked for, of the kind and at the path set now
    // (Capture_Send_Mode, Remote_Capture_Path): it is made for that client only, and dropped
    // when the client has gone before its turn. Captures asked while one is pending wait their
    // turn, in order: each is taken at a tick of the capture timer of its own.
    void startClientCapture(QTcpSocket* client);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildStatusBar();
    void buildTimers();
    void wireLink();
    void readConfigHead();
    void placeFrame();
    // The close (Quit's Yes, the window's close, a signal's): a task the frame owns, so that the
    // window answers while the close's frames go out. The close event is refused; the close
    // ends the program at its end. A close asked while one runs (leaving::closing, which the
    // task holds from its start) joins it.
    void startClose(bool quit);
    coro::Task<> closeSequence(bool quit);
    // The close's RF off: RF off through the active screen's RF button when it is on, then in
    // every case both HPA-off pairs, awaited through the link's queue against the close's
    // deadline.
    coro::Task<> switchRfOff(bool askFirst);
    void unloadChildren();
    void saveLocalCapture(const QImage& image);
    void saveRemoteCapture(const QImage& image);
    // A pending remote capture: its kind, its path and the socket of its client, if it came
    // over one; it is dropped once remote control has ended or that socket has gone.
    struct ClientCapture {
        CaptureKind kind = CaptureKind::SaveOnly;
        QString path;
        QPointer<QTcpSocket> client;
        bool hadSocket = false;
    };
    // Whether the client of a pending capture is still the one served.
    bool captureClientGone(const ClientCapture& c) const;
    std::deque<ClientCapture> m_clientCaptures;  // in the order asked, the first one next
    // End of the power ramp on the main field screen: the "SPU" indicator stops, the IM
    // read-outs come back.

    QMdiArea* m_mdi = nullptr;
    QLabel* m_panels[4] = {};
    int m_linkPicture = 0;
    bool m_placing = false;
    bool m_unloaded = false;
    std::unique_ptr<coro::Started> m_close;  // the close under way
    bool m_restartQueued = false;  // a restart's teardown waits to run
    coro::Task<> connectionCheck();
    std::unique_ptr<coro::Started> m_connectionCheck;  // Connection Check under way
    // A restart with a run on: both HPA-off pairs, awaited, then the teardown.
    std::unique_ptr<coro::Started> m_restartPairs;
};

namespace forms {
frmMDI* frmMDI_();
}
