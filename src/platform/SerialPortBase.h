#pragma once
// What the program needs of a serial port: the instrument port `CWSerial` over a real device,
// or an in-memory port with the simulated RF unit behind it. Nothing here processes window
// events: waits block, so a reply wait can stay outside the event loop.
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <functional>

class SerialPortBase {
public:
    virtual ~SerialPortBase() = default;

    // Line settings, applied by open().
    int baudRate = 115200;
    int commPort = 1;  // port number n: device "COM<n>" of the program's INI file, else ttyS<n-1>
    int dataBits = 8;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Writes one whole frame; false when the port is closed or the write failed.
    virtual bool writeFrame(const uint8_t* bytes, std::size_t count) = 0;
    // Bytes waiting to be read (the port's input count).
    virtual int bytesAvailable() = 0;
    // Blocks for at most ms milliseconds, without processing events, until a byte waits; moves
    // the program clock on by the time waited. True when a byte waits.
    virtual bool waitForData(int ms) = 0;
    // Takes up to count waiting bytes; returns how many were taken.
    virtual int read(uint8_t* into, int count) = 0;
    // Drops every byte waiting in the input buffer.
    virtual void discardInput() = 0;
    // The device the port opens or opened (for messages and logs).
    virtual QString deviceName() const = 0;
    // True while the port is closed because its device is not there: it went away while the
    // port was open, or the last open failed. An open that succeeds, and close(), end it.
    virtual bool deviceLost() const { return false; }
    // The milliseconds until the next bytes come in, for a port that knows it (a simulated line
    // whose replies are due at set times); -1 when it cannot tell. An awaited reply wait sleeps
    // that long instead of looking again and again.
    virtual qint64 msUntilData() { return -1; }
    // True for a port that raises its data-received notification only from the event loop (at
    // the top of an event pass), never inside one of its own calls.
    virtual bool notifiesFromEventLoop() const { return false; }

    // Data-received notification: raised when new bytes have come in.
    std::function<void()> onDataReceived;
    // Error notification: raised with the port's error text.
    std::function<void(const QString&)> onError;
};
