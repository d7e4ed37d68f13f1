#pragma once
// What the remote commands read and set on the screens. The interpreter acts as a local user
// would: it sets controls (whose handlers do the work) and reads what the screens show. The
// forms implement this (remote/ui/FormTarget); the tests use a fake. Shared variables (G) are
// read and written directly by the interpreter.
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/state/RunReadings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace remote {

// The IM order lists the commands search and select.
enum class ImList { Sweep, Band1, Band2 };  // frmswppara.CmbSWPIM, frmMain.Cmbim, frmMain.Cmbim2

// The result lists of the run.
enum class Rows { Band1, Band2, SweepSummary };  // Log_Rows, Log_Rows2, Swp_Summary_Rows

// A result list as a reply reads it: the rows there were when the command ran, each row's text
// by its index (0 = the first). `row` keeps the list alive, so a transfer may read it after a new
// RF-on period has started another; rows appended later are not part of it.
struct RowSnapshot {
    qsizetype count = 0;
    std::function<QString(qsizetype)> row;
    // A list of texts (shared, not copied).
    static RowSnapshot of(const QStringList& rows)
    {
        return {rows.size(), [rows](qsizetype i) { return rows.at(i); }};
    }
};

// What the replies read of a run, and its extremes (core/state/RunReadings.h).
using ::RunExtremes;
using ::RunReadings;

class RemoteTarget {
public:
    virtual ~RemoteTarget() = default;

    // ---- The run ----
    // The run that is on, of any kind, as the run's owner answers (run::Owner::runOn, runKind);
    // nullopt with no run on. What a SET may change during it is the command table's.
    virtual std::optional<run::Kind> runOn() const = 0;

    // ---- RF ----
    // The RF switch of either measurement screen is on.
    virtual bool rfSwitchOn() const = 0;
    // The screens show RF on (what GET RF answers): also while a stop's off frames still go out,
    // so that "0" comes only once both amplifiers are off (a close's or a restart's stop, whose
    // lines are served meanwhile).
    virtual bool rfShownOn() const = 0;
    // RF on for the active screen, asked of the run's owner (run::Owner::start): the call returns
    // once the run's first step waits. Off ends the run as switchRfOff does.
    virtual void setRfButton(bool on) = 0;
    // RF off from outside the screens: the run ends as every run is ended from outside its
    // screen (run::Owner::stop).
    virtual void switchRfOff() = 0;
    // The RF run (frequency, time or sweep) that is on, starting, or has a switch on ends as
    // switchRfOff ends it; any other kind of run goes on (the run's owner decides: a client's
    // connection and its loss).
    virtual void stopRfRun() = 0;
    // An aging switch is on (frmMain.CWBtAging or frmMainTop.CWBtAging); it ends by its own limit.
    virtual bool agingSwitchOn() const = 0;

    // ---- Analyzer screen ----
    // Mode button pressed: 0 frequency, 1 time, 2 sweep (frmMain.CWbtnmode).
    virtual int mode() const = 0;
    virtual void setMode(int index) = 0;
    virtual bool upperBand() const = 0;           // frmMain.CWBtUL
    virtual void setUpperBand(bool on) = 0;
    virtual bool singleSweep() const = 0;         // frmMain.CWbtnswpsingle
    virtual void setSingleSweep(bool on) = 0;
    virtual void setAging(bool on) = 0;           // frmMain.CWBtAging
    virtual void setReference(double v) = 0;      // frmMain.CWeditref
    virtual void changeUnit(int unit) = 0;        // frmMain.Change_Unit
    virtual void graphSet(int view) = 0;          // frmMain.Graph_Set
    virtual void showAnalyzerScreen() = 0;        // SET SCREEN 1's steps on the screens
    virtual void showFieldScreen() = 0;           // frmMainTop.Show

    // ---- Main field screen ----
    virtual QString rssiText() const = 0;         // frmMainTop.lblrssi caption
    // Level bar pointers: 1 = p1, 2 and 3 = p23 (frmMainTop.CWSlide1).
    virtual void setBarPointers(double p1, double p23) = 0;

    // ---- Parameter editor and sweep dialog ----
    virtual double freq(int carrier) const = 0;   // frmParameter.CWeditfreq(1..2)
    virtual void setFreq(int carrier, double v) = 0;
    virtual double level(int carrier) const = 0;  // frmParameter.CWeditpower(1..2)
    virtual void setLevel(int carrier, double v) = 0;
    // The level edit's own limits.
    virtual double levelMin(int carrier) const = 0;
    virtual double levelMax(int carrier) const = 0;
    virtual bool alc() const = 0;                 // frmParameter.CWButton1
    virtual void setAlc(bool on) = 0;
    virtual void enableAlcButton() = 0;
    virtual double sweepFreq(int carrier) const = 0;  // frmswppara.CWeditswpfreq(1..2)
    virtual void setSweepFreq(int carrier, double v) = 0;

    // ---- Lists ----
    virtual QStringList listItems(ImList list) const = 0;
    virtual int listIndex(ImList list) const = 0;
    virtual void selectListIndex(ImList list, int index) = 0;  // its click handler runs

    // ---- Equipment manager ----
    // frmEQPmanager.Select_Time_Axis(index) (its click handler runs), then the list's text.
    virtual void selectTimeAxis(int index) = 0;
    virtual QString timeAxisText() const = 0;

    // ---- Results of the run ----
    virtual RowSnapshot rows(Rows list) const = 0;
    // The run's readings as the screens show them now (frmMain.Readings_Now): the IM tables and
    // levels, the extremes, the IM level captions of both screens, the carriers, the row counts.
    virtual RunReadings readingsNow() const = 0;

    // ---- Main window ----
    virtual void setCaptureKind(CaptureKind kind) = 0;  // frmMDI.Capture_Send_Mode
    virtual void startCapture() = 0;              // frmMDI.Timer_capture enabled for the client
    // Remote display state on (panel, blink, status bar) or off.
    virtual void remoteDisplay(bool on) = 0;
};

} // namespace remote
