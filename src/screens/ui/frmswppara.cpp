#include "screens/ui/frmswppara.h"

#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/Twips.h"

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

// A sweep frequency changed. The end fields (0, 3), values written while the configuration is
// applied and a change the other window marked with Freq_Guard 1 are taken as they are; a
// carrier-1 start above the carrier-2 start is set back to its previous value.
void frmswppara::CWeditswpfreq_ValueChanged(int index, double value, double previousValue)
{
    const bool quiet = G.Cfg_Applying == 1 || index == 0 || index == 3 || G.Freq_Guard == 1;
    if (!quiet && G.Freq_Guard == 0 && CWeditswpfreq(1).Value() > CWeditswpfreq(2).Value())
        CWeditswpfreq(index).setValue(previousValue);
    G.Freq_Guard = 0;
    G.Freq_Dir = 0;
}
