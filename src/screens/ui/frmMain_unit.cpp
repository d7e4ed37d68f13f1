// The analyzer screen's unit switch with the axes of each unit, the zoom of the frequency and
// time graphs, and the reference line on all five result graphs.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/AnalyzerRules.h"

void frmMain::Change_Unit(short& sw)
{
    G.Unit_dBm = sw != 0 ? 0 : 1;
    const QString unit = analyzer::unitName(G.Unit_dBm);
    const QString other = analyzer::unitName(G.Unit_dBm == 1 ? 0 : 1);
    for (CWGraph* g : {CWGraph1, CWGraph2, CWGraph3, CWGraph6, CWGraph7})
        g->Axes(2).setCaption("IM Level [" + unit + "]");
    for (int k = 0; k <= 7; ++k) {
        lblimunit(k < 4 ? k : 2 * k + 1).setCaption(unit);
        lblimunit(k < 4 ? k + 4 : 2 * k).setCaption(other);
    }
    Axis_Unit_Set(G.Unit_dBm);
}

// The reference value keeps its number: it is read in the new unit from now on.
void frmMain::Axis_Unit_Set(short dbm)
{
    const analyzer::YRange r = analyzer::resultRange(dbm, CWButton2->Value());
    for (CWGraph* g : {CWGraph1, CWGraph2, CWGraph6, CWGraph7})
        g->Axes(2).SetMinMax(r.min, r.max);
    const analyzer::YRange s = analyzer::sweepRange(dbm);
    CWGraph3->Axes(2).SetMinMax(s.min, s.max);
    CWeditref->setFormatString(".0 \"" + analyzer::unitName(dbm) + "\"");
    for (CWGraph* g : {CWGraph1, CWGraph2, CWGraph6, CWGraph7, CWGraph3})
        g->ClearData();
    CWGraph3->Annotations(1).setCaption(QString());
    CWGraph3->Annotations(2).setCaption(QString());
    CWGraph3->Cursors(4).setVisible(false);
    CWGraph3->Cursors(5).setVisible(false);
}

// Only the tops of the frequency and time graphs move; the sweep graph keeps its range.
void frmMain::CWButton2_ValueChanged(bool value)
{
    const double top = analyzer::resultRange(G.Unit_dBm, value).max;
    for (CWGraph* g : {CWGraph1, CWGraph2, CWGraph6, CWGraph7})
        g->Axes(2).setMaximum(top);
}

void frmMain::CWeditref_ValueChanged(double value)
{
    for (CWGraph* g : {CWGraph1, CWGraph2, CWGraph6, CWGraph7})
        g->Cursors(1).setYPosition(value);
    CWGraph3->Cursors(3).setYPosition(value);
}
