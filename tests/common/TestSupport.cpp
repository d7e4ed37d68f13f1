#include "common/TestSupport.h"

#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>

namespace testsupport {

void Responder::install()
{
    dialogs::clearLog();
    dialogs::setResponder([this](const dialogs::Request& r) {
        seen.append(r);
        if (during)
            during(r);
        if (!answers.empty()) {
            QString a = answers.front();
            answers.pop_front();
            return a;
        }
        return r.kind == dialogs::Kind::Message ? defaultMessageAnswer : QString();
    });
}

QStringList Responder::messageTexts() const
{
    QStringList out;
    for (const auto& r : seen)
        if (r.kind == dialogs::Kind::Message)
            out << r.text;
    return out;
}

Sandbox::Sandbox(bool virtualClock, const QDateTime& start)
    : m_dir(std::make_unique<QTemporaryDir>())
{
    QDir d(m_dir->path());
    d.mkpath("program");
    d.mkpath("documents");
    d.mkpath("driveC");
    paths::setProgramDir(programDir());
    paths::setDocumentsDir(documentsDir());
    paths::setDriveC(driveC());
    if (virtualClock)
        clk::setVirtual(start);
    else
        clk::setReal();
    responder.install();
}

Sandbox::~Sandbox()
{
    dialogs::clearResponder();
    clk::setReal();
}

QString Sandbox::programDir() const { return m_dir->path() + "/program"; }
QString Sandbox::documentsDir() const { return m_dir->path() + "/documents"; }
QString Sandbox::driveC() const { return m_dir->path() + "/driveC"; }
QString Sandbox::file(const QString& relative) const { return programDir() + "/" + relative; }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

WakeCounter::WakeCounter()
    : m_connection(QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                    [this] { ++wakes; }))
{
}

WakeCounter::~WakeCounter() { QObject::disconnect(m_connection); }

} // namespace testsupport
