#pragma once
// A sandbox for the history subsystem's logic: private program and documents folders, the
// virtual clock at 2024-12-31 23:59:59, a recording dialog responder, the shipped report files
// of the build, and the other subsystems' readings served from the fixture's members.
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "logbook/Readings.h"
#include "logbook/ReportFiles.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{ \"" << l.join("\", \"").toStdString() << "\" }";
}

// The other subsystems' readings, served from these members through the hook registry.
struct LogbookSources {
    void install()
    {
        Hooks& h = hooks();
        h.selectedCarrier = [this] { return carrier; };
        h.selectedSite = [this] { return site; };
        h.fieldReadouts = [this](logbook::FieldReadouts& r) { r = field; };
        h.settingsTexts = [this](logbook::SettingsTexts& t) { t = settings; };
        h.analyzerReadouts = [this](logbook::AnalyzerReadouts& r) { r = analyzer; };
        G.Serial_No = "12345678";
        G.Hw_Version = "V00000175";
        G.Cal_Date = "20240101";
        G.Im_Freq[3] = 1930.5f;
    }
    static QString shippedDir() { return QStringLiteral(PIM_BINARY_DIR "/src/app/report-files"); }

    // Carrier fields: 1 name, 8 code; site fields: 1 site, 2 feed, 3 sector, 4 user, 5 code.
    QStringList carrier = {"", "KT Mobile", "2110", "43", "2140", "43", "", "", "KT", "", ""};
    QStringList site = {"", "Mast", "A", "3", "Kim", "KT_M1", "", "", "", "", ""};
    logbook::FieldReadouts field{"-103.6", "-60.6", "-75.2", "2110.0", "2140.0", "43.0", "OFF"};
    logbook::SettingsTexts settings{"1.2k", "10m", "OFF", "Windows XP SP3", "-153", true, "1.2 KHz"};
    logbook::AnalyzerReadouts analyzer;
};

class LogbookFixture : public ::testing::Test, public LogbookSources {
protected:
    void SetUp() override
    {
        resetProgramState();
        reportfiles::setShippedDir(shippedDir());
        install();
    }
    void TearDown() override
    {
        reportfiles::setShippedDir(QString());
        resetProgramState();
    }

    QStringList messages() const { return box.responder.messageTexts(); }

public:
    testsupport::Sandbox box{true, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))};
};

namespace pdftools {

inline bool available() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

// The page text of a PDF as pdftotext gives it; empty when it cannot read the file.
inline QString text(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo's report, empty when it cannot read the file.
inline QString info(const QString& path, const QString& password = QString())
{
    QStringList args;
    if (!password.isEmpty())
        args << "-upw" << password;
    QProcess p;
    p.start("pdfinfo", args << path);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace pdftools
