#pragma once
// The serial-port control over QSerialPort. Port number n opens the device named by key
// "COM<n>" of section [Ports] in PIM.ini in the program folder, else /dev/ttyS<n-1>. A name
// that is not an absolute path to a device under /dev (directly or through a link), or that
// holds a control character, does not open.
// Reads and waits poll the device directly and never run the event loop. A device that goes
// away while open (reads or writes fail) closes the port: every later transfer fails at once
// until the port is opened again. Such a port, and one whose open failed, reports its device
// lost until an open succeeds or the program closes it.
#include "platform/SerialPortBase.h"

#include <memory>

class QSerialPort;

class CWSerial : public SerialPortBase {
public:
    CWSerial();
    ~CWSerial() override;
    CWSerial(const CWSerial&) = delete;
    CWSerial& operator=(const CWSerial&) = delete;

    // The device that port number n stands for.
    static QString deviceForPort(int n);
    // True for a name the port may open: an absolute path without control characters that is,
    // or links to, a file under /dev.
    static bool isDeviceName(const QString& name);

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool writeFrame(const uint8_t* bytes, std::size_t count) override;
    int bytesAvailable() override;
    bool waitForData(int ms) override;
    int read(uint8_t* into, int count) override;
    void discardInput() override;
    QString deviceName() const override;
    bool deviceLost() const override;
    bool notifiesFromEventLoop() const override { return true; }
    // The last error text of the port ("" when none).
    QString errorText() const;

private:
    // Closes the port when its device was lost; true when it was.
    bool closeIfLost();

    std::unique_ptr<QSerialPort> m_port;
    QString m_device;
    bool m_lost = false;
    int m_ownWait = 0;  // inside one of the port's own reads or waits: no notification
};
