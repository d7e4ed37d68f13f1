#pragma once
// Serves the simulated RF unit on a pseudo-terminal: the program opens the slave device as its
// serial port, the server reads command bytes from the master side and writes the unit's
// replies back when they are due. It runs in the caller's loop (serveOnce) or in a thread of
// its own (start / stop).
#include "RfUnitSim.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>

class PtyServer {
public:
    explicit PtyServer(RfUnitSim& unit);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pseudo-terminal in raw mode; false with a reason in *error.
    bool open(std::string* error = nullptr);
    // The slave device the program opens ("/dev/pts/5").
    const std::string& slavePath() const { return m_slavePath; }

    // Waits up to timeoutMs for command bytes or a due reply and handles them.
    void serveOnce(int timeoutMs);
    // An extra descriptor serveOnce also waits on (e.g. stdin); true from serveOnce's last call
    // when it became readable.
    void watch(int fd) { m_watchFd = fd; }
    bool watchedReady() const { return m_watchReady; }

    void start();  // serves in a thread of its own until stop()
    void stop();

private:
    struct Pending {
        int64_t dueUs;
        std::vector<uint8_t> bytes;
    };
    static int64_t nowUs();
    void flushDue();

    RfUnitSim& m_unit;
    int m_master = -1;
    int m_slave = -1;  // kept open so the line stays up while the program reopens it
    int m_wake[2] = {-1, -1};
    int m_watchFd = -1;
    bool m_watchReady = false;
    std::string m_slavePath;
    std::deque<Pending> m_pending;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
