#pragma once
// An in-memory serial port with the simulated RF unit on the other end: what the program writes
// goes to the unit, and its replies come in when the program clock reaches their time. Under
// the virtual clock a wait moves that clock, so a 2.5 s time-out costs no test time.
#include "RfUnitSim.h"
#include "platform/SerialPortBase.h"

#include <cstdint>
#include <deque>

class SimPort : public SerialPortBase {
public:
    explicit SimPort(RfUnitSim& unit);

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool writeFrame(const uint8_t* bytes, std::size_t count) override;
    int bytesAvailable() override;
    bool waitForData(int ms) override;
    int read(uint8_t* into, int count) override;
    void discardInput() override;
    QString deviceName() const override { return QStringLiteral("simulated RF unit"); }
    qint64 msUntilData() override;

    // open() fails while this is set (a port that is missing or taken).
    bool failOpen = false;
    // Frames written since the port was made (or clearWrites()).
    int writes() const { return m_writes; }
    void clearWrites() { m_writes = 0; }
    // Puts bytes on the line as if the unit had sent them, `afterMs` from now.
    void inject(const uint8_t* bytes, std::size_t count, int afterMs = 0);
    RfUnitSim& unit() { return m_unit; }

private:
    struct Pending {
        int64_t dueMs;
        uint8_t byte;
    };
    void release();

    RfUnitSim& m_unit;
    bool m_open = false;
    int m_writes = 0;
    std::deque<Pending> m_pending;  // ordered by due time
    std::deque<uint8_t> m_in;       // arrived, not yet read
};
