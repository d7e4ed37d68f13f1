// The equipment manager's controls: the settings page, the self-test page, the buttons below
// them, and the captions the load sets.
#include "sites/ui/frmEQPmanager.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "platform/SerialPortBase.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QPointer>

namespace {

// Positions are laid out in pixels of the 1024 x 600 screen and kept in twips.
constexpr int tw(int px) { return px * 15; }

QFont rowFont() { return controlstyle::controlFont(18, true); }
QFont rangeFont() { return controlstyle::controlFont(15, true); }  // Arial 15.75 bold

// One self-test item: caption label, result label and, for levels and temperatures, unit label.
struct TestItem {
    int caption;       // Label1 element
    int result;        // lblrequest element
    int bullet;        // CWButton2 element
    const char* title;
    const char* unit;  // nullptr: no unit label
};

// Rows 1 to 8 of the self-test page, left item then right item. Row 9 is the fan row.
constexpr TestItem kRows[8][2] = {
    {{1, 0, 0, "HPA1 Output", "[dBm]"}, {4, 1, 1, "HPA2 Output", "[dBm]"}},
    {{5, 2, 2, "HPA1 ON/OFF", nullptr}, {7, 3, 3, "HPA2 ON/OFF", nullptr}},
    {{8, 4, 4, "HPA1 Temperature", "[deg.]"}, {9, 5, 5, "HPA2 Temperature", "[deg.]"}},
    {{10, 6, 6, "HPA1 Over Power", nullptr}, {11, 7, 7, "HPA2 Over Power", nullptr}},
    {{12, 8, 8, "HPA1 Temp. Status", nullptr}, {13, 9, 9, "HPA2 Temp. Status", nullptr}},
    {{16, 12, 10, "Synthesizer1 Lock", nullptr}, {17, 13, 11, "Synthesizer2 Lock", nullptr}},
    {{18, 14, 12, "Local OSC1 Lock", nullptr}, {22, 10, 22, "Local OSC2 Lock", nullptr}},
    {{20, 15, 13, "HPA1 Reverse", nullptr}, {19, 16, 14, "HPA2 Reverse", nullptr}},
};
constexpr int kFanCaption = 14;
constexpr int kFanBullet = 19;
constexpr int kSecondLoCaption = 22;

// Settings rows: caption label, its text, bullet.
struct SettingRow {
    int caption;
    const char* title;
    int bullet;
};
constexpr SettingRow kSettingRows[] = {
    {3, "Filter Bandwidth", 18}, {15, "IM Level Sound", 20}, {21, "Time Axis Value", 21},
    {24, "PIM Unit Select", 24}, {23, "Aging Time ", 23},
};

// Both pages are kPagePx high from 8 px below the form's top; the button row lies below them.
// SET (inside the settings page) and SELFTEST share one place in that row, CLOSE is right of it.
constexpr int kPagePx = 430;
constexpr int kButtonGapPx = 8;
constexpr int kButtonPx = 56;
constexpr int kSelfTestLeftPx = 604;

// Self-test page geometry, pixels inside Frame2.
constexpr int kTestTop = 20;
constexpr int kTestRowPx = 44;
constexpr int kColumnPx = 502;

CWButton* makeBullet(QWidget* parent, int leftPx, int topPx)
{
    auto* b = new CWButton(parent);
    b->Move(tw(leftPx), tw(topPx), 135, 135);
    b->setEnabled(false);
    return b;
}

} // namespace

frmEQPmanager::frmEQPmanager()
{
    buildSettingsPage();
    buildSelfTestPage();
    buildButtons();

    QPointer<frmEQPmanager> self(this);
    hooks().selfTestResult = [self](int element, const QString& text) {
        if (self && self->lblrequest.contains(element))
            self->lblrequest(element).setCaption(text);
    };
    hooks().selfTestTimedOut = [self] {
        if (self)
            self->CWbtnselftest->setEnabled(true);
    };
}

frmEQPmanager::~frmEQPmanager() = default;

void frmEQPmanager::buildSettingsPage()
{
    Frame1 = new VbFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->Move(30, 120, tw(1012), tw(kPagePx + kButtonGapPx + kButtonPx));
    Frame1->setStyleSheet("QGroupBox#Frame1 { border: 0; margin: 0; padding: 0; }");

    constexpr int top = 16, step = 52, captionPx = 40, listPx = 380;
    for (int r = 0; r < int(std::size(kSettingRows)); ++r) {
        const SettingRow& row = kSettingRows[r];
        const int y = top + r * step;
        CWButton2.add(row.bullet, makeBullet(Frame1, 20, y + 16));
        Label1.add(row.caption, new VbLabel(row.title, Frame1));
        Label1(row.caption).Move(tw(captionPx), tw(y), tw(330), tw(40));
    }
    auto list = [this](const char* name, int row) {
        auto* c = new VbComboBox(Frame1);
        c->setObjectName(name);
        c->setFont(rowFont());
        c->Move(tw(listPx), tw(top + row * step - 2), tw(260), tw(44));
        return c;
    };
    Cmbfilterbw = list("Cmbfilterbw", 0);
    cmbsound = list("cmbsound", 1);
    cmbTime = list("cmbTime", 2);
    cmbUnit = list("cmbUnit", 3);
    cmbAging = list("cmbAging", 4);
    cmbTime->onClick = [this] { cmbTime_Click(); };
    cmbAging->onChange = [this] { cmbAging_Change(); };

    // Band 1 / Band 2 of a dual-band unit, each with its frequency range.
    for (int k = 0; k < 2; ++k) {
        const int y = top + 5 * step + 12 + k * 44;
        optband.add(k, new VbOptionButton(k == 0 ? "Band 1 :" : "Band 2 :", Frame1));
        optband(k).setFont(rowFont());
        optband(k).Move(tw(captionPx), tw(y), tw(170), tw(40));
        lblimbw.add(k + 2, new VbLabel(Frame1));
        lblimbw(k + 2).setFont(rangeFont());
        lblimbw(k + 2).setWordWrap(false);
        lblimbw(k + 2).Move(tw(220), tw(y + 4), tw(420), tw(36));
    }
    optband(0).setValue(true);
    lblimbw.on(&VbLabel::onClick, [this](int index) { lblimbw_Click(index); });

    pan232Status = new VbLabel(Frame1);
    pan232Status->setObjectName("pan232Status");
    pan232Status->setFont(rowFont());
    pan232Status->setFrameStyle(QFrame::Box | QFrame::Plain);
    pan232Status->setAlignment(Qt::AlignCenter);
    pan232Status->Move(tw(34), tw(top + 5 * step + 100), 14115, 615);

    // SET stands in the button row below the panel, where SELFTEST stands on the other page.
    CWbtnset.add(0, new CWButton(Frame1));
    CWbtnset(0).setMode(CWButton::Mode::Momentary);
    CWbtnset(0).setFont(rowFont());
    CWbtnset(0).Move(tw(kSelfTestLeftPx - 2), tw(kPagePx + kButtonGapPx), tw(190), tw(kButtonPx));
    CWbtnset.on(&CWButton::onValueChanged, [this](int index, bool v) { CWbtnset_ValueChanged(index, v); });

    // The equipment list (the band catalogue) and the probed ports: never shown.
    Label1.add(6, new VbLabel(Frame1));
    Label1(6).Move(tw(680), tw(top), tw(300), tw(40));
    CmbEqp = new VbComboBox(Frame1);
    CmbEqp->setObjectName("CmbEqp");
    CmbEqp->Move(tw(680), tw(top + step), tw(300), tw(44));
    CmbEqp->onClick = [this] { CmbEqp_Click(); };
    Label1.add(2, new VbLabel(Frame1));
    Label1(2).Move(tw(680), tw(top + 2 * step), tw(300), tw(40));
    CmbSerialport = new VbComboBox(Frame1);
    CmbSerialport->setObjectName("CmbSerialport");
    CmbSerialport->Move(tw(680), tw(top + 3 * step), tw(300), tw(44));
    for (QWidget* w : {static_cast<QWidget*>(&Label1(6)), static_cast<QWidget*>(CmbEqp),
                       static_cast<QWidget*>(&Label1(2)), static_cast<QWidget*>(CmbSerialport)})
        w->hide();
    for (int b : {15, 16, 17}) {
        CWButton2.add(b, makeBullet(Frame1, 664, top + (b - 15) * step + 16));
        CWButton2(b).hide();
    }
    for (int c : {3, 15, 21, 24, 23, 6, 2})
        Label1(c).setFont(rowFont());
}

void frmEQPmanager::buildSelfTestPage()
{
    Frame2 = new VbFrame(this);
    Frame2->setObjectName("Frame2");
    Frame2->Move(60, 120, tw(1010), tw(kPagePx));
    Frame2->setStyleSheet("QGroupBox#Frame2 { border: 0; margin: 0; padding: 0; }");

    int unitIndex = 0;
    for (int r = 0; r < 8; ++r) {
        for (int side = 0; side < 2; ++side) {
            const TestItem& it = kRows[r][side];
            const int x = side * kColumnPx;
            const int y = kTestTop + r * kTestRowPx;
            CWButton2.add(it.bullet, makeBullet(Frame2, x + 10, y + 14));
            Label1.add(it.caption, new VbLabel(Frame2));
            Label1(it.caption).Move(tw(x + 24), tw(y), tw(264), tw(38));
            lblrequest.add(it.result, new VbLabel("NONE", Frame2));
            lblrequest(it.result).Move(tw(x + 292), tw(y), tw(116), tw(38));
            if (it.unit) {
                lblunit.add(unitIndex, new VbLabel(it.unit, Frame2));
                lblunit(unitIndex).Move(tw(x + 410), tw(y), tw(88), tw(38));
                ++unitIndex;
            }
        }
    }
    // Row 9: the fans, side by side; result 24 receives a fan result but is never shown.
    const int fanY = kTestTop + 8 * kTestRowPx;
    CWButton2.add(kFanBullet, makeBullet(Frame2, 10, fanY + 14));
    Label1.add(kFanCaption, new VbLabel(Frame2));
    Label1(kFanCaption).Move(tw(24), tw(fanY), tw(264), tw(38));
    for (int k = 17; k <= 24; ++k) {
        lblrequest.add(k, new VbLabel("NONE", Frame2));
        lblrequest(k).Move(tw(292 + (k - 17) * 100), tw(fanY), tw(96), tw(38));
    }
    lblrequest(24).hide();
    // Row 7's right item belongs to units with two receive bands and one transmit band.
    for (QWidget* w : {static_cast<QWidget*>(&Label1(kSecondLoCaption)),
                       static_cast<QWidget*>(&lblrequest(10)), static_cast<QWidget*>(&CWButton2(22))})
        w->hide();

    for (QObject* o : Frame2->children())
        if (auto* l = qobject_cast<VbLabel*>(o)) {
            l->setFont(rowFont());
            l->setWordWrap(false);
        }
}

void frmEQPmanager::buildButtons()
{
    constexpr int rowTop = 8 + kPagePx + kButtonGapPx;
    CWbtnselftest = new CWButton(this);
    CWbtnselftest->setObjectName("CWbtnselftest");
    CWbtnselftest->setMode(CWButton::Mode::Momentary);
    CWbtnselftest->setFont(rowFont());
    CWbtnselftest->Move(tw(kSelfTestLeftPx), tw(rowTop), tw(190), tw(kButtonPx));
    CWbtnselftest->onValueChanged = [this](bool v) { CWbtnselftest_ValueChanged(v); };

    CWbtnclose = new CWButton(this);
    CWbtnclose->setObjectName("CWbtnclose");
    CWbtnclose->setMode(CWButton::Mode::Momentary);
    CWbtnclose->setFont(rowFont());
    CWbtnclose->Move(tw(kSelfTestLeftPx + 202), tw(rowTop), tw(190), tw(kButtonPx));
    CWbtnclose->onValueChanged = [this](bool v) { CWbtnclose_ValueChanged(v); };

    txtoffset = new VbTextBox(this);
    txtoffset->setObjectName("txtoffset");
    txtoffset->Move(0, 0, tw(60), tw(30));
    txtoffset->setEnabled(false);
    txtoffset->hide();
}

void frmEQPmanager::Captions_Set()
{
    setCaption("KTRN Equipment Manager");
    hook::call(hooks().windowSet);
    for (const auto& row : kRows)
        for (const TestItem& it : row)
            if (it.caption != kSecondLoCaption || G.Dual_Rx != 0)
                Label1(it.caption).setCaption(it.title);
    Label1(kFanCaption).setCaption("FAN Operating");
    Label1(6).setCaption("Equipment Select");
    Label1(2).setCaption("Serial Port");
    Label1(3).setCaption("Filter Bandwidth");
    CWbtnset(0).setCaption("SET");
    CWbtnselftest->setCaption("SELFTEST");
    CWbtnclose->setCaption("CLOSE");
}
