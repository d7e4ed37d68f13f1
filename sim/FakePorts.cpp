/*
 * Imitates serial ports with no device behind them: a port looks its number up in the owner's set
 * at the moment it opens, so changing the set affects later opens but not a port already open. The
 * port holds a plain reference to its owner, which must therefore outlive it.
 */
#include "FakePorts.h"

// One port of FakePorts: opens when its number is present; sends and receives nothing.
class FakePort : public SerialPortBase {
public:
    explicit FakePort(FakePorts& owner) : m_owner(owner) {}

    bool open() override
    {
        // Opening an open port logs its close first, then the new attempt.
        if (m_open)
            close();
        const bool ok = m_owner.m_present.count(commPort) > 0;
        if (!ok && onError)
            onError(QStringLiteral("COM%1: no such device").arg(commPort));
        m_open = ok;
        m_owner.record({commPort, true, ok});
        return ok;
    }
    void close() override
    {
        // A close while already shut is logged too, with ok false.
        const bool was = m_open;
        m_open = false;
        m_owner.record({commPort, false, was});
    }
    bool isOpen() const override { return m_open; }
    bool writeFrame(const uint8_t*, std::size_t) override { return m_open; }
    int bytesAvailable() override { return 0; }
    bool waitForData(int) override { return false; }
    int read(uint8_t*, int) override { return 0; }
    void discardInput() override {}
    QString deviceName() const override { return QStringLiteral("fake COM%1").arg(commPort); }

private:
    FakePorts& m_owner;
    bool m_open = false;
};

FakePorts::FakePorts(std::set<int> present) : m_present(std::move(present)) {}

std::unique_ptr<SerialPortBase> FakePorts::make() { return std::make_unique<FakePort>(*this); }

std::vector<int> FakePorts::opened() const
{
    std::vector<int> out;
    // Closes and failed opens are left out; a port opened twice appears twice.
    for (const Event& e : m_log)
        if (e.open && e.ok)
            out.push_back(e.port);
    return out;
}

void FakePorts::record(const Event& e)
{
    m_log.push_back(e);
    if (onEvent)
        onEvent(e);
}
