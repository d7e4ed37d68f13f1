// The engine's display of IM results on the analyzer screen: the order and frequency labels of
// the result slots (and the main field screen's), the IM markers of the frequency graphs, the
// traces of the time graphs and the graphs' screen and print colours. The marker and time-plot
// routines also set which orders the next measurement step measures (elements 0 and 1 of the
// band's IM array).
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "engine/ImFreq.h"
#include "engine/ResultDisplay.h"
#include "engine/RunError.h"
#include "platform/Clock.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/AnalyzerRules.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

#include <algorithm>

namespace {

std::array<float, 31>& imOf(int band) { return band == 1 ? G.Im_Freq : G.Im_Freq2; }

float measuredOf(int band, int k)
{
    const std::size_t i = static_cast<std::size_t>(12 + 2 * k);
    return band == 1 ? G.Meas_Val[i] : G.Meas_Val2[i];
}

int countOf(float element)
{
    const engine::Checked<short> n = engine::toInteger(element);
    return n.ok() ? n.value : 0;
}

void fieldNoLevel()
{
    if (forms::loaded<frmMainTop>())
        forms::get<frmMainTop>()->lblimdbc(0).setCaption(engine::kNoLevel);
}

} // namespace

short frmMain::Show_IM_Freq() { return Show_Band_Freq(1); }

short frmMain::Show_IM_Freq2() { return Show_Band_Freq(2); }

short frmMain::Show_Band_Freq(int band)
{
    frmParameter* par = forms::frmParameter_();
    const float f1 = static_cast<float>(par->CWeditfreq(1).Value());
    const float f2 = static_cast<float>(par->CWeditfreq(2).Value());
    const short result = band == 1 ? Calc_IM_Freq(f1, f2, imfreq::activeScreen())
                                   : Calc_IM_Freq2(f1, f2, imfreq::activeScreen());
    const std::array<float, 31>& im = imOf(band);
    // Where this band's texts go: the analyzer screen, or the main field screen (band 2 only
    // while its upper band is chosen there); a field screen not loaded yet writes its own labels
    // when it loads.
    const bool field = band == 1 ? G.Analyzer_On == 0 : (G.Analyzer_On == 0 && par->CWBtUL->Value());
    const bool fieldLoaded = forms::loaded<frmMainTop>();
    const int base = band == 1 ? 0 : 4;
    const int n = std::min(countOf(im[0]), 4);

    int shown = 0;
    for (int i = 0; i < n; ++i) {
        // Slot i holds the order 2i above the lowest; an order the array does not hold shows as
        // no detection.
        const engine::Checked<short> lowest = engine::toInteger(im[1]);
        const int order = lowest.ok() ? lowest.value + 2 * i : -1;
        const engine::Checked<float> freq = engine::imFreqAt(im, order);
        if (!freq.ok())
            break;
        if (!field)
            lblimfreq(base + i).setCaption(engine::analyzerCaption(short(order), freq.value));
        else if (fieldLoaded)
            forms::get<frmMainTop>()->Show_IM_Caption(engine::fieldOrderCaption(short(order)),
                                                      engine::fieldFreqText(freq.value));
        shown = i + 1;
    }
    for (int j = shown; j <= 3; ++j) {
        if (field) {
            fieldNoLevel();
        } else {
            lblimfreq(base + j).setCaption(engine::kNoDetect);
            lblimdbc(base + j).setCaption(QString());
        }
    }
    return result;
}

void frmMain::Show_IM_Markers(short a, short)
{
    if (Show_Band_Markers(1, a) && G.Dual_Rx == 1)
        Show_Band_Markers(2, a);
}

bool frmMain::Show_Band_Markers(int band, short placeholder)
{
    VbComboBox* list = band == 1 ? Cmbim : Cmbim2;
    CWGraph* g = band == 1 ? CWGraph1 : CWGraph6;
    std::array<float, 31>& im = imOf(band);
    const short first = band == 1 ? G.Im_First_Order : G.Im_First_Order2;
    auto draw = [&](short order, short plot, float dbc) {
        const float shown = analyzer::shownLevel(dbc, G.Unit_dBm, G.Avg_Carrier_dBm);
        if (band == 1)
            Plot_IM_Marker(order, plot, shown);
        else
            Plot_IM_Marker2(order, plot, shown);
    };
    // A run that is on draws its own markers and levels at every step. Placeholders asked for in
    // one of its event passes (a screen's activation served inside a step) would write "-198.0"
    // over the levels the step has already shown, leaving the slots part measured.
    if (run::owner().analyzerRfOn())
        placeholder = 0;
    const QString text = list->Text();
    g->ClearData();
    if (text != QLatin1String("ALL")) {
        if (im[0] == 0)
            return true;
        const short order = analyzer::orderOfEntry(text);
        im[0] = 1;
        im[1] = order;
        draw(order, 1, placeholder != 0 ? analyzer::kNoLevel : measuredOf(band, 0));
        return true;
    }
    // Outside a run's step each band-1 marker lets events run: a remote client's RF on served
    // there starts a run. So the orders to measure are all set before the first marker (the run measures
    // every order shown), and the placeholders stop after such a run (its steps have drawn their
    // own markers and levels: the slots do not end part measured, part "-198.0").
    const int runs = m_runStarts;
    const int m = std::min(list->ListCount() - 1, 4);
    if (m > 0) {
        im[0] = float(m);
        im[1] = first;
    }
    for (int k = 0; k < m; ++k) {
        float level = measuredOf(band, k);
        if (placeholder != 0) {
            level = analyzer::kNoLevel;
            lblimdbc((band == 1 ? 0 : 4) + k).setCaption("-198.0");
        }
        draw(static_cast<short>(first + 2 * k), static_cast<short>(k + 1), level);
        if (m_runStarts != runs)
            return false;
    }
    return true;
}

namespace {

void plotMarker(CWGraph* g, int band, short order, short plot, float level)
{
    level = analyzer::markerLevel(band, level);
    frmParameter* par = forms::frmParameter_();
    const float f1 = static_cast<float>(par->CWeditfreq(1).Value());
    const float f2 = static_cast<float>(par->CWeditfreq(2).Value());
    const imfreq::Side side = imfreq::sideOf(static_cast<short>(band)).value_or(imfreq::Side::Lower);
    const double f = imfreq::product(order, f1, f2, side);
    CWPlot& line = g->Plots(plot);
    line.setPointStyle(0);
    const double xs[] = {f, f};
    const double ys[] = {level, analyzer::kNoLevel};
    line.PlotXvsY(xs, ys);
    g->Plots(plot + 4).PlotXvsY(f, level);
}

} // namespace

void frmMain::Plot_IM_Marker(short order, short plot, float level)
{
    plotMarker(CWGraph1, 1, order, plot, level);
    eventsAfterDrawing();
}

void frmMain::eventsAfterDrawing()
{
    // Outside a run (a list changed, a view shown) button presses, timers and socket events run
    // here. A run's step lets none run on top of it: they come at its next step's wait.
    if (!m_stepDrawing)
        clk::Do_Events();
}

void frmMain::Plot_IM_Marker2(short order, short plot, float level)
{
    plotMarker(CWGraph6, 2, order, plot, level);
}

void frmMain::Time_Plot_Add(short plot, double timePos) { Time_Plot(1, plot, timePos); }

void frmMain::Time_Plot_Add2(short plot, double timePos)
{
    if (G.Dual_Rx == 0)
        return;
    Time_Plot(2, plot, timePos);
}

void frmMain::Time_Plot(int band, short placeholder, double t)
{
    VbComboBox* list = band == 1 ? Cmbim : Cmbim2;
    CWGraph* g = band == 1 ? CWGraph2 : CWGraph7;
    std::array<float, 31>& im = imOf(band);
    const short first = band == 1 ? G.Im_First_Order : G.Im_First_Order2;
    // The traces keep what the time axis can show, however long the run.
    g->setChartSpan(G.Time_Axis);
    for (int k = 0; k <= 3; ++k) {
        g->Plots(k + 1).setLineStyle(1);
        g->Plots(k + 5).setPointStyle(10);
    }
    auto add = [&](int k, float dbc) {
        const double shown = analyzer::shownLevel(dbc, G.Unit_dBm, G.Avg_Carrier_dBm);
        CWPlot& trace = g->Plots(k + 1);
        trace.ChartXY(t, shown);
        trace.setPointStyle(0);
        g->Plots(k + 5).PlotXvsY(t, shown);
    };
    auto window = [&] {
        if (const auto w = analyzer::timeWindow(t, G.Time_Axis))
            g->Axes(1).SetMinMax(w->first, w->second);
    };
    auto hide = [&](int from) {
        for (int k = from; k <= 3; ++k) {
            g->Plots(k + 1).setLineStyle(0);
            g->Plots(k + 5).setPointStyle(0);
        }
    };
    const QString text = list->Text();
    if (text != QLatin1String("ALL")) {
        im[0] = 1;
        im[1] = analyzer::orderOfEntry(text);
        const float level = placeholder != 0 ? analyzer::kNoLevel : measuredOf(band, 0);
        window();
        hide(1);
        add(0, analyzer::timeLevel(false, level));
    } else {
        const int m = std::clamp(list->ListCount() - 1, 0, 4);
        window();
        hide(m);
        for (int k = 0; k < m; ++k) {
            im[0] = float(k + 1);
            im[1] = first;
            float level = measuredOf(band, k);
            if (placeholder != 0) {
                level = analyzer::kNoLevel;
                lblimdbc((band == 1 ? 0 : 4) + k).setCaption("-198.0");
            }
            add(k, analyzer::timeLevel(true, level));
        }
    }
    eventsAfterDrawing();
}

void frmMain::Apply_Graph_Colors(CWGraph* g, bool print)
{
    static const QColor kPrintLine[4] = {QColor(0, 128, 0), QColor(64, 128, 128),
                                         QColor(255, 0, 255), QColor(128, 128, 0)};
    static const QColor kScreenLine[4] = {QColor(128, 255, 128), QColor(128, 255, 255),
                                          QColor(255, 128, 255), QColor(255, 255, 128)};
    g->setBackColor(print ? QColor(255, 255, 255) : QColor(0, 0, 0));
    for (int k = 0; k <= 3; ++k)
        g->Plots(k + 1).setLineColor(print ? kPrintLine[k] : kScreenLine[k]);
    for (int p = 5; p <= 8; ++p)
        g->Plots(p).setPointColor(print ? QColor(0, 0, 0) : QColor(176, 176, 176));
    for (int a = 1; a <= 2; ++a)
        g->Axes(a).setTickColor(print ? QColor(176, 176, 176) : QColor(255, 255, 255));
}

QRect frmMain::Graph_Area() const
{
    QRect area;
    if (!isVisible())
        return area;
    for (CWGraph* g : {CWGraph1, CWGraph6, CWGraph2, CWGraph7, CWGraph3})
        if (g->isVisibleTo(this))
            area |= g->geometry();
    return area.isEmpty() ? area : area.translated(mapToGlobal(QPoint(0, 0)));
}

void frmMain::Graph_Color_Set(short mode)
{
    const bool print = mode == 1;
    if (CWbtnmode(0).Value()) {
        Apply_Graph_Colors(CWGraph1, print);
        Apply_Graph_Colors(CWGraph6, print);
    } else if (CWbtnmode(1).Value()) {
        Apply_Graph_Colors(CWGraph2, print);
        Apply_Graph_Colors(CWGraph7, print);
    }
}
