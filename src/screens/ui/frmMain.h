#pragma once
// The analyzer screen: its display side and the RF switch of both measurement screens. The RF
// switch's work is engine::rfRun (engine/RfRun.h: start checks and screen lock through this
// screen, the RF-on frames, the measurement run inside the call, the RF-off frames), run against
// the screens through their faces (AnalyzerRfRunFace and the sequences' and runs' faces it
// makes); the main field screen starts and stops a run by setting this switch.
//
// Split by concern: frmMain.cpp (controls and load), frmMain_rf.cpp (RF button: guards, start
// and stop preparations, start checks, error handler), frmMain_lock.cpp (screen lock, mode
// buttons, indicator), frmMain_rftime.cpp (RF-time limit), frmMain_result.cpp (result
// display and log rows), frmMain_aging.cpp (the aging buttons and clock), frmMain_sweep.cpp and
// frmMain_sweepdata.cpp (the frequency sweep's set-up, buttons, run clock and data store).
// The display: frmMain_view.cpp (layout, activation, views, mode and command buttons),
// frmMain_unit.cpp (unit, zoom, reference line), frmMain_minmax.cpp (min/max annotations),
// frmMain_lists.cpp (IM-order lists, sweep legend, graph events), frmMain_plot.cpp (IM labels,
// markers, time plot, graph colours); their rules in screens/AnalyzerRules.h. The Alt+F4 keys of
// both measurement screens: AltF4Keys.h.
#include "engine/AgingClock.h"
#include "core/state/RunOwner.h"
#include "engine/RunError.h"
#include "engine/SweepRange.h"
#include "engine/SweepStore.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class LogRows;
struct SweepEnds;
}
class CWButton;
class CWGraph;
class CWNumEdit;
class CWSlide;
class QLabel;
class RepaintLimiter;
struct RunReadings;
class VbComboBox;
class VbFrame;

class frmMain : public Form {
    Q_OBJECT

public:
    frmMain();
    ~frmMain() override;
    bool isMdiChild() const override { return true; }
    void Form_Load() override;

    // ---- Controls ----
    CWButton* CWbtngen = nullptr;   // RF button (True = on); its handler runs every run
    CWButton* CWBtAging = nullptr;  // aging button (shown with the aging option)
    CWButton* CWBtUL = nullptr;     // second receive band (pressed = band 2)
    ControlArray<CWButton> CWbtnmode{"CWbtnmode"};      // 0 frequency, 1 time, 2 sweep mode
    ControlArray<CWButton> CWbtnselect{"CWbtnselect"};  // 0 parameter editor
    CWButton* CWbtnreturn = nullptr;     // back to the main field screen
    CWButton* CWbtnswppara = nullptr;    // sweep parameters
    CWButton* CWbtnswphold = nullptr;    // sweep hold
    CWButton* CWbtnswpsingle = nullptr;  // single sweep
    VbComboBox* Cmbim = nullptr;         // IM orders of receive band 1: "ALL", "IM 3", ...
    VbComboBox* Cmbim2 = nullptr;        // the same for receive band 2
    CWNumEdit* CWeditref = nullptr;      // reference line, in the unit shown (PIM alarm threshold)
    CWSlide* CWSlide1 = nullptr;         // sweep slider
    // Result slots 0 to 3 (receive band 1) and 4 to 7 (band 2): caption, level in the screen's
    // unit, level in the other unit.
    ControlArray<VbLabel> lblimfreq{"lblimfreq"};
    ControlArray<VbLabel> lblimdbc{"lblimdbc"};
    ControlArray<VbLabel> lblimdbm{"lblimdbm"};
    ControlArray<VbLabel> lblfreq{"lblfreq"};    // carrier frequency read-outs (1, 2)
    ControlArray<VbLabel> lblpower{"lblpower"};  // carrier level read-outs (1, 2)
    VbLabel* lblindalc = nullptr;        // "ALC ON" / "ALC OFF"
    VbLabel* lblindpower = nullptr;      // "POWER ON" (blinking) / "POWER OFF"
    VbLabel* lbl_Time = nullptr;         // sweep run clock
    QLabel* lbl_Reverse = nullptr;       // reverse-alarm label, hidden until blinked
    CWGraph* CWGraph1 = nullptr;         // band-1 frequency graph
    CWGraph* CWGraph2 = nullptr;         // band-1 time graph
    CWGraph* CWGraph3 = nullptr;         // sweep graph
    CWGraph* CWGraph6 = nullptr;         // band-2 frequency graph
    CWGraph* CWGraph7 = nullptr;         // band-2 time graph
    ControlArray<CWButton> CWbtnled{"CWbtnled"};  // link activity: 0 transmit, 1 receive (hidden)
    PTimer* Timer_RFOut = nullptr;       // 500 ms: blinks "POWER ON"
    PTimer* Timer_rf = nullptr;          // 1 s: RF-time limit of runs begun on the field screen
    PTimer* Timer_Sweep = nullptr;       // 1 s: sweep run clock and sweep-time limit

    // ---- Members ----
    short Rf_Clock_Sec = 0;       // sweep run clock (advanced by Timer_Sweep)
    short Rf_Clock_Min = 0;

    // ---- RF button (frmMain_rf.cpp) ----
    // A change of the RF switch: the run's owner is asked.
    void CWbtngen_ValueChanged(bool value);
    // The RF switch's work, which the run's owner runs: one task, whose first step on a start
    // runs the switch's guards (false when the change is not acted on; a start's refusal has
    // abandoned it).
    void Rf_Work(bool value);
    bool Rf_Guards(bool value);
    // The kind of run an RF start of this screen's mode runs; the sweep mode button is pressed.
    run::Kind runKind() const;
    bool sweepMode() const;
    // What the RF switch's carrier sequences reach through their face (AnalyzerRunFace): a start
    // abandoned (RF off as after an error, the switch usable again); the end of the switch's
    // call (the switch usable again when it is off); the level set-up of this start runs the
    // power ramp.
    void Abandon_Start();
    void End_Of_Call();
    bool rampPlanned() const { return m_rampPlanned; }
    // What the RF switch's work (engine::rfRun) reaches through its face (AnalyzerRfRunFace): the
    // preparation of a start (false when a check refused it: the start was abandoned) and of a
    // stop, and the buttons the start locked released after the stop's off frames; the screen
    // lock of a run and the mode buttons as the run's state allows (frmMain_lock.cpp).
    bool Rf_On_Preparation();
    void Rf_Off_Preparation();
    void Rf_Off_Release();
    void Screen_Lock(bool on);
    void Mode_Buttons();
    void Timer_RFOut_Timer();

    // ---- RF-time limit (frmMain_rftime.cpp) ----
    void Rf_time_reset();
    void Timer_rf_Timer();

    // ---- What the remote replies read of a run (frmMain_readings.cpp) ----
    // The run's results as the screens show them now.
    RunReadings Readings_Now();
    // Readings_Now for the replies while the loop runs; the loops publish them before their
    // first step and after every step.
    void Publish_Readings();

    // ---- aging run ----
    // Both carriers at 35.0 dBm for the aging time, the screens locked (frmMain_aging.cpp).
    PTimer* Timer_Aging = nullptr;  // 1 s: aging clock and aging-time limit
    engine::AgingClock agingClock;  // Aging_Clock_Sec, Aging_Clock_Min
    void CWBtAging_ValueChanged(bool value);
    // An aging run asked of the run's owner as `who` asks (the analyzer screen's button, the main
    // field screen's, the client); false when the owner refused it.
    bool startAging(run::Who who);
    void Timer_Aging_Timer();
    void Aging_time_reset();
    // Builds the aging timer and wires the aging button (from the constructor).
    void buildAging();

    // ---- Result display and log rows (frmMain_result.cpp) ----
    void Show_Carrier_Levels(int band);
    void Clear_IM_Results(int band, int firstSlot);
    engine::Trap Show_IM_Result(int band, int slot, short order, float freqMhz, float level);
    void lblimdbc_Change(int index);
    void Insert_PIM_Value(const short& order, const QString& freq, const QString& level);
    void Insert_PIM_Value2(const short& order, const QString& freq, const QString& level);

    // ---- Routines of the sweep and the display that the run's faces call ----
    // While one lives, a run's step draws: the markers and the time plot let no events run
    // (the touches, timers and client lines that come meanwhile are served between the run's
    // steps, never on top of one).
    class StepDrawing {
    public:
        explicit StepDrawing(frmMain& m) : m_m(m), m_was(std::exchange(m.m_stepDrawing, true)) {}
        ~StepDrawing() { m_m.m_stepDrawing = m_was; }
        StepDrawing(const StepDrawing&) = delete;
        StepDrawing& operator=(const StepDrawing&) = delete;

    private:
        frmMain& m_m;
        bool m_was;
    };
    void ClearSweepData();
    void Sweep_Slide_Set();
    void Show_IM_Markers(short a, short b);
    void Time_Plot_Add(short plot, double timePos);
    void Time_Plot_Add2(short plot, double timePos);
    void MinMaxDisp();
    void MinMaxDisp2();
    void MinMaxRepos();
    // The IM order whose readings each slot's extremes hold (G.Slot_Min/Max and Slot_Min2/Max2,
    // slots 1..4; 0 none yet): the measurement step restarts a slot's extremes when its order
    // changes, and the annotations show only the extremes of the order the slot now measures.
    std::array<short, 5> Slot_Order{};
    std::array<short, 5> Slot_Order2{};

    // ---- Analyzer display: layout, views and modes (frmMain_view.cpp) ----
    ControlArray<VbFrame> Frame5{"Frame5"};       // result frames 0..7 (band 1: 0..3)
    ControlArray<VbLabel> lblimunit{"lblimunit"}; // unit captions: frame k's pair (k, k+4) or (2k+1, 2k)
    ControlArray<VbLabel> Label1{"Label1"};       // 6 "Ref. Line", 7 "IM  :"
    ControlArray<VbLabel> Label4{"Label4"};       // legend captions: 0 "Freq Up", 1 "Freq Down"
    VbLabel* lblCmbL = nullptr;                   // band captions of the two lists (view 0)
    VbLabel* lblCmbU = nullptr;
    CWButton* CWButton2 = nullptr;                // zoom: "Zoom In" released, "Zoom Out" pressed
    CWButton* CWbtCapture = nullptr;              // screen capture
    QWidget* frmswp = nullptr;                    // sweep panel
    QWidget* frmswp1 = nullptr;                   // shown and hidden with the sweep panel
    QWidget* Frame3 = nullptr;                    // sweep legend
    CWGraph* CWGraph4 = nullptr;                  // sweep legend's sample lines

    void Form_Activate() override;
    // View 0 both bands, 1 band 1, 2 band 2; a single-band plan always gets 1 (written back).
    void Graph_Set(short& view);
    void CWbtnmode_ValueChanged(int index, bool value);
    // The program's own choice of a mode (a client's): the button shows it and its work runs,
    // with no touch to refuse.
    void chooseMode(int index);
    void CWbtnreturn_ValueChanged(bool value);
    void CWbtnselect_ValueChanged(int index, bool value);
    void CWbtCapture_ValueChanged(bool value);
    void CWbtnswppara_ValueChanged(bool value);
    // BtAging shown beside a narrower RF button (on) or hidden.
    void Aging_Layout(bool on);
    // Graph heights of the two-band view and of a single-band view, twips.
    static constexpr int kHalfGraphTwips = 3120;
    static constexpr int kFullGraphTwips = 6360;

    // ---- Units, zoom and reference line (frmMain_unit.cpp) ----
    void Change_Unit(short& sw);  // non-zero: dBc, 0: dBm
    void CWButton2_ValueChanged(bool value);
    void CWeditref_ValueChanged(double value);

    // ---- IM-order lists, sweep legend, graph events (frmMain_lists.cpp) ----
    // The list of receive band 1 (Cmbim) and, when `band2` is given, of band 2 (Cmbim2) built
    // again from the IM calculations just made: "ALL" and `count` orders from the band's lowest
    // order found (none when none was found); then in each the entry `select`, or "ALL" when the
    // list has no such entry. Both lists are filled before either choice: a choice's click runs
    // an event pass (the graph's markers), and a remote line served there reads both lists whole.
    struct ListBuild {
        short count;
        short select;
    };
    void Rebuild_Lists(ListBuild band1, std::optional<ListBuild> band2);
    void Cmbim_Click();
    void Cmbim2_Click();
    void CWGraph_CursorMove(int graph, int index, double x, double y);
    void CWGraph_DoubleClick(int graph);
    void CWGraph2_MouseMove();
    int timeRestarts() const { return m_timeRestarts; }  // restarts of the time graphs so far

    // ---- IM labels, markers, time plot, colours (frmMain_plot.cpp) ----
    short Show_IM_Freq();
    short Show_IM_Freq2();
    void Plot_IM_Marker(short order, short plot, float level);
    void Plot_IM_Marker2(short order, short plot, float level);
    void Graph_Color_Set(short mode);  // 1 print colours, else screen colours
    // The graph area as shown, in screen pixels: the result graphs the mode and view show (the
    // sweep graph in sweep mode); empty while the screen is hidden.
    QRect Graph_Area() const;

    // ---- frequency sweep ----
    // Preparation, buttons and run clock (frmMain_sweep.cpp); the sweep data store and peak
    // markers (frmMain_sweepdata.cpp). Sweep_Slide_Set and ClearSweepData are declared above.
    short Swp_Cycle_Count = 0;  // completed cycles of the run
    // Summary record n of cycle n (1 to 1000); element 0 is not used.
    std::vector<engine::SweepSummary> Swp_Summaries =
        std::vector<engine::SweepSummary>(engine::kSummaryCap + 1);
    void Sweep_IM_Setup();
    // The carriers' sweep ends and the sweep graph's range for the order; Division by zero for
    // an order below 3 (the callers show the out-of-range message).
    engine::Trap Sweep_Range_Check(short order, int f1Start, int f2Start);
    void Sweep_Time_Enable(bool enabled);
    void CWbtnswphold_ValueChanged(bool value);
    void CWbtnswpsingle_ValueChanged(bool value);
    // The program's own choice of a single or continuous sweep, as chooseMode.
    void chooseSingleSweep(bool on);
    void CWBtUL_ValueChanged(bool value);
    void Timer_Sweep_Timer();
    void SweepMaxHold(bool upper);
    void Sweep_Peak_Label(bool upper);
    void AddSweepCnt();
    void AddMinMax();
    void SweepDataReplace(bool upper);
    // The completed cycle handed to the store, and the current-cycle extremes reset.
    void Sweep_Cycle_End();
    // True in the second-band view: the band button pressed on a plan with two receive bands.
    bool sweepSecondBand() const;
    // The plan facts and band button the sweep's windows and products are chosen by.
    engine::SweepPlan sweepPlan() const;
    // The sweep dialog's carrier ends (its start and end fields).
    static engine::SweepEnds sweepEnds();
    // The sweep graph's cursors and labels, and the sweep buttons' and run clock's handlers.
    void Sweep_Wire();

private:
    // What a mode button's and the single-sweep button's change does, a touch's or the program's.
    void modeWork(int index);
    void singleSweepWork(bool value);
    void buildControls();
    void buildCommandButtons();
    void buildInputs();
    void buildReadouts();
    void buildGraphs();
    void buildTimers();
    void layoutControls();

    // ---- Steps of the groups above, in the groups' files ----
    // The steps of a start's preparation and the error handler.
    bool Start_Checks();
    void Level_Setup();
    void Error_Handler(const engine::RunError& e);
    // The run ends itself: the RF switch off through the run's owner; nothing when off.
    void Rf_Button_Off();

    // One row of the log (frmMain_result.cpp); a log whose file took no more ends the run.
    void Append_Log_Row(std::shared_ptr<engine::LogRows>& rows, short order, const QString& freq,
                        const QString& level);



    // The main field screen's maximum and minimum of a shown result.
    engine::Trap Field_Extremes(float level);

    // Building and laying out the display; the per-band work of the lists, markers and graphs.
    void buildDisplay();
    void buildResultFrames();
    void buildDisplayButtons();
    void buildSweepPanel();
    void setupInputs();
    void setupGraphs();
    void wireDisplayHandlers();
    void layoutDisplay();
    void IM_Frame_Layout(short view);
    void Axis_Unit_Set(short dbm);
    void Sweep_Legend_Draw();
    void List_Click(int band);
    void Time_Restart(int band);
    // False when a run started in a marker's event pass: its own markers and levels stand.
    bool Show_Band_Markers(int band, short placeholder);
    void Time_Plot(int band, short placeholder, double t);
    short Show_Band_Freq(int band);
    void MinMax_Band(int band);
    void Band_Graphs_Shown();
    static void Apply_Graph_Colors(CWGraph* g, bool print);
    int m_timeRestarts = 0;
    int m_runStarts = 0;  // runs started so far (their RF-on sequences)
    bool m_stepDrawing = false;  // a run's step draws (StepDrawing)
    // After a marker or a time point: what waits runs, unless a run's step draws.
    void eventsAfterDrawing();

    bool m_rampPlanned = false;  // the level set-up of this start runs the power ramp
    std::unique_ptr<RepaintLimiter> m_repaints;  // while RF is on
};

namespace forms {
frmMain* frmMain_();
}
