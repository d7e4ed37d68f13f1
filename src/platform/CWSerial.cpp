#include "platform/CWSerial.h"

#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {
// How long a frame may take to leave the port before the write counts as failed.
constexpr int kWriteTimeoutMs = 500;
} // namespace

CWSerial::CWSerial() : m_port(std::make_unique<QSerialPort>())
{
    // Bytes taken in by one of the port's own reads or waits belong to its caller: the
    // notification comes only from the event loop.
    QObject::connect(m_port.get(), &QSerialPort::readyRead, [this] {
        if (m_ownWait == 0 && onDataReceived)
            onDataReceived();
    });
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError ||
            e == QSerialPort::WriteError) {
            // The device went away or fails every transfer (an adapter pulled out, a hung-up
            // pty). The port library would retry its buffered bytes from the event loop for
            // ever: the port closes, from the event loop, since this runs inside the library.
            m_lost = true;
            QTimer::singleShot(0, m_port.get(), [this] { closeIfLost(); });
        }
        if (e != QSerialPort::NoError && onError)
            onError(m_port->errorString());
    });
}

bool CWSerial::closeIfLost()
{
    if (!m_lost)
        return false;
    if (m_port->isOpen()) {
        m_port->clear(QSerialPort::AllDirections);
        m_port->close();
    }
    return true;
}

CWSerial::~CWSerial()
{
    onDataReceived = nullptr;
    onError = nullptr;
    if (m_port->isOpen())
        m_port->close();
}

QString CWSerial::deviceForPort(int n)
{
    const QString named = ini::readValue(paths::inProgramDir("PIM.ini"), "Ports",
                                         QString("COM%1").arg(n)).trimmed();
    if (!named.isEmpty())
        return named;
    return QString("/dev/ttyS%1").arg(n - 1);
}

bool CWSerial::isDeviceName(const QString& name)
{
    if (!name.startsWith('/'))
        return false;
    for (const QChar ch : name)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
    // A link to a device (rfunit-sim --link) names the device it points to.
    const QString target = QFileInfo(name).canonicalFilePath();
    return target.startsWith(QLatin1String("/dev/"));
}

bool CWSerial::open()
{
    if (m_port->isOpen())
        m_port->close();
    // Until the open has succeeded the port has no device; a failed open leaves it so.
    m_lost = true;
    m_device = deviceForPort(commPort);
    // A name that is no device is refused before the port library sees it.
    if (!isDeviceName(m_device)) {
        if (onError)
            onError(QStringLiteral("Not a device: ") + m_device);
        return false;
    }
    m_port->setPortName(m_device);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    const bool ok = m_port->setBaudRate(baudRate)
        && m_port->setDataBits(static_cast<QSerialPort::DataBits>(dataBits))
        && m_port->setParity(QSerialPort::NoParity)
        && m_port->setStopBits(QSerialPort::OneStop)
        && m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        m_port->close();
        return false;
    }
    m_port->clear(QSerialPort::AllDirections);
    m_lost = false;
    return true;
}

void CWSerial::close()
{
    m_lost = false;
    if (m_port->isOpen())
        m_port->close();
}

bool CWSerial::deviceLost() const { return m_lost; }

bool CWSerial::isOpen() const { return m_port->isOpen() && !m_lost; }

bool CWSerial::writeFrame(const uint8_t* bytes, std::size_t count)
{
    if (closeIfLost() || !m_port->isOpen())
        return false;
    // Straight to the device, within the write time-out: the port library's own write buffer
    // would wake the event loop to send it, once per frame.
    const int fd = static_cast<int>(m_port->handle());
    QElapsedTimer t;
    t.start();
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The device went away or fails every transfer (an adapter pulled out, a hung-up
            // pty): the port closes.
            const QString text = QString::fromLocal8Bit(std::strerror(errno));
            m_lost = true;
            closeIfLost();
            if (onError)
                onError(text);
            return false;
        }
        const int left = kWriteTimeoutMs - static_cast<int>(t.elapsed());
        if (left <= 0)
            break;
        pollfd out{fd, POLLOUT, 0};
        ::poll(&out, 1, left);
    }
    // A frame that did not leave in time is dropped.
    return done == count;
}

int CWSerial::bytesAvailable()
{
    if (closeIfLost() || !m_port->isOpen())
        return 0;
    if (m_port->bytesAvailable() == 0) {
        ++m_ownWait;
        m_port->waitForReadyRead(0);  // takes in what the device holds, without blocking
        --m_ownWait;
    }
    if (closeIfLost())
        return 0;
    return static_cast<int>(m_port->bytesAvailable());
}

bool CWSerial::waitForData(int ms)
{
    // A lost device ends the wait at once: nothing can come.
    if (closeIfLost())
        return false;
    if (!m_port->isOpen()) {
        clk::sleepNoEvents(ms);
        return false;
    }
    if (m_port->bytesAvailable() > 0)
        return true;
    QElapsedTimer t;
    t.start();
    ++m_ownWait;
    const bool got = m_port->waitForReadyRead(ms) || m_port->bytesAvailable() > 0;
    --m_ownWait;
    if (closeIfLost())
        return false;
    // Under the virtual clock the waited time still has to count.
    if (clk::isVirtual())
        clk::sleepNoEvents(got ? t.elapsed() : ms);
    return got;
}

int CWSerial::read(uint8_t* into, int count)
{
    if (closeIfLost() || !m_port->isOpen() || count <= 0)
        return 0;
    if (m_port->bytesAvailable() < count) {
        ++m_ownWait;
        m_port->waitForReadyRead(0);
        --m_ownWait;
    }
    const auto n = m_port->read(reinterpret_cast<char*>(into), count);
    return n < 0 ? 0 : static_cast<int>(n);
}

void CWSerial::discardInput()
{
    if (!m_port->isOpen())
        return;
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
}

QString CWSerial::deviceName() const { return m_device.isEmpty() ? deviceForPort(commPort) : m_device; }

QString CWSerial::errorText() const
{
    return m_port->error() == QSerialPort::NoError ? QString() : m_port->errorString();
}
