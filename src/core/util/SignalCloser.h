#pragma once
// SIGTERM and SIGINT close the program the way closing its main window does. The signal
// handler only writes one byte into a pipe; the program's event loop reads it and calls the
// action, so nothing but a write(2) runs inside the handler. From the second signal on the
// handler also marks the close to be abandoned (appexit::requestAbort).
#include <QObject>
#include <functional>

class QSocketNotifier;

class SignalCloser : public QObject {
    Q_OBJECT
public:
    // Installs the handlers for SIGTERM and SIGINT; `onSignal` runs in the event loop, once
    // per signal received. One closer per process: a second install replaces the action.
    static SignalCloser* install(std::function<void(int signal)> onSignal);
    // A signal came in that the event loop has not served yet: a start that sends frame after
    // frame with no event pass between them ends at its next frame (leaving::startGoesOn), and
    // the signal's close is served from the event loop once the run waits for its off frames.
    static bool pending();
    ~SignalCloser() override;

private:
    explicit SignalCloser(std::function<void(int)> onSignal);
    void readPipe();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
