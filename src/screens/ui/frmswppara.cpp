#include "screens/ui/frmswppara.h"

#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "engine/SweepPairs.h"
#include "engine/SweepRange.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/Twips.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"

#include <cmath>

#include <QLabel>

namespace forms {
frmswppara* frmswppara_() { return forms::get<frmswppara>(); }
}

frmswppara::frmswppara()
{
    setWindowTitle("Sweep Parameter");
    buildControls();
}

void frmswppara::buildControls()
{
    auto caption = [this](const QString& text, int top) {
        auto* l = new QLabel(text, this);
        l->setGeometry(twips::toPx(120), twips::toPx(top), twips::toPx(2200), twips::toPx(500));
    };
    caption("Reference IM", 180);
    CmbSWPIM = new VbComboBox(this);
    CmbSWPIM->setObjectName("CmbSWPIM");
    CmbSWPIM->Move(2400, 180, 2700, 500);

    caption("Freq.1 Sweep", 960);
    caption("Freq.2 Sweep", 1680);
    const struct {
        int index, left, top;
    } fields[] = {{1, 2400, 960}, {0, 5520, 960}, {3, 2400, 1680}, {2, 5520, 1680}};
    for (const auto& f : fields) {
        auto* e = new CWNumEdit(this);
        e->Move(f.left, f.top, 2400, 500);
        e->setFormatString("0");
        CWeditswpfreq.add(f.index, e);
    }

    caption("Sweep Cycle", 2460);
    CWeditswptime = new CWNumEdit(this);
    CWeditswptime->setObjectName("CWeditswptime");
    CWeditswptime->Move(2400, 2460, 2400, 500);
    // The step interval of the sweep, ms.
    CWeditswptime->setFormatString("0");
    CWeditswptime->SetMinMax(0, 2000);
    CWeditswptime->setValue(100);

    caption("Sweep Time", 3240);
    CmbSWTime = new VbComboBox(this);
    CmbSWTime->setObjectName("CmbSWTime");
    CmbSWTime->Move(2400, 3240, 2400, 500);

    Frame1 = new VbFrame("Sweep TX Band [MHz]", this);
    Frame1->setObjectName("Frame1");
    Frame1->Move(60, 4020, 7900, 1300);
    const char* bands[] = {"1930-1995", "2110-2155", "1930-2155"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new VbOptionButton(bands[i], Frame1);
        o->Move(240 + i * 2500, 480, 2300, 500);
        OptTx_Band.add(i, o);
    }
    OptTx_Band(2).setValue(true);
    Frame1->hide();

    CWbtnclose = new CWButton(this);
    CWbtnclose->setObjectName("CWbtnclose");
    CWbtnclose->Move(5460, 5520, 2400, 600);
    CWbtnclose->setCaption("Close");
    CWbtnclose->setMode(CWButton::Mode::Momentary);

    CWeditswpfreq.on(&CWNumEdit::onValueChanged, [this](int i, double v, double prev, bool) {
        CWeditswpfreq_ValueChanged(i, v, prev);
    });
    CWeditswpfreq.on(&CWNumEdit::onKeyPress, [this](int i, int& key) { CWeditswpfreq_KeyPress(i, key); });
    CmbSWPIM->onClick = [this] { CmbSWPIM_Click(); };
    CmbSWPIM->onKeyPress = [](int& key) { key = 0; };
    OptTx_Band.on(&VbOptionButton::onClick, [this](int i) { OptTx_Band_Click(i); });
    CWbtnclose->onValueChanged = [this](bool v) { CWbtnclose_ValueChanged(v); };
}

void frmswppara::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    resize(twips::toPx(8100), twips::toPx(6405));
    CmbSWTime->Clear();
    for (const char* t : {"Continuous", "15", "30", "60", "90", "120", "150", "180"})
        CmbSWTime->AddItem(t);
    CmbSWTime->setListIndex(0);
}

void frmswppara::Form_Activate() { Frame1->setVisible(G.Dual_Tx == 1); }

namespace {

frmMain* analyzer() { return forms::frmMain_(); }

int whole(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

// A reference order chosen: the range check for it; in sweep mode the sweep starts again on the
// rising leg and drops its next reading.
void frmswppara::CmbSWPIM_Click()
{
    frmMain* m = analyzer();
    if (!CmbSWPIM->Text().isEmpty()) {
        const engine::Checked<short> order = engine::entryOrder(CmbSWPIM->Text());
        const engine::Trap e =
            order.ok() ? m->Sweep_Range_Check(order.value, whole(CWeditswpfreq(1).Value()),
                                              whole(CWeditswpfreq(2).Value()))
                       : order.error;
        if (e)
            Message_Box(engine::kOrderRangeText, msgstyle::Warning, engine::kOrderRangeTitle);
    }
    if (!m->CWbtnmode(2).Value())
        return;
    m->Sweep_Slide_Set();
    G.Sweep_Dir = 2;
    G.Sweep_Skip_Read = -1;
    m->CWGraph3->ClearData();
    m->CWGraph3->Annotations(1).setCaption(QString());
    m->CWGraph3->Annotations(2).setCaption(QString());
    for (int c = 1; c <= 3; ++c)
        m->CWGraph3->Cursors(c).setVisible(true);
}

void frmswppara::CWeditswpfreq_KeyPress(int, int& keyAscii)
{
    if (keyAscii != '.')
        return;
    keyAscii = 0;
    Message_Box("Please enter an integer.", msgstyle::Error, "Numerics ERROR");
}

// A frequency changed. Values written while the configuration is applied and changes marked
// with Freq_Guard 1 are taken as they are. An end field (0, 3) beyond the ends the range check
// found for the reference order (the sweep would measure the order's product outside the receive
// band) or behind its start (carrier 1's end below carrier 1's start, carrier 2's above carrier
// 2's: the leg would run away from it) is set back; other end values are taken. A start for which the sweep finds no IM order
// (or that puts carrier 1 above carrier 2) is set back to its previous value; that second run
// (Freq_Guard 2) rebuilds the reference list.
void frmswppara::CWeditswpfreq_ValueChanged(int index, double value, double previousValue)
{
    if (G.Cfg_Applying != 1 && (index == 0 || index == 3)) {
        const engine::EndRange range =
            engine::endRange(End_Limits, index, CWeditswpfreq(index == 0 ? 1 : 2).Value());
        // The previous value, or the nearest one the field may hold when that is outside too.
        if (!range.contains(value))
            CWeditswpfreq(index).setValue(range.clamp(previousValue));
    }
    const bool quiet = G.Cfg_Applying == 1 || index == 0 || index == 3 || G.Freq_Guard == 1;
    if (!quiet) {
        if (G.Freq_Guard == 2) {
            Rebuild_Order_List();
        } else if (CWeditswpfreq(1).Value() <= CWeditswpfreq(2).Value()) {
            analyzer()->Sweep_IM_Setup();
            if (G.Sweep_Order[0] == 0 || G.Freq_Guard == 1) {
                G.Freq_Guard = 2;
                CWeditswpfreq(index).setValue(previousValue);
            }
        } else {
            CWeditswpfreq(index).setValue(previousValue);
        }
    }
    G.Freq_Guard = 0;
    G.Freq_Dir = 0;
}

// The list rebuilt after a restored start: the orders in band at the start fields, with the
// receive band and IM product the sweep preparation uses, so that the list matches the sweep.
void frmswppara::Rebuild_Order_List()
{
    const int f1 = whole(CWeditswpfreq(1).Value());
    const int f2 = whole(CWeditswpfreq(2).Value());
    const engine::OrdersInBand o = engine::ordersInBand(f1, f2, engine::setupWindow(analyzer()->sweepPlan()));
    if (o.count > 0) {
        G.Sweep_Order[1] = o.first;
        G.Sweep_Order[2] = o.last;
    }
    G.Swp2_Pairs = std::make_shared<engine::SweepPairs>(G.Rx2_Start, G.Rx2_Stop);
    G.Sweep_Order[0] = o.count;
    CmbSWPIM->Clear();
    for (int k = 0; k < o.count; ++k)
        CmbSWPIM->AddItem("IM " + vb::Str(o.first + 2 * k));
    if (CmbSWPIM->ListCount() > 0)
        CmbSWPIM->setListIndex(0);
}

// A TX band of the plan with two TX bands: the start fields' limits and values, the parameter
// editor's carriers (their checks skipped) and the sweep slider's scale; then the sweep is
// prepared again.
void frmswppara::OptTx_Band_Click(int index)
{
    static const struct {
        int lo1, hi1, f1, lo2, hi2, f2;
    } table[] = {{1930, 1995, 1930, 1930, 1995, 1995},
                 {2110, 2155, 2110, 2110, 2155, 2155},
                 {1930, 2155, 1930, 2110, 2155, 2155}};
    const auto& row = table[index >= 0 && index <= 2 ? index : 2];
    frmParameter* par = forms::frmParameter_();
    CWeditswpfreq(1).setRangeChecking(false);
    CWeditswpfreq(2).setRangeChecking(false);
    CWeditswpfreq(1).SetMinMax(row.lo1, row.hi1);
    G.Freq_Guard = 1;
    CWeditswpfreq(1).setValue(row.f1);
    G.Freq_Guard = 1;
    par->CWeditfreq(1).setValue(row.f1);
    CWeditswpfreq(2).SetMinMax(row.lo2, row.hi2);
    G.Freq_Guard = 1;
    CWeditswpfreq(2).setValue(row.f2);
    G.Freq_Guard = 1;
    par->CWeditfreq(2).setValue(row.f2);
    CWeditswpfreq(1).setRangeChecking(true);
    CWeditswpfreq(2).setRangeChecking(true);
    CWSlide* slide = analyzer()->CWSlide1;
    slide->setMinimum(row.lo1);
    slide->setMaximum(index == 0 ? 1995 : 2155);
    for (int i = 0; i <= 2; ++i)
        OptTx_Band(i).setValue(i == index);
    G.Freq_Guard = 0;
    analyzer()->Sweep_IM_Setup();
}

// Close: the parameter editor takes the start values (carrier 2 with its full check); a sweep
// with no reference order or with carrier 1 at or above carrier 2 keeps the dialog open.
void frmswppara::CWbtnclose_ValueChanged(bool value)
{
    if (!value)
        return;
    frmParameter* par = forms::frmParameter_();
    G.Freq_Guard = 1;
    par->CWeditfreq(1).setValue(CWeditswpfreq(1).Value());
    G.Freq_Guard = 0;
    par->CWeditfreq(2).setValue(CWeditswpfreq(2).Value());
    if (CmbSWPIM->ListCount() == 0 || CWeditswpfreq(1).Value() >= CWeditswpfreq(2).Value()) {
        Message_Box("Out of range the frequency band.", msgstyle::Error, "Frequency ERROR");
        return;
    }
    G.Sweep_Time_Idx = static_cast<short>(CmbSWTime->ListIndex());
    hide();
}
