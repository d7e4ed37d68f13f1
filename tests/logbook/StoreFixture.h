#pragma once
// A carrier/site database and its history store for the copy and delete pages: a private program
// folder with CARSEL.INI, record files and file.info lists written by hand, the selection made
// by code, drive E mapped to a folder of the sandbox through PIM.ini [Drives], no removable
// medium mounted unless a test mounts one, and a fake drive ejector.
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "logbook/FakeEjector.h"
#include "logbook/LogbookFixture.h"
#include "platform/RemovableMedia.h"
#include "sites/CarSiteDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

// Carriers (sorted by name): KT Mobile (K1: sites Mast K1_M1, Roof K1_R2), S10 Net (S10: site
// Tower S10_T1), SK Tel (S1: sites Alpha S1_A1, Bravo S1_B2). Carrier code S1 begins S10.
inline const QByteArray kStoreDb =
    "car\tKT Mobile\t 2110\t 43\t 2140\t 43\t 2080\tTrue\tK1\t0\r\n"
    "site\tMast\tA\t3\tKim\tK1_M1\t\t\t\t\r\n"
    "site\tRoof\tB\t1\tLee\tK1_R2\t\t\t\t\r\n"
    "car\tSK Tel\t 2112.5\t 40\t 2167.5\t0\t 2057.5\tFalse\tS1\t0\r\n"
    "site\tAlpha\tF1\tN\tPark\tS1_A1\t\t\t\t\r\n"
    "site\tBravo\tF2\tE\tPark\tS1_B2\t\t\t\t\r\n"
    "car\tS10 Net\t 2120\t 43\t 2160\t 43\t 2080\tTrue\tS10\t0\r\n"
    "site\tTower\tT\tW\tCho\tS10_T1\t\t\t\t\r\n";

struct StoreSetup {
    explicit StoreSetup(testsupport::Sandbox& box) : box(box)
    {
        media::setVolumeSource([this] { return mounted; });
        QDir().mkpath(usb());
        testsupport::writeAll(box.file("PIM.ini"), "[Drives]\r\nE=" + usb().toUtf8() + "\r\n");
    }
    ~StoreSetup() { media::setVolumeSource(nullptr); }

    // The folder drive E stands for, and the default export file on it.
    QString usb() const { return QFileInfo(box.programDir()).path() + "/usb"; }
    QString exportFile() const { return usb() + "/Site Info/PIM_Site_all.log"; }

    // CARSEL.INI written and loaded as the list screen loads it.
    void database(const QByteArray& bytes = kStoreDb)
    {
        testsupport::writeAll(cardb::filePath(), bytes);
        ASSERT_TRUE(Load_Car_Site());
        Sort_Car_List();
        Sort_Site_List();
    }
    // The carrier of a code selected, its sites filtered, and the site of a code selected (none
    // for an empty code).
    static void select(const QString& carrierCode, const QString& siteCode = QString())
    {
        G.Car_Index = 0;
        G.Site_Index = 0;
        for (int r = 0; r < G.Car_Count; ++r)
            if (G.Car_List[r][cardb::kCarCode] == carrierCode)
                G.Car_Index = cardb::indexOfRow(r);
        Filter_Site_List();
        for (int r = 0; r < G.Car_Site_Count; ++r)
            if (G.Car_Site_List[r][cardb::kSiteCode] == siteCode)
                G.Site_Index = cardb::indexOfRow(r);
    }

    QString siteDir(const QString& car, const QString& site) const
    {
        return box.file("history/" + car + "/" + site);
    }
    // A record file with its lines, its name added to file.info.
    void record(const QString& car, const QString& site, const QString& name,
                const QByteArray& lines = QByteArray())
    {
        const QString dir = siteDir(car, site);
        QDir().mkpath(dir);
        testsupport::writeAll(dir + "/" + name, lines.isEmpty() ? (name.toLatin1() + "\r\n") : lines);
        QFile f(dir + "/file.info");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(name.toLatin1() + "\r\n");
    }
    // file.info of a site written as given (lines joined by CR LF, each ended by one).
    void info(const QString& car, const QString& site, const QStringList& lines)
    {
        QDir().mkpath(siteDir(car, site));
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += l.toLatin1() + "\r\n";
        testsupport::writeAll(siteDir(car, site) + "/file.info", bytes);
    }
    QStringList info(const QString& car, const QString& site) const
    {
        const QByteArray bytes = testsupport::readAll(siteDir(car, site) + "/file.info");
        QStringList lines = QString::fromLatin1(bytes).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    bool exists(const QString& car, const QString& site, const QString& name) const
    {
        return QFileInfo::exists(siteDir(car, site) + "/" + name);
    }
    QByteArray exported() const { return testsupport::readAll(exportFile()); }

    testsupport::Sandbox& box;
    QList<media::Volume> mounted;  // the removable media "mounted" (none at start)
    FakeEjector ejector;
};
