#pragma once
// Serial ports without devices, for the ports the program probes: the chosen port numbers open,
// every other number fails its open as a missing device does (error notification, then false).
// Every open and close of every port made here is logged in order.
#include "platform/SerialPortBase.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class FakePorts {
public:
    struct Event {
        int port = 0;       // port number of the open or close
        bool open = false;  // true: an open, false: a close
        bool ok = false;    // the open succeeded; for a close: the port was open
        bool operator==(const Event&) const = default;
    };

    explicit FakePorts(std::set<int> present = {});

    // A new port (the factory of the link's probe port).
    std::unique_ptr<SerialPortBase> make();

    void setPresent(std::set<int> present) { m_present = std::move(present); }
    const std::set<int>& present() const { return m_present; }

    const std::vector<Event>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    // Port numbers opened successfully, in order.
    std::vector<int> opened() const;

    // Runs at every logged event, after it is logged (a test looks at the program's state there).
    std::function<void(const Event&)> onEvent;

private:
    friend class FakePort;
    void record(const Event& e);

    std::set<int> m_present;
    std::vector<Event> m_log;
};
