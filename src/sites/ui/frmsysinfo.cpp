// The settings screen's layout, load and activation, and its information panel. The layout is
// set out in pixels of the main window's document area (1024 x 540 below the menu bar) and kept in
// twips: the information panel on the left, the settings rows on the right, the Basic/Advanced,
// Defaults and Back buttons below them.
#include "sites/ui/frmsysinfo.h"

#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "core/util/DiskSpace.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "screens/ui/frmParameter.h"
#include "sites/HoldRepeat.h"
#include "sites/SysSettings.h"

#include <QSignalBlocker>
#include <QSlider>
#include <tuple>
#include <utility>

namespace {

constexpr int tw(int px) { return px * 15; }

const QColor kFormColour(226, 231, 238);
const QColor kAlwaysOnPanel(158, 211, 215);  // the REC and RF ON time panels, enabled in both modes

// The settings rows: caption at the left, the panel with its controls at the right.
constexpr int kRowTopPx = 8;
constexpr int kRowStepPx = 58;
constexpr int kRowPx = 52;
constexpr int kCaptionLeftPx = 496;
constexpr int kCaptionPx = 244;
constexpr int kPanelLeftPx = 748;
constexpr int kPanelPx = 264;
constexpr int kButtonTopPx = 478;

// The information panel: rows of a caption and a value in its white frame.
constexpr int kInfoTopPx = 40;
constexpr int kInfoStepPx = 42;
constexpr int kInfoCaptionPx = 170;
constexpr int kShapeLeftPx = 196;
constexpr int kShapePx = 256;
constexpr int kShapeHeightPx = 34;

template <class T>
T* named(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

VbLabel* caption(const QString& text, QWidget* parent, int points, bool bold)
{
    auto* l = new VbLabel(text, parent);
    l->setFont(controlstyle::controlFont(points, bold));
    l->setWordWrap(false);
    return l;
}

CWButton* pushButton(const QString& text, QWidget* parent, int points = 16)
{
    auto* b = new CWButton(parent);
    b->setMode(CWButton::Mode::Momentary);
    b->setCaption(text);
    b->setFont(controlstyle::controlFont(points, true));
    return b;
}

CWButton* switchButton(QWidget* parent)
{
    auto* b = new CWButton(parent);
    b->setOffText("OFF");
    b->setOnText("ON");
    b->setOnColor(QColor(255, 96, 64));
    b->setFont(controlstyle::controlFont(14, true));
    return b;
}

// A list or number shown between its two step buttons.
VbTextBox* shownValue(QWidget* parent)
{
    auto* t = new VbTextBox(parent);
    t->setLocked(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignCenter);
    t->setFont(controlstyle::controlFont(16, true));
    return t;
}

} // namespace

frmsysinfo::frmsysinfo()
{
    setWindowTitle("System");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kFormColour);
    setPalette(p);

    m_hold = new HoldRepeat(this);
    buildInfoPanel();
    buildSettings();
    buildButtons();
    wireHandlers();
    buildLists();
    short basic = 1;
    Mode_Show(basic);
}

// One settings row r: its caption and its panel.
void frmsysinfo::buildSettings()
{
    auto row = [this](VbLabel* title, VbFrame* panel, int r) {
        const int top = kRowTopPx + r * kRowStepPx;
        title->Move(tw(kCaptionLeftPx), tw(top), tw(kCaptionPx), tw(kRowPx));
        title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panel->Move(tw(kPanelLeftPx), tw(top), tw(kPanelPx), tw(kRowPx));
    };
    auto stepper = [](QWidget* panel, const char* up, VbControl<QLineEdit>* value, const char* down) {
        CWButton* u = named(pushButton(QStringLiteral("\u25B2"), panel), QString::fromLatin1(up));
        u->Move(tw(6), tw(4), tw(64), tw(44));
        value->Move(tw(76), tw(4), tw(112), tw(44));
        CWButton* d = named(pushButton(QStringLiteral("\u25BC"), panel), QString::fromLatin1(down));
        d->Move(tw(194), tw(4), tw(64), tw(44));
        return std::pair{u, d};
    };

    lblIntvTitle = named(caption("REC Interval", this, 14, true), "lblIntvTitle");
    Picture3 = named(new VbFrame(this), "Picture3");
    row(lblIntvTitle, Picture3, 0);
    txt_inter = named(shownValue(Picture3), "txt_inter");
    std::tie(CWBt_intvup, CWBt_intvdown) = stepper(Picture3, "CWBt_intvup", txt_inter, "CWBt_intvdown");

    lblRfTitle = named(caption("RF ON Time[min]", this, 14, true), "lblRfTitle");
    Picture2 = named(new VbFrame(this), "Picture2");
    row(lblRfTitle, Picture2, 1);
    txt_rf = named(shownValue(Picture2), "txt_rf");
    std::tie(CWBt_rfup, CWBt_rfdown) = stepper(Picture2, "CWBt_rfup", txt_rf, "CWBt_rfdown");
    paintPanel(Picture3, kAlwaysOnPanel);
    paintPanel(Picture2, kAlwaysOnPanel);

    // The advanced panels; the hidden ALC and volume rows lie below the aging row.
    const char* const titles[] = {"Filter BW [Hz]",      "SPU Time [s]",   "Bar Graph g/r[dBc]",
                                  "Precision Tx Levels", "Aging Function", "Audio Volume"};
    const int rows[] = {2, 3, 4, 6, 5, 7};
    for (int k = 0; k <= 5; ++k) {
        Label12.add(k, caption(QString::fromLatin1(titles[k]), this, 14, true));
        Picture4.add(k, new VbFrame(this));
        row(&Label12(k), &Picture4(k), rows[k]);
    }

    txt_bw = named(shownValue(&Picture4(0)), "txt_bw");
    std::tie(CWBt_bwup, CWBt_bwdown) = stepper(&Picture4(0), "CWBt_bwup", txt_bw, "CWBt_bwdown");

    CWNum_time = named(new CWNumEdit(&Picture4(1)), "CWNum_time");
    CWNum_time->setFormatString("0");
    CWNum_time->SetMinMax(syssettings::kSpuMin, syssettings::kSpuMax);
    std::tie(CWBt_timeup, CWBt_timedown) = stepper(&Picture4(1), "CWBt_timeup", CWNum_time, "CWBt_timedown");

    CWNum_gp = named(new CWNumEdit(&Picture4(2)), "CWNum_gp");
    CWNum_gp->setFormatString("0");
    CWNum_gp->SetMinMax(syssettings::kBarMin, syssettings::kBarMax);
    CWNum_gp->setValue(syssettings::kDefaultBarRef);
    std::tie(CWBt_gpup, CWBt_gpdown) = stepper(&Picture4(2), "CWBt_gpup", CWNum_gp, "CWBt_gpdown");
    for (CWNumEdit* e : {CWNum_time, CWNum_gp}) {
        e->setAlignment(Qt::AlignCenter);
        e->setFont(controlstyle::controlFont(16, true));
    }

    CWbtalc = named(pushButton("ALC", &Picture4(3), 14), "CWbtalc");
    CWbtalc->Move(tw(6), tw(4), tw(150), tw(44));
    CWbtalc2 = named(switchButton(&Picture4(3)), "CWbtalc2");
    CWbtalc2->Move(tw(164), tw(4), tw(94), tw(44));
    Picture4(3).hide();
    Label12(3).hide();

    CWBtAging = named(pushButton("AGING", &Picture4(4), 14), "CWBtAging");
    CWBtAging->Move(tw(6), tw(4), tw(150), tw(44));
    CWBtAging2 = named(switchButton(&Picture4(4)), "CWBtAging2");
    CWBtAging2->Move(tw(164), tw(4), tw(94), tw(44));

    // The volume is a level 0 to 10 (level x 10 is the sound command's data byte); it starts
    // audible, so that an "IM Level Sound" of ON is heard.
    Slidesnd = named(new QSlider(Qt::Horizontal, &Picture4(5)), "Slidesnd");
    Slidesnd->setRange(0, 10);
    Slidesnd->setValue(5);
    Slidesnd->setGeometry(8, 4, 248, 44);
    Picture4(5).hide();
    Label12(5).hide();
}

void frmsysinfo::paintPanel(VbFrame* panel, const QColor& colour)
{
    panel->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #7a9aa0; margin: 0; padding: 0; "
                                        "background-color: %1; }")
                             .arg(colour.name()));
    QPalette pal = panel->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Window, colour);
    panel->setPalette(pal);
}

void frmsysinfo::buildButtons()
{
    const int top = tw(kButtonTopPx);
    CWButton7 = named(pushButton("Advanced", this, 15), "CWButton7");
    CWButton7->Move(tw(kCaptionLeftPx), top, tw(164), tw(54));
    CWButton1 = named(pushButton("Defaults", this, 15), "CWButton1");
    CWButton1->Move(tw(674), top, tw(160), tw(54));
    CWButton2 = named(pushButton("Back", this, 15), "CWButton2");
    CWButton2->Move(tw(852), top, tw(160), tw(54));
    // The import and export lie beyond the screen's right edge, hidden; nothing shows them.
    CWButton3 = named(pushButton("Import", this, 12), "CWButton3");
    CWButton3->Move(16200, 600, 1500, 600);
    CWButton3->hide();
    CWButton4 = named(pushButton("Export", this, 12), "CWButton4");
    CWButton4->Move(16200, 1320, 1500, 600);
    CWButton4->hide();
}

void frmsysinfo::buildInfoPanel()
{
    VbFrame* panel = new VbFrame("PIM-Z7Q System Information", this);
    panel->setFont(controlstyle::controlFont(14, true));
    Picture1.add(0, panel);
    panel->Move(tw(12), tw(8), tw(468), tw(524));

    // Rows: caption, value label, its frame (Shape1 element, or -1 for Shape2).
    struct Row {
        const char* title;
        VbLabel** value;
        const char* name;
        int shape;
    };
    const Row rows[] = {
        {"Model :", &lblmodel, "lblmodel", 0},         {"TX Freq. [MHz] :", &lbltxf, "lbltxf", 1},
        {nullptr, &lbltxf2, "lbltxf2", -1},            {"RX Freq. [MHz] :", &lblrxf, "lblrxf", 2},
        {nullptr, &lblrxf2, "lblrxf2", 9},             {"S/W Version :", &lblsv, "lblsv", 3},
        {"H/W Version :", &lblhv, "lblhv", 4},         {"Free Space :", &lblspace, "lblspace", 5},
        {"CAL Date :", &lblcal, "lblcal", 6},          {"Serial No. :", &lblsn, "lblsn", 7},
        {"OS:", &lblos, "lblos", 8},
    };
    int captionIndex = 0;
    for (int r = 0; r < int(std::size(rows)); ++r) {
        const int top = kInfoTopPx + r * kInfoStepPx;
        if (rows[r].title) {
            VbLabel* c = caption(QString::fromLatin1(rows[r].title), panel, 12, true);
            c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            c->Move(tw(12), tw(top), tw(kInfoCaptionPx), tw(kShapeHeightPx));
            Label1.add(captionIndex++, c);
        }
        auto* shape = new VbLabel(panel);
        shape->setFrameShape(QFrame::Box);
        shape->setBackColor(Qt::white);
        shape->Move(tw(kShapeLeftPx), tw(top), tw(kShapePx), tw(kShapeHeightPx));
        if (rows[r].shape >= 0)
            Shape1.add(rows[r].shape, shape);
        else
            Shape2 = named(shape, "Shape2");
        VbLabel* value = named(caption(QString(), panel, 13, true), QString::fromLatin1(rows[r].name));
        value->Move(tw(kShapeLeftPx + 10), tw(top + 2), tw(kShapePx - 20), tw(kShapeHeightPx - 4));
        *rows[r].value = value;
    }
    // The operating system's caption is hidden; its text stays for the data log.
    Label1(8).hide();
    lblos->setCaption(syssettings::osText());
    lblsv->setCaption(syssettings::softwareVersion());
    for (QWidget* w : {static_cast<QWidget*>(lbltxf2), static_cast<QWidget*>(Shape2),
                       static_cast<QWidget*>(lblrxf2), static_cast<QWidget*>(&Shape1(9))})
        w->hide();
}

void frmsysinfo::buildLists()
{
    Intv_List = syssettings::recIntervalList();
    Rf_List = syssettings::rfOnTimeList();
    Bw_List = syssettings::bandwidthList();
}

void frmsysinfo::Form_Load()
{
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    // The data log and the reports read these fields while the screen is still hidden: from the
    // load on they show the settings, and the ALC switch follows the program-wide ALC button.
    showSettings(false);
    connect(forms::frmParameter_()->CWButton1, &CWButton::ValueChanged, this,
            [this](bool on) { CWbtalc2->setValue(on); });
}

// The settings fields from the shared settings and the program-wide ALC button. With `caution`
// (the activation) the bandwidth caution follows the bandwidth text, and shows once also when
// the text was that already unless it is the start one.
void frmsysinfo::showSettings(bool caution)
{
    buildLists();
    CWNum_time->setValue(G.Spu_Time);
    Rf_Index = G.Rf_On_Time;
    CWNum_gp->setValue(G.Bar_Ref);

    auto entry = [](const QStringList& list, int index) { return list.value(index); };
    txt_inter->setText(entry(Intv_List, G.Rec_Interval));
    const QString bw = entry(Bw_List, G.Band_Width);
    if (caution) {
        const bool bwChanges = txt_bw->Text() != bw;
        txt_bw->setText(bw);
        if (!bwChanges)
            txt_bw_Change();
    } else {
        const QSignalBlocker quiet(txt_bw);
        txt_bw->setText(bw);
    }
    txt_rf->setText(entry(Rf_List, Rf_Index));
    Intv_Index = G.Rec_Interval;
    Bw_Index = G.Band_Width;

    CWbtalc2->setValue(forms::frmParameter_()->CWButton1->Value());
}

void frmsysinfo::Form_Activate()
{
    if (forms::loaded<frmMDI>()) {
        forms::frmMDI_()->setWindowTitle("DOV Irederev - System");
        forms::frmMDI_()->window_set();
    }
    showSettings(true);

    if (diskQuery)
        diskQuery();
    else
        Get_Disk_Space();

    short basic = 1;
    Mode_Show(basic);
    CWButton7->setCaption("Advanced");

    showInfoPanel();
}

void frmsysinfo::showInfoPanel()
{
    lblcal->setCaption(syssettings::calDateText(G.Cal_Date));
    const syssettings::BandLines lines = syssettings::bandLines(syssettings::currentBandPlan());
    lbltxf->setCaption(lines.tx);
    lblrxf->setCaption(lines.rx);
    lbltxf2->setCaption(lines.tx2);
    lblrxf2->setCaption(lines.rx2);
    const bool tx2 = !lines.tx2.isEmpty();
    const bool rx2 = !lines.rx2.isEmpty();
    lbltxf2->setVisible(tx2);
    Shape2->setVisible(tx2);
    lblrxf2->setVisible(rx2);
    Shape1(9).setVisible(rx2);
    lblsn->setCaption(syssettings::serialText(G.Serial_No));
    lblhv->setCaption(syssettings::hwVersionText(G.Hw_Version));
    lblspace->setCaption(syssettings::diskSpaceText(G.Disk_Free_KB, G.Disk_Total_KB));
    lblsv->setCaption(syssettings::softwareVersion());
    lblmodel->setCaption(syssettings::modelText(G.Model_Code));
}
