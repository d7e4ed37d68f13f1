/*
 * Exercises four groups of UI helpers on real Qt widgets: the folder dialog, title-bar flags, key
 * presses given as virtual key codes, and the parameter editor's on-screen keypad. Dialog tests
 * queue the user's answer first, make the call, then inspect the recorded request. Synthetic keys
 * are only queued by the call, so a test must run the event loop before it reads a result. The
 * keypad helpers work on one shared editor, which has to be set before they are called.
 */
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "core/ui/BrowseFolder.h"
#include "core/ui/Keys.h"
#include "core/ui/WindowStyle.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "screens/ui/ParamKeypad.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The folder dialog, window style, synthetic keys and keypad helpers, in a private sandbox.
struct UtilitiesTest : ::testing::Test {
    // The program state is one global object, so each test starts it from default values.
    void SetUp() override { G = {}; }
    testsupport::Sandbox box;
};

// ---- folder dialog ----

TEST_F(UtilitiesTest, BrowseFolderAsksThroughTheDialogGate)
{
    // An empty QVariant means the argument was not given. An empty expectedStart means only that
    // some start folder must be offered.
    struct Case {
        QVariant start, root;
        QString answer, expectedStart, expected;
    };
    const QString c = box.driveC();
    // Drive C stands for a sandbox folder: "C:\Data" is expected as c + "/Data", while a path
    // already in host form stays as it is. The number 5 as root leads to the documents folder,
    // unless a start folder is given too.
    const Case cases[] = {
        {QString("C:\\Data"), {}, c + "/Data", c + "/Data", c + "/Data"},
        {QString(c + "/x"), {}, "", c + "/x", ""},                           // Cancel
        {{}, 5, c + "/picked", box.documentsDir(), c + "/picked"},           // start = root
        {QString("C:\\"), 5, c, c, c},                                        // start wins
        {{}, QString("C:\\Root"), c, c + "/Root", c},
        {{}, {}, QString(c + "/cut") + QChar(0) + "junk", "", c + "/cut"},    // cut at NUL
    };
    for (const Case& k : cases) {
        // The row number comes from pointer subtraction, which needs k to be a reference into the
        // array, not a copy.
        SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
        // Requests pile up over the rows; without this the size check of 1 would fail from the
        // second row on.
        box.responder.seen.clear();
        box.responder.queue(k.answer);
        EXPECT_EQ(Browse_Folder(nullptr, "Select a Folder.", k.start, k.root), k.expected);
        ASSERT_EQ(box.responder.seen.size(), 1);
        const dialogs::Request& r = box.responder.seen.front();
        EXPECT_EQ(r.kind, dialogs::Kind::Folder);
        EXPECT_EQ(r.text, "Select a Folder.");
        if (!k.expectedStart.isEmpty()) {
            EXPECT_EQ(r.startDir, k.expectedStart);
        } else {
            EXPECT_FALSE(r.startDir.isEmpty());
        }
    }
}

// ---- window style ----

struct HideCounter : QObject {
    int hides = 0;
    // Qt hides a visible window when its flags are set, so a Hide event gives away a needless
    // change. Returning false lets the event go on to the frame.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

TEST_F(UtilitiesTest, WindowSetRemovesMaximizeBoxAndSystemMenuOnce)
{
    QMainWindow frame;
    // Shown first, so that the visibility check below proves the frame is shown again after its
    // flags changed.
    frame.show();
    winstyle::window_set(&frame);
    const Qt::WindowFlags f = frame.windowFlags();
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(frame.isVisible());

    // Already without them: the style stays and the frame is not re-created.
    HideCounter counter;
    // Installed after the first call, whose own hide must not be counted.
    frame.installEventFilter(&counter);
    winstyle::window_set(&frame);
    EXPECT_EQ(frame.windowFlags(), f);
    EXPECT_EQ(counter.hides, 0);

    // Any non-zero value switches a box on again.
    winstyle::fActivateControlBox(&frame, -1);
    EXPECT_TRUE(frame.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(frame.windowFlags() & Qt::WindowCloseButtonHint);
    // The two switches are independent: bringing back the system menu and close box leaves the
    // maximize box off.
    EXPECT_FALSE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
    winstyle::fActivateMaximizeBox(&frame, 1);
    EXPECT_TRUE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
    winstyle::window_set(&frame);
    EXPECT_EQ(frame.windowFlags(), f);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(UtilitiesTest, WindowSetOnAPlainFrameLeavesItsStyle)
{
    // This frame has none of the flags that window_set takes away, so nothing may change.
    QWidget frame(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const Qt::WindowFlags before = frame.windowFlags();
    winstyle::window_set(&frame);
    EXPECT_EQ(frame.windowFlags(), before);
}

// ---- synthetic keys ----

struct KeyWindow {
    // Declared before the fields, because their initialisers already use it as parent; it also
    // owns and deletes them.
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    KeyWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        // Only an active window gives its field the keyboard focus, which the synthetic keys
        // depend on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        clk::Do_Events();
    }
};

void stroke(uint8_t vk, bool shift = false)
{
    // Shift encloses the whole stroke. It must come up again: the row after "A" expects a small
    // "z".
    if (shift)
        Key_Down(16);
    Key_Down(vk);
    Key_Up(vk);
    if (shift)
        Key_Up(16);
}

TEST_F(UtilitiesTest, SyntheticKeysTypeIntoTheFocusedField)
{
    KeyWindow w;
    ASSERT_EQ(QApplication::focusWidget(), w.first);
    struct Case {
        uint8_t vk;
        bool shift;
        QString typed;
    };
    // Letter codes are those of the capitals, yet 65 types "a" unless Shift is held; 189 gives "-"
    // or, with Shift, "_".
    const Case cases[] = {
        {65, false, "a"}, {65, true, "A"},  {90, false, "z"},  {48, false, "0"},  {57, false, "9"},
        {189, false, "-"}, {189, true, "_"}, {190, false, "."}, {32, false, " "}, {106, false, "*"},
    };
    for (const Case& k : cases) {
        w.first->clear();
        stroke(k.vk, k.shift);
        EXPECT_TRUE(w.first->text().isEmpty()) << "typed before the events ran";
        clk::Do_Events();
        EXPECT_EQ(w.first->text(), k.typed) << int(k.vk) << (k.shift ? " with Shift" : "");
    }

    // Backspace removes a character; Tab moves the focus, and later keys follow it.
    w.first->setText("ab");
    // All three strokes are queued before any is delivered. Backspace turns "ab" into "a", Tab
    // moves the focus, and 67 must then land in the second field, so the target is chosen on
    // delivery.
    stroke(8);
    stroke(9);
    stroke(67);
    clk::Do_Events();
    EXPECT_EQ(w.first->text(), "a");
    EXPECT_EQ(QApplication::focusWidget(), w.second);
    EXPECT_EQ(w.second->text(), "c");
}

TEST(UtilitiesKeys, ScanCodesOfTheKeypadKeys)
{
    // Scan codes follow key positions, not characters: 49 ("1") is 0x02, but 48 ("0") is 0x0B,
    // since it sits after 9. A key without an entry, such as 255, gives 0.
    const std::pair<uint8_t, unsigned> cases[] = {
        {16, 0x2A}, {65, 0x1E}, {81, 0x10}, {48, 0x0B}, {49, 0x02}, {189, 0x0C},
        {190, 0x34}, {32, 0x39}, {8, 0x0E},  {9, 0x0F},  {106, 0x37}, {255, 0},
    };
    for (const auto& [vk, scan] : cases)
        EXPECT_EQ(keys::scanCode(vk), scan) << int(vk);
}

// ---- parameter editor keypad ----

TEST_F(UtilitiesTest, KeypadLayoutsAndFieldColours)
{
    QWidget editor;
    auto add = [&](const QString& name) {
        auto* w = new QLineEdit(&editor);
        w->setObjectName(name);
        return w;
    };
    QList<QWidget*> digits, letters;
    for (int d = 0; d <= 9; ++d)
        digits << add(QString("Img_%1").arg(d));
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        letters << add(QString("Img_") + QChar(ch));
    QWidget* eng = add("Img_eng");
    QWidget* num = add("Img_num");
    QWidget* dot = add("Img_dot");
    keypad::setEditor(&editor);

    // The editor is never shown, so isVisible() would be false for every key; isHidden() tells
    // only whether the key itself was hidden.
    auto shown = [](QWidget* w) { return !w->isHidden() && w->isEnabled(); };
    auto hidden = [](QWidget* w) { return w->isHidden() && !w->isEnabled(); };
    Keypad_Digits();
    for (QWidget* w : digits)
        EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
    for (QWidget* w : letters)
        EXPECT_TRUE(hidden(w)) << w->objectName().toStdString();
    EXPECT_TRUE(shown(eng));
    EXPECT_TRUE(hidden(num));
    EXPECT_TRUE(shown(dot));
    // Runs on the same widgets, so it must also undo the digit layout.
    Keypad_Letters();
    for (QWidget* w : digits)
        EXPECT_TRUE(hidden(w)) << w->objectName().toStdString();
    for (QWidget* w : letters)
        EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
    EXPECT_TRUE(hidden(eng));
    EXPECT_TRUE(shown(num));
    EXPECT_TRUE(shown(dot));

    // Every listed field turns white; other fields keep their colour.
    const QColor amber(255, 192, 0);
    const QStringList listed = {"txtname", "txt_site_name", "txt_site", "txt_sector(0)", "txt_feed",
                                "txt_user(1)", "txt_info", "CWeditfreq(1)", "CWeditfreq(2)",
                                "CWeditpower(1)", "CWeditpower(2)", "CWeditimfreq",
                                "txt_Cable_data(0)", "txt_Cable_data(1)", "txt_Cable_data(2)",
                                "TxtOff(1)", "TxtOff(2)"};
    QList<QWidget*> fields;
    for (const QString& n : listed)
        fields << add(n);
    // Same base name as a listed field but index 0 instead of 1, so the reset has to respect the
    // index.
    QWidget* other = add(keypad::controlName("txt_user", 0));
    // Starting from amber proves that the white comes from the reset and not from a default.
    for (QWidget* w : fields)
        keypad::setBackColor(w, amber);
    keypad::setBackColor(other, amber);
    Param_Color_Reset();
    for (QWidget* w : fields)
        EXPECT_EQ(keypad::backColor(w), QColor(Qt::white)) << w->objectName().toStdString();
    EXPECT_EQ(keypad::backColor(other), amber);
    // The editor is local to this test, so the keypad must let go of it before it is destroyed.
    keypad::setEditor(nullptr);
}

} // namespace
