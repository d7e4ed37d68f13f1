// The real drive ejector against a stand-in udisksctl on PATH: the two steps with their argument
// lists, a step that fails, no removable medium under the path, and no udisksctl at all.
#include "platform/DriveEjector.h"
#include "platform/RemovableMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test works in a temporary folder of its own that holds the pretended stick, the script and
// the record of its calls. PATH and the volume source belong to the whole process, so TearDown has
// to put both back for the tests that follow.
class DriveEjectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldPath = qgetenv("PATH");
        QDir().mkpath(dir.path() + "/bin");
        QDir().mkpath(stick() + "/Site Info");
        // The lambda keeps `this` and builds the path at each call, so it must not stay installed
        // once the fixture is gone; TearDown replaces it before that.
        media::setVolumeSource([this] { return QList<media::Volume>{{stick(), "/dev/sdz1"}}; });
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        media::setVolumeSource(nullptr);
    }

    QString stick() const { return dir.path() + "/media/STICK"; }
    QString calls() const { return dir.path() + "/calls"; }
    // A udisksctl that notes its arguments and ends with `code` (saying `said` on failure).
    void fakeUdisksctl(int code, const QByteArray& said = QByteArray())
    {
        QFile f(dir.path() + "/bin/udisksctl");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each argument is written with a bar after it and each call ends its line, so `unmount -b
        // /dev/sdz1` is recorded as `unmount|-b|/dev/sdz1|`.
        f.write("#!/bin/sh\nprintf '%s|' \"$@\" >> '" + calls().toUtf8() + "'\necho >> '" +
                calls().toUtf8() + "'\n");
        if (code != 0)
            f.write("echo '" + said + "'\nexit " + QByteArray::number(code) + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH shrinks to this one folder, so an installed udisksctl cannot be picked up. The
        // script names its shell by full path for the same reason.
        qputenv("PATH", (dir.path() + "/bin").toUtf8());
    }
    QStringList called() const
    {
        QFile f(calls());
        // Without a record file the script has not run, which counts as no calls.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QByteArray oldPath;
    UdisksEjector ejector;
};

TEST_F(DriveEjectorTest, UnmountsThenPowersOffTheMediumsDevice)
{
    fakeUdisksctl(0);
    const EjectResult r = ejector.eject(stick() + "/Site Info/PIM_Site_all.log");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(called(), (QStringList{"unmount|-b|/dev/sdz1|", "power-off|-b|/dev/sdz1|"}));
}

TEST_F(DriveEjectorTest, AFailingStepEndsWithWhatItSaid)
{
    fakeUdisksctl(1, "Error unmounting /dev/sdz1: target is busy");
    const EjectResult r = ejector.eject(stick() + "/Site Info/PIM_Site_all.log");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("target is busy")) << r.error.toStdString();
    EXPECT_EQ(called(), QStringList{"unmount|-b|/dev/sdz1|"});
}

TEST_F(DriveEjectorTest, NoRemovableMediumOrNoUdisksctl)
{
    fakeUdisksctl(0);
    EjectResult r = ejector.eject(dir.path() + "/elsewhere/PIM_Site_all.log");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("not on a removable medium")) << r.error.toStdString();
    EXPECT_EQ(called(), QStringList{});

    // This folder is not created, so the search for udisksctl finds nothing although the path
    // below lies on the medium.
    qputenv("PATH", (dir.path() + "/empty").toUtf8());
    r = ejector.eject(stick() + "/x.log");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("udisksctl")) << r.error.toStdString();
}

TEST(RemovableMedia, TheLongestMountFolderAboveAPathHoldsIt)
{
    // B is listed before A, yet A is expected first, so the order of the source does not decide.
    // `/media/pim/A/inner/y.log` lies below two roots and goes to the longer one, `..` is resolved
    // before the comparison, and `AB` does not match `A` because whole folder names count.
    media::setVolumeSource([] {
        return QList<media::Volume>{{"/media/pim/B", "/dev/sdc1"}, {"/media/pim/A", "/dev/sdb1"},
                                    {"/media/pim/A/inner", "/dev/sdd1"}};
    });
    EXPECT_EQ(media::firstMedium()->root, "/media/pim/A");
    EXPECT_EQ(media::mediumOf("/media/pim/A/x/y.log")->device, "/dev/sdb1");
    EXPECT_EQ(media::mediumOf("/media/pim/A/inner/y.log")->device, "/dev/sdd1");
    EXPECT_EQ(media::mediumOf("/media/pim/A/../B/y.log")->device, "/dev/sdc1");
    EXPECT_FALSE(media::mediumOf("/media/pim/AB/y.log"));
    media::setVolumeSource([] { return QList<media::Volume>{}; });
    EXPECT_FALSE(media::firstMedium());
    media::setVolumeSource(nullptr);
}

} // namespace
