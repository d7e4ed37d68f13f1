// The parameter editor's frequency handling: the change of F1 or F2 (freqhandling) and the steps
// it asks of the editor: read-outs of both measurement screens, the IM values of the receive
// band(s) shown and the analyzer screen's IM-order lists.
#include "screens/ui/frmParameter.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "engine/ImFreq.h"
#include "platform/VbNum.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <algorithm>

void frmParameter::CWeditfreq_ValueChanged(int index, double value, double previousValue, bool)
{
    if (m_stepping)
        return;  // a step of the handling that is running
    freqhandling::Freq_Changed(*this, Search, index, value, previousValue);
}

double frmParameter::freq(int i) const { return CWeditfreq(i).Value(); }

double frmParameter::stepFreq(int i, double v)
{
    const bool outer = m_stepping;
    m_stepping = true;
    CWeditfreq(i).setValue(v);
    m_stepping = outer;
    return CWeditfreq(i).Value();
}

void frmParameter::setFreq(int i, double v) { CWeditfreq(i).setValue(v); }

void frmParameter::rfOff()
{
    run::owner().stop(run::Why::Editor);
}

bool frmParameter::autoImOn() const { return Chk_Auto_IM->Value() == 1; }

// The engine's IM read-out routines, as far as the editor relies on them: the calculation of
// receive band 1 (2) for the carriers held here, returning its count. The result labels of the
// measurement screens are the engine's to write.
short frmParameter::Show_IM_Freq()
{
    return Calc_IM_Freq(static_cast<float>(freq(1)), static_cast<float>(freq(2)), imfreq::activeScreen());
}

short frmParameter::Show_IM_Freq2()
{
    return Calc_IM_Freq2(static_cast<float>(freq(1)), static_cast<float>(freq(2)), imfreq::activeScreen());
}

void frmParameter::writeImValues(int band, CWNumEdit* edit, VbLabel* order)
{
    const std::array<float, 31>& im = band == 1 ? G.Im_Freq : G.Im_Freq2;
    const int k = std::clamp(static_cast<int>(im[1]), 0, 30);
    edit->setValue(im[static_cast<std::size_t>(k)]);
    order->setCaption(vb::CStr(k));
}

// The read-outs of F_i and the IM values of the receive band(s) the editor shows.
freqhandling::ImCounts frmParameter::showValues(int i)
{
    const QString text = vb::Format(freq(i), "####0.0");
    if (forms::loaded<frmMainTop>())
        forms::get<frmMainTop>()->lblfreq(i).setCaption(text);
    if (forms::loaded<frmMain>())
        forms::get<frmMain>()->lblfreq(i).setCaption(text);

    freqhandling::ImCounts counts;
    if (G.Dual_Rx != 1) {
        counts.band1 = Show_IM_Freq();
        writeImValues(1, CWeditimfreq, lblpara_im);
    } else if (G.Analyzer_On == 0) {
        G.Rx_Upper = CWBtUL->Value() ? -1 : 0;
        if (CWBtUL->Value()) {
            counts.band2 = Show_IM_Freq2();
            writeImValues(2, CWeditimfreq, lblpara_im);
        } else {
            counts.band1 = Show_IM_Freq();
            writeImValues(1, CWeditimfreq, lblpara_im);
        }
    } else {
        G.Rx_Upper = 0;
        counts.band1 = Show_IM_Freq();
        writeImValues(1, CWeditimfreq, lblpara_im);
        counts.band2 = Show_IM_Freq2();
        writeImValues(2, CWeditimfreq2, lblpara_im2);
    }
    if (G.Analyzer_On == 0)
        counts = {1, 1};
    return counts;
}

void frmParameter::blankFieldImFrequency()
{
    if (forms::loaded<frmMainTop>())
        forms::get<frmMainTop>()->lblimfreq(0).setCaption(QStringLiteral("____._"));
}

// The analyzer screen's IM-order lists: "ALL", then one entry per order found, lowest first.
// With no order in the band shown the main field screen's IM frequency reads "____._" and the
// lists stay as they were.
void frmParameter::showImOrders(const freqhandling::ImCounts& counts)
{
    if (lblpara_im->Caption() == QLatin1String("0")) {
        blankFieldImFrequency();
        return;
    }
    lblpara_im->setCaption(vb::CStr(G.Im_First_Order));
    frmMain* analyzer = forms::loaded<frmMain>() ? forms::get<frmMain>() : nullptr;
    G.Im_List_New = 1;
    std::optional<frmMain::ListBuild> band2;
    if (G.Dual_Rx == 1) {
        if (CWBtUL->Value() && G.Analyzer_On == 0)
            writeImValues(2, CWeditimfreq, lblpara_im);
        else
            writeImValues(2, CWeditimfreq2, lblpara_im2);
        band2 = frmMain::ListBuild{counts.band2, 0};
    }
    if (analyzer)
        analyzer->Rebuild_Lists({counts.band1, 0}, band2);
}
