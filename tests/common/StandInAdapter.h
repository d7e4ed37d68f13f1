#pragma once
// A serial adapter between the program and the simulated unit that a test pulls out and puts
// back, as a USB adapter is: pulled, the port closes as the instrument port does on a lost
// device (every frame then fails at once, nothing reaches the unit, the unit goes on as it was);
// put back under the same name, the port stays closed until the program opens it again. A test
// may have something happen just as the program reads what the unit sent (in the middle of one
// of a run's steps), or look at the screens just as a frame reaches the unit.
#include "SimPort.h"

#include <functional>

class StandInAdapter : public SimPort {
public:
    using SimPort::SimPort;

    void pull()
    {
        m_out = true;
        m_lost = true;
        SimPort::close();
    }
    void putBack() { m_out = false; }
    bool out() const { return m_out; }

    bool open() override
    {
        m_lost = m_out || !SimPort::open();
        return !m_lost;
    }
    void close() override
    {
        m_lost = false;
        SimPort::close();
    }
    bool deviceLost() const override { return m_lost; }
    int read(uint8_t* into, int count) override
    {
        if (onRead)
            onRead();
        return SimPort::read(into, count);
    }

    bool writeFrame(const uint8_t* bytes, std::size_t count) override
    {
        const bool sent = SimPort::writeFrame(bytes, count);
        if (sent && onWrite)
            onWrite(bytes, count);
        return sent;
    }

    // Called as the program reads from the port.
    std::function<void()> onRead;
    // Called with each frame the unit has taken, as the program writes it.
    std::function<void(const uint8_t* frame, std::size_t count)> onWrite;

private:
    bool m_out = false;   // the adapter is out
    bool m_lost = false;  // the port closed because its device is not there
};
