// The parameter editor as the cable editor: how a fault-location screen opens it, what Save
// writes (exact bytes) and where it returns, what it refuses, Cancel, and a write that fails.
// The fault-location screens are recorded here; CableRoundTripTest runs the real one.
#include "ReadOnlyFolder.h"
#include "SitesFixture.h"

#include "core/state/Hooks.h"
#include "screens/ui/ParamKeyboard.h"
#include "screens/ui/ParamKeypad.h"
#include "sites/ui/CableEditor.h"

#include <QFile>

namespace {

class CableEditorTest : public SitesFixture {
protected:
    void SetUp() override
    {
        SitesFixture::SetUp();
        // The opener shown becomes the active screen: the editor activates again at its next show.
        hooks().showDistance = [this] {
            ++distShown;
            forms::setActive(nullptr);
        };
        hooks().showVswrMonitor = [this] {
            ++vswrShown;
            forms::setActive(nullptr);
        };
    }

    QString cablePath() const { return box.file("Cable.dat"); }
    void writeCables(const QByteArray& bytes) { testsupport::writeAll(cablePath(), bytes); }
    QByteArray cables() const { return testsupport::readAll(cablePath()); }

    // A fault-location screen's Add: Cable_Edit_From set, then the editor opened.
    void open(short from)
    {
        G.Cable_Edit_From = from;
        CableEditor::of(*par)->openCableEditor();
        settle();
    }
    void type(const QString& name, const QString& velocity, const QString& attenuation)
    {
        par->txt_Cable_data(0).setText(name);
        par->txt_Cable_data(1).setText(velocity);
        par->txt_Cable_data(2).setText(attenuation);
    }
    QStringList typed() const
    {
        return {par->txt_Cable_data(0).Text(), par->txt_Cable_data(1).Text(), par->txt_Cable_data(2).Text()};
    }
    bool faceShown() const { return par->isVisible() && par->Frame_cable(0).isVisible(); }

    int distShown = 0;
    int vswrShown = 0;
};

const QByteArray kThree = "rg 58\t0.7\t1\r\nRG 58\t0.66\t0.5\r\nB\t0.8\t0.2\r\n";

} // namespace

TEST_F(CableEditorTest, OpensAsTheCableEditorWithTheTableOfTheFile)
{
    writeCables(kThree);
    par->txt_Cable_data(0).setText("LMR");
    par->txt_Cable_data(0).setSelStart(3);
    open(1);
    EXPECT_TRUE(faceShown());
    EXPECT_EQ(par->txt_Cable_data(0).SelStart(), 0);
    QWidget* const hidden[] = {&par->Picture1(0), &par->Picture1(1), par->txtname,       &par->CWeditfreq(1),
                               &par->CWeditfreq(2), &par->CWeditpower(1), &par->CWeditpower(2),
                               par->CWeditimfreq,  &par->Picture6(2),    &par->Picture6(3), &par->Picture6(5)};
    for (QWidget* w : hidden)
        EXPECT_FALSE(w->isVisibleTo(par)) << w->objectName().toStdString();
    // The activation read the file: three cables and the spare row.
    EXPECT_EQ(CableEditor::of(*par)->Cable_Last, 2);
    ASSERT_EQ(CableEditor::of(*par)->Cable_Table.size(), 4u);
    EXPECT_EQ(CableEditor::of(*par)->Cable_Table[1].name, "RG 58");
    EXPECT_TRUE(CableEditor::of(*par)->Cable_Table[3].name.isEmpty());

    // Leaving the fault-location screen brings the carrier and switch panels back.
    CableEditor::of(*par)->restorePanelsAfterCable();
    for (int k : {2, 3, 5})
        EXPECT_TRUE(par->Picture6(k).isVisibleTo(par)) << k;
}

// The new cable lands in its sorted place (ordinal: blank, capitals, small letters; equal names
// keep their order), the name keeps its blanks, the velocity is the percentage / 100; Save clears
// the fields and returns to the screen that opened the editor.
TEST_F(CableEditorTest, SaveAddsTheCableSortedAndReturnsToTheOpener)
{
    const struct {
        short from;
        const char* name;
        const char* velocity;
        const char* attenuation;
        QByteArray file;
    } cases[] = {
        {1, "RG 59 ", "85.57", " 0.1",
         "B\t0.8\t0.2\r\nRG 58\t0.66\t0.5\r\nRG 59 \t0.856\t 0.1\r\nrg 58\t0.7\t1\r\n"},
        {2, " Flex", "100", "0.07", " Flex\t1.\t0.07\r\nB\t0.8\t0.2\r\nRG 58\t0.66\t0.5\r\nrg 58\t0.7\t1\r\n"},
        {1, "C\t1", "abc", "-", "B\t0.8\t0.2\r\nC 1\t0.\t-\r\nRG 58\t0.66\t0.5\r\nrg 58\t0.7\t1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << ", name \"" << c.name << "\"");
        writeCables(kThree);
        distShown = vswrShown = 0;
        open(c.from);
        type(c.name, c.velocity, c.attenuation);
        push(*par->CWbtsave);
        EXPECT_EQ(cables(), c.file) << c.name;
        EXPECT_TRUE(messages().empty()) << c.name;
        EXPECT_EQ(typed(), QStringList({"", "", ""}));
        EXPECT_FALSE(par->Frame_cable(0).isVisibleTo(par));
        EXPECT_FALSE(par->isVisible());
        EXPECT_EQ(distShown, c.from == 1 ? 1 : 0);
        EXPECT_EQ(vswrShown, c.from == 2 ? 1 : 0);
        EXPECT_EQ(G.Cable_Edit_From, 0);
    }
}

TEST_F(CableEditorTest, FirstCableIntoAMissingOrEmptyFile)
{
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "file exists" : "no file");
        QFile::remove(cablePath());
        if (exists)
            writeCables("");
        open(1);
        EXPECT_EQ(CableEditor::of(*par)->Cable_Last, -1);
        type("Flex141", "85", "0.0721");
        push(*par->CWbtsave);
        EXPECT_EQ(cables(), QByteArray("Flex141\t0.85\t0.0721\r\n")) << exists;
    }
}

// Refused: a name already stored (blanks at the ends and a typed TAB do not make it new; the
// duplicate test comes first), an empty field (blanks and TABs only count as empty). The file
// stays, the editor stays open with the typed texts.
TEST_F(CableEditorTest, RefusalsKeepTheFileAndTheEditor)
{
    const Shown duplicate{"'Cable Name' already exists.\r\nChange value please.", 0, ""};
    const Shown empty{"Cable name invalid or empty. Check data value.", 48, "Cable Data Save Error"};
    const struct {
        const char* name;
        const char* velocity;
        const char* attenuation;
        Shown message;
    } cases[] = {
        {"  RG 58 ", "66", "0.5", duplicate},
        {"RG\t58", "66", "0.5", duplicate},
        {" RG 58", "", "", duplicate},
        {"", "66", "0.5", empty},
        {"\t", "66", "0.5", empty},
        {"LMR", "  ", "0.5", empty},
        {"LMR", "66", "\t ", empty},
    };
    writeCables(kThree);
    open(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << ", name \"" << c.name << "\"");
        clearMessages();
        type(c.name, c.velocity, c.attenuation);
        push(*par->CWbtsave);
        EXPECT_EQ(messages(), std::vector<Shown>{c.message}) << c.name;
        EXPECT_EQ(cables(), kThree);
        EXPECT_TRUE(faceShown());
        EXPECT_EQ(typed(), QStringList({c.name, c.velocity, c.attenuation}));
        EXPECT_EQ(G.Cable_Edit_From, 1);
    }
    EXPECT_EQ(distShown, 0);
}

TEST_F(CableEditorTest, CancelReturnsAndKeepsTheTypedTexts)
{
    open(2);
    type("LMR400", "85", "0.1");
    push(*par->CWBtCancel);
    EXPECT_FALSE(QFile::exists(cablePath()));
    EXPECT_FALSE(par->isVisible());
    EXPECT_FALSE(par->Frame_cable(0).isVisibleTo(par));
    EXPECT_EQ(vswrShown, 1);
    EXPECT_EQ(G.Cable_Edit_From, 0);

    open(2);
    EXPECT_TRUE(faceShown());
    EXPECT_EQ(typed(), QStringList({"LMR400", "85", "0.1"}));
}

// A Cable.dat that cannot be replaced: the old file stays, a warning names the file and the
// reason, the editor stays open with the typed texts.
TEST_F(CableEditorTest, FailedWriteKeepsTheFileAndTheEditor)
{
    ReadOnlyFolder folder(box.programDir());
    if (!folder.usable())
        GTEST_SKIP() << "no read-only folder can be made here";
    writeCables(kThree);
    ASSERT_TRUE(folder.makeReadOnly());
    open(1);
    type("LMR400", "85", "0.1");
    push(*par->CWbtsave);
    const std::vector<Shown> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("The cable table could not be saved.\r\n" + cablePath() + "\r\n"))
        << shown[0].text.toStdString();
    EXPECT_GT(shown[0].text.size(), QString("The cable table could not be saved.\r\n" + cablePath() + "\r\n").size());
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(shown[0].title, "Cable Data Save Error");
    EXPECT_EQ(cables(), kThree);
    EXPECT_TRUE(faceShown());
    EXPECT_EQ(typed(), QStringList({"LMR400", "85", "0.1"}));
    EXPECT_EQ(G.Cable_Edit_From, 1);
    EXPECT_EQ(distShown, 0);
}

// The on-screen keyboard types into the cable fields: letters for the name, digits for the two
// numbers; the field in use is amber, the others white.
TEST_F(CableEditorTest, OnScreenKeyboardTypesTheCable)
{
    open(1);
    par->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(par));
    auto tapKeys = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            KeyImage* k = par->keyboard->key(name);
            ASSERT_TRUE(k->isVisible()) << name;
            QTest::mousePress(k, Qt::LeftButton);
            QTest::mouseRelease(k, Qt::LeftButton);
            clk::Do_Events();
        }
    };
    QTest::mouseClick(&par->txt_Cable_data(1), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), &par->txt_Cable_data(1));
    EXPECT_EQ(keypad::backColor(&par->txt_Cable_data(1)), QColor(255, 192, 0));
    EXPECT_FALSE(par->keyboard->key("Img_A")->isVisible());
    tapKeys({"Img_6", "Img_6"});
    QTest::mouseClick(&par->txt_Cable_data(0), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), &par->txt_Cable_data(0));
    EXPECT_EQ(keypad::backColor(&par->txt_Cable_data(1)), QColor(255, 255, 255));
    EXPECT_EQ(keypad::backColor(&par->txt_Cable_data(0)), QColor(255, 192, 0));
    EXPECT_FALSE(par->keyboard->key("Img_0")->isVisible());
    tapKeys({"Img_R", "Img_G"});
    QTest::mouseClick(&par->txt_Cable_data(2), Qt::LeftButton);
    tapKeys({"Img_1"});
    EXPECT_EQ(typed(), QStringList({"rg", "66", "1"}));
    push(*par->CWbtsave);
    EXPECT_EQ(cables(), QByteArray("rg\t0.66\t1\r\n"));
}
