// The cable panel of the fault-location screens on the distance-to-PIM screen: list, selection,
// delete, and what a damaged or missing Cable.dat gives.
#include "DistFixture.h"
#include "faultloc/ui/CablePanel.h"
#include "platform/ui/controls/VbComboBox.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

using CablePanelTest = DistFixture;

namespace {

// The tests work the cable list through the delete button, CWbtnmode(1), and compare Cable.dat,
// the list, the selection and the shared G.Cable_Index afterwards. The answer to the confirmation
// has to be queued before the press, because the question is asked and answered within it. When a
// test rewrites Cable.dat under an open screen, List_Fill() must run before the list follows the
// file. This helper returns the entries as the list holds them, trailing blanks included, since
// those blanks matter for deleting.
QStringList names(const CablePanel* p)
{
    QStringList out;
    for (int i = 0; i < p->Cmb_cable->ListCount(); ++i)
        out << p->Cmb_cable->List(i);
    return out;
}

} // namespace

TEST_F(CablePanelTest, DeletingTheSecondOfThreeRewritesTheFileAndSelectsTheFirst)
{
    frmDist* d = openDist();
    d->cable->Cmb_cable->setListIndex(1);
    box.responder.queue(Answer::Yes);
    press(&d->CWbtnmode(1));
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "Delete Selected Cable?");
    EXPECT_EQ(box.responder.seen[0].style, 4);
    EXPECT_EQ(box.responder.seen[0].title, "Cable Delete");
    // The lines that stay are rewritten unchanged, down to the trailing blank in "RG 58 ".
    EXPECT_EQ(testsupport::readAll(cableFile()), QByteArray("Flex141\t0.85\t0.0721\r\nRG 58 \t0.66\t0.5\r\n"));
    EXPECT_EQ(names(d->cable), QStringList({"Flex141", "RG 58 "}));
    EXPECT_EQ(d->cable->Cmb_cable->ListIndex(), 0);
    EXPECT_EQ(G.Cable_Index, 0);
    // The text box shows the factor as a percentage, while Velocity_Factor keeps the fraction 0.85
    // that distances are worked out with.
    EXPECT_EQ(d->cable->txt_Cable_data(0).Text(), "85%");
    EXPECT_FLOAT_EQ(d->cable->Velocity_Factor, 0.85f);

    // A name stored with trailing blanks is deleted by its list entry.
    d->cable->Cmb_cable->setListIndex(1);
    box.responder.queue(Answer::Yes);
    press(&d->CWbtnmode(1));
    EXPECT_EQ(testsupport::readAll(cableFile()), QByteArray("Flex141\t0.85\t0.0721\r\n"));

    // No: nothing changes.
    testsupport::writeAll(cableFile(), kCables);
    d->cable->List_Fill();
    box.responder.queue(Answer::No);
    press(&d->CWbtnmode(1));
    EXPECT_EQ(testsupport::readAll(cableFile()), QByteArray(kCables));
}

TEST_F(CablePanelTest, TheLastCableIsNeverDeleted)
{
    const QByteArray one("Only\t0.8\t0.1\r\n");
    testsupport::writeAll(cableFile(), one);
    frmDist* d = openDist();
    EXPECT_EQ(names(d->cable), QStringList({"Only"}));
    EXPECT_EQ(d->cable->Cmb_cable->ListIndex(), 0);
    // The refusal comes only after the operator has confirmed, so two dialogs are seen: the
    // question, then the warning.
    box.responder.queue(Answer::Yes);
    press(&d->CWbtnmode(1));
    ASSERT_EQ(box.responder.seen.size(), 2);
    EXPECT_EQ(box.responder.seen[1].text, "At least one data is required.");
    EXPECT_EQ(box.responder.seen[1].style, 48);
    EXPECT_EQ(box.responder.seen[1].title, "Can Not Delete!");
    EXPECT_EQ(testsupport::readAll(cableFile()), one);
    EXPECT_EQ(names(d->cable), QStringList({"Only"}));

    // Two cables named alike but for blanks: deleting one would empty the table.
    const QByteArray twins("A\t0.8\t0.1\r\nA \t0.7\t0.2\r\n");
    testsupport::writeAll(cableFile(), twins);
    d->cable->List_Fill();
    box.responder.queue(Answer::Yes);
    press(&d->CWbtnmode(1));
    EXPECT_EQ(messages().last(), "At least one data is required.");
    EXPECT_EQ(testsupport::readAll(cableFile()), twins);
}

TEST_F(CablePanelTest, ListFillByFileAndSharedSelection)
{
    // An index beyond the list falls back to the first cable, and a blank line takes no entry, so
    // index 1 is B. With only a name on the line the velocity box shows a bare "%" and the
    // attenuation "0"; with no cable at all both boxes stay empty and the selection is -1.
    const struct {
        const char* what;
        QByteArray file;
        bool exists;
        short index;
        QStringList names;
        int selected;
        const char* velocity;
        const char* attenuation;
    } cases[] = {
        {"selection beyond the list", kCables, true, 7, {"Flex141", "LDF4-50A", "RG 58 "}, 0, "85%", "0.0721"},
        {"the shared selection", kCables, true, 2, {"Flex141", "LDF4-50A", "RG 58 "}, 2, "66%", "0.5"},
        {"a blank line keeps the cables after it", "A\t0.66\t1\r\n\r\nB\t0.7\t2\r\n", true, 1, {"A", "B"}, 1, "70%", "2"},
        {"a name only", "Bare\r\n", true, 0, {"Bare"}, 0, "%", "0"},
        {"four fields", "C\t0.77\t0.3\tx\r\n", true, 0, {"C"}, 0, "77%", "0.3"},
        {"empty file", "", true, 0, {}, -1, "", ""},
        {"no file", "", false, 0, {}, -1, "", ""},
    };
    for (const auto& c : cases) {
        // The old screen must be gone before the next case, or openDist() would show it again.
        // Deferred deletions are delivered by hand because no event loop runs between the cases.
        // The file and G.Cable_Index are set before the new screen opens and reads them.
        forms::unload<frmDist>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(cableFile());
        if (c.exists)
            testsupport::writeAll(cableFile(), c.file);
        G.Cable_Index = c.index;
        frmDist* d = openDist();
        EXPECT_EQ(names(d->cable), c.names) << c.what;
        EXPECT_EQ(d->cable->Cmb_cable->ListIndex(), c.selected) << c.what;
        EXPECT_EQ(d->cable->txt_Cable_data(0).Text(), c.velocity) << c.what;
        EXPECT_EQ(d->cable->txt_Cable_data(1).Text(), c.attenuation) << c.what;
        if (c.selected >= 0)
            EXPECT_EQ(G.Cable_Index, c.selected) << c.what;
        else
            EXPECT_EQ(d->cable->Velocity_Factor, 0.0f) << c.what;  // distances of 0
        // Opening the screen without a Cable.dat must not create one.
        EXPECT_EQ(QFile::exists(cableFile()), c.exists) << c.what;
    }
}

TEST_F(CablePanelTest, FailedRewriteWarnsAndKeepsTheFile)
{
    frmDist* d = openDist();
    d->cable->Cmb_cable->setListIndex(1);
    // The program folder takes no new file for an unprivileged user.
    const QString top = QFileInfo(box.programDir()).path();
    // The parent folder needs search permission for others, or the changed user below could not
    // even reach the program folder. Mode 0555 on that folder then still allows reading but no new
    // file.
    chmod(QFile::encodeName(top).constData(), 0755);
    chmod(QFile::encodeName(box.programDir()).constData(), 0555);
    // Root is not bound by permission bits, so under root the press runs with another effective
    // user id. It is switched back before the modes are restored, which the other user would not
    // be allowed to do.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    box.responder.queue(Answer::Yes);
    press(&d->CWbtnmode(1));
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    chmod(QFile::encodeName(box.programDir()).constData(), 0700);
    chmod(QFile::encodeName(top).constData(), 0700);

    ASSERT_EQ(box.responder.seen.size(), 2);
    // Only the beginning is compared, as the text after the path is left open.
    EXPECT_TRUE(box.responder.seen[1].text.startsWith("The cable table could not be saved.\r\n" +
                                                      QDir::toNativeSeparators(cableFile()) + "\r\n"));
    EXPECT_EQ(box.responder.seen[1].style, 48);
    EXPECT_EQ(testsupport::readAll(cableFile()), QByteArray(kCables));
    // A failed save leaves the list and its selection as they were, in step with the file that was
    // kept.
    EXPECT_EQ(names(d->cable), QStringList({"Flex141", "LDF4-50A", "RG 58 "}));
    EXPECT_EQ(d->cable->Cmb_cable->ListIndex(), 1);
}
