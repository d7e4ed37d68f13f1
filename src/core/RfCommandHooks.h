#pragma once
// The controls of other screens that the command senders read and write, wired by those screens
// and by tests. An unset reader gives the control's start value; an unset writer does nothing.
#include <QString>
#include <functional>

struct RfCommandHooks {
    // frmParameter.CWeditoffset(1): the level offset in dB.
    std::function<double()> levelOffset;
    // frmParameter.CWButton1: the ALC button is on.
    std::function<bool()> alcButtonOn;
    // frmMain.CWBtAging or frmMainTop.CWBtAging is on.
    std::function<bool()> agingOn;
    // frmEQPmanager.lblrequest(element).Caption := text.
    std::function<void(int element, const QString& text)> selfTestLabel;
    // frmEQPmanager.CWbtnselftest.Enabled := on.
    std::function<void(bool on)> selfTestButtonEnabled;
};
