// The standard controls: lists, labels, text boxes, check boxes, option buttons,
// and what every control shares (own Visible/Enabled, twips geometry, colours).
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbColor.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbOptionButton.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QAbstractItemView>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string str(const QString& s) { return s.toStdString(); }

void fillOrders(VbComboBox& c)
{
    c.Clear();
    c.AddItem("ALL");
    c.AddItem("IM  3");
    c.AddItem("IM  5");
}

// The orders with the first selected; Click and Change write to `log`.
void logChoices(VbComboBox& list, QStringList& log)
{
    fillOrders(list);
    list.setListIndex(0);
    list.onClick = [&list, &log] { log << QString("click %1").arg(list.ListIndex()); };
    list.onChange = [&log] { log << "change"; };
}

} // namespace

TEST(ControlsList, FillingSelectsNothingAndSettingTheIndexRunsClickOnce)
{
    VbComboBox list;
    int clicks = 0, changes = 0;
    list.onClick = [&] { ++clicks; };
    list.onChange = [&] { ++changes; };
    fillOrders(list);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(str(list.Text()), "");
    EXPECT_EQ(clicks, 0);

    EXPECT_TRUE(list.setListIndex(1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(str(list.Text()), "IM  3");
    EXPECT_TRUE(list.setListIndex(1));  // already selected: no event
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 0);  // Change is the operator's choice only

    // An entry added before the selection keeps the same entry selected, silently.
    list.AddItem("first", 0);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(str(list.Text()), "IM  3");
    list.RemoveItem(2);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_FALSE(list.setListIndex(7));
    EXPECT_FALSE(list.setListIndex(-2));
    EXPECT_EQ(list.ListIndex(), -1);
    list.Clear();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 1);
}

TEST(ControlsList, SelectionInsideClickNestsAndStopsWhenUnchanged)
{
    // The IM-order list's pattern: a Click that finds a pending rebuild selects entry 0.
    VbComboBox list;
    fillOrders(list);
    list.setListIndex(0);
    bool pending = true;
    QStringList log;
    list.onClick = [&] {
        log << QString("click %1").arg(list.ListIndex());
        if (pending) {
            list.setListIndex(0);
            pending = false;
        }
    };
    list.setListIndex(2);
    EXPECT_EQ(log, QStringList({"click 2", "click 0"}));
    EXPECT_EQ(list.ListIndex(), 0);
}

TEST(ControlsList, OperatorChoiceRunsClickThenChangeAndKeyPressCanDropKeys)
{
    VbComboBox list;
    QStringList log;
    logChoices(list, log);
    list.onKeyPress = [&](int& k) { k = 0; };
    list.show();
    QTest::keyClick(&list, Qt::Key_Down);  // arrows still move the selection
    QTest::keyClick(&list, Qt::Key_I);     // typed characters never reach the list
    EXPECT_EQ(log, QStringList({"click 1", "change"}));
    EXPECT_EQ(list.ListIndex(), 1);
}

// The list's own view is made when the list first opens: a touch opens it with rows a finger
// can hit, and the entry chosen there is taken as an operator's choice.
TEST(ControlsList, ATouchOpensTheListWithTouchRowsAndTheEntryChosenIsTaken)
{
    VbComboBox list;
    QStringList log;
    logChoices(list, log);
    list.resize(200, 40);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(100, 20));
    QAbstractItemView* rows = list.view();
    ASSERT_TRUE(rows->isVisible());
    for (int i = 0; i < list.ListCount(); ++i)
        EXPECT_GE(rows->visualRect(rows->model()->index(i, 0)).height(), controlstyle::kTouchRowPx) << i;
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_FALSE(rows->isVisible());
    EXPECT_EQ(log, QStringList({"click 2", "change"}));
    EXPECT_EQ(str(list.Text()), "IM  5");
    // Opened again, the list keeps its rows.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(list.view(), rows);
    EXPECT_TRUE(rows->isVisible());
    list.hidePopup();
}

TEST(ControlsLabel, ChangeRunsAtEveryWriteAndCaptionIsPlainText)
{
    VbLabel lbl;
    int changes = 0;
    lbl.onChange = [&] { ++changes; };
    lbl.setCaption("-198.0");
    lbl.setCaption("-198.0");
    EXPECT_EQ(changes, 2);
    lbl.setCaption("<Information>");
    EXPECT_EQ(lbl.textFormat(), Qt::PlainText);
    EXPECT_EQ(str(lbl.Caption()), "<Information>");

    int clicks = 0;
    lbl.onClick = [&] { ++clicks; };
    lbl.resize(100, 40);
    lbl.show();
    QTest::mouseClick(&lbl, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}

namespace {

// Pixels that are not the background, and where they lie.
struct Ink {
    int count = 0;
    QRect box;
};

Ink inkOf(const QImage& img, QRgb background)
{
    Ink ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background) {
                ++ink.count;
                ink.box |= QRect(x, y, 1, 1);
            }
    return ink;
}

} // namespace

// A read-out in a very large font (drawn from pictures of its characters, as Qt would draw it
// from their outlines at every paint) looks as a plain label draws it: the same place and
// shape, and a new caption shows at once.
TEST(ControlsLabel, AReadOutInAVeryLargeFontLooksAsAPlainLabelDrawsIt)
{
    QFont big = controlstyle::controlFont(110, true);
    const QColor fore(48, 48, 150), back(220, 236, 238);
    struct Case {
        Qt::Alignment align;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {{Qt::AlignRight | Qt::AlignVCenter, "-109.3", true},
                          {Qt::AlignLeft | Qt::AlignTop, "_ _ _._ ", true},
                          {Qt::AlignHCenter | Qt::AlignBottom, "-88.8", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VbLabel read(c.text);
        QLabel plain(c.text);
        for (QLabel* l : {static_cast<QLabel*>(&read), &plain}) {
            l->setWordWrap(true);
            l->setFont(big);
            l->setAlignment(c.align);
            l->resize(700, 220);
            l->setEnabled(c.enabled);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, fore);
            pal.setColor(QPalette::Window, back);
            l->setPalette(pal);
            l->setAutoFillBackground(true);
        }
        ASSERT_TRUE(LargeText::suits(read.font(), read.text(), read.width()));
        const QImage mine = read.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage theirs = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb bg = theirs.pixel(0, 0);
        const Ink a = inkOf(mine, bg), b = inkOf(theirs, bg);
        ASSERT_GT(b.count, 2000) << c.text;
        EXPECT_LE(std::abs(a.count - b.count), b.count / 50) << c.text;
        for (const auto& [x, y] : {std::pair{a.box.left(), b.box.left()}, {a.box.right(), b.box.right()},
                                   {a.box.top(), b.box.top()}, {a.box.bottom(), b.box.bottom()}})
            EXPECT_LE(std::abs(x - y), 1) << c.text;
        int apart = 0;  // pixels that differ by more than the edges' shading
        for (int y = 0; y < mine.height(); ++y)
            for (int x = 0; x < mine.width(); ++x)
                if (std::abs(qGray(mine.pixel(x, y)) - qGray(theirs.pixel(x, y))) > 64)
                    ++apart;
        EXPECT_LE(apart, b.count / 25) << c.text;
    }
    // A new caption is drawn, not an old picture.
    VbLabel read("-100.0");
    read.setFont(big);
    read.resize(700, 220);
    const QImage before = read.grab().toImage();
    read.setCaption("-111.1");
    EXPECT_NE(read.grab().toImage(), before);
}

TEST(ControlsTextBox, ChangeOnlyWhenTheTextChangesAndKeyPressFilters)
{
    VbTextBox box;
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.setText("1.2k");
    box.setText("1.2k");
    EXPECT_EQ(changes, 1);
    box.setText("");
    box.onKeyPress = [](int& k) {
        if (k == '.')
            k = 0;
        else if (k >= 'a' && k <= 'z')
            k -= 32;  // a handler may type another character instead
    };
    box.show();
    QTest::keyClicks(&box, "a1.5");
    EXPECT_EQ(str(box.Text()), "A15");
    EXPECT_EQ(changes, 5);  // the clear, then one per typed character that arrived
    box.setLocked(true);
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(str(box.Text()), "A15");
    box.setSelStart(0);
    EXPECT_EQ(box.SelStart(), 0);
}

TEST(ControlsCheckBox, ClickRunsOnEveryValueChangeByCodeOrTouch)
{
    VbCheckBox chk;
    chk.setCaption("P2=P1");
    std::vector<int> seen;
    chk.onClick = [&] { seen.push_back(chk.Value()); };
    chk.setValue(1);
    chk.setValue(1);
    chk.setValue(2);
    chk.resize(150, 40);
    chk.show();
    QTest::mouseClick(&chk, Qt::LeftButton, {}, QPoint(12, 20));  // a touch on grey checks it
    QTest::mouseClick(&chk, Qt::LeftButton, {}, QPoint(12, 20));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
    chk.setChecked(true);  // the Qt side stays in step with Value
    EXPECT_EQ(chk.Value(), 1);
    EXPECT_EQ(seen.back(), 1);
}

TEST(ControlsOptionButton, ChoosingOneClearsItsSiblingsAndOnlyTheChosenClicks)
{
    VbFrame frame("Sweep TX Band [MHz]");
    auto* a = new VbOptionButton("1930-1995", &frame);
    auto* b = new VbOptionButton("2110-2155", &frame);
    auto* c = new VbOptionButton("1930-2155", &frame);
    QStringList log;
    for (auto* o : {a, b, c})
        o->onClick = [&log, o] { log << o->Caption(); };
    c->setValue(true);
    b->setValue(true);
    b->setValue(true);
    EXPECT_EQ(log, QStringList({"1930-2155", "2110-2155"}));
    EXPECT_FALSE(c->Value());
    EXPECT_FALSE(c->isChecked());
    b->setValue(false);  // allowed from code, raises nothing
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(log.size(), 2);

    frame.resize(300, 200);
    a->setGeometry(10, 30, 200, 40);
    frame.show();
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(12, 20));
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(12, 20));  // already chosen: nothing
    EXPECT_EQ(str(log.last()), "1930-1995");
    EXPECT_EQ(log.size(), 3);
    EXPECT_TRUE(a->Value());
}

TEST(ControlsCommon, OwnVisibleAndEnabledAndTwipsThatReadBackAsSet)
{
    QWidget form;  // never shown, as a form loaded hidden
    auto* g = new CWButton(&form);
    EXPECT_TRUE(g->Visible());
    g->setVisible(false);
    EXPECT_FALSE(g->Visible());
    g->setVisible(true);
    EXPECT_TRUE(g->Visible());
    form.setEnabled(false);
    EXPECT_TRUE(g->Enabled());
    g->setEnabled(false);
    EXPECT_FALSE(g->Enabled());

    g->Move(2760, 2160, 9255, 2766);
    EXPECT_EQ(g->Height(), 2766);
    EXPECT_EQ(g->Width(), 9255);
    EXPECT_EQ(g->height(), 184);
    g->setHeight(5535);
    EXPECT_EQ(g->Height(), 5535);
    EXPECT_EQ(g->Top(), 2160);
    g->resize(100, 100);  // moved by other means: read from the pixels
    EXPECT_EQ(g->Height(), 1500);
}

TEST(ControlsCommon, ColoursWrittenBlueGreenRed)
{
    EXPECT_EQ(vbcolor::fromVb(0x0000C0FF), QColor(255, 192, 0));
    EXPECT_EQ(vbcolor::fromVb(0x00EFEDDA), QColor(0xDA, 0xED, 0xEF));
    EXPECT_EQ(vbcolor::toVb(QColor(255, 192, 0)), 0x0000C0FFu);
    EXPECT_TRUE(vbcolor::fromVb(0x80000012).isValid());

    VbLabel lbl;
    lbl.setForeColor(QColor(255, 0, 0));
    lbl.setBackColor(QColor(192, 192, 192));
    EXPECT_EQ(lbl.ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(lbl.BackColor(), QColor(192, 192, 192));
}
