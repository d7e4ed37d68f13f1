// The unit switch of the big PIM read-out with the level bar's rescaling, the RSSI read and its
// poll, and the IM caption and extremes a run of the analyzer screen writes here.
#include "screens/ui/frmMainTop.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWSlide.h"
#include "screens/LevelBar.h"
#include "screens/Rssi.h"
#include "screens/ui/frmMainTop_places.h"

void frmMainTop::Unit_Toggle(short& unit)
{
    if (unit != 0 && unit != 1)
        return;
    const bool toDbm = unit == 0;
    unit = toDbm ? 1 : 0;
    VbLabel& big = toDbm ? lblimdbm(0) : lblimdbc(0);
    VbLabel& small = toDbm ? lblimdbc(0) : lblimdbm(0);
    readoutplace::big(big);
    Label2(1).setCaption(toDbm ? "dBc" : "dBm");
    readoutplace::small(small);
    Label2(0).setCaption(toDbm ? "dBm" : "dBc");
    txt_slide_unit->setText(toDbm ? "dBm" : "dBc");
    placeBar(toDbm);
}

// The bar in the unit shown big: the live level back to -200, the run's extremes as texts and
// marks, the reference level as the green/red boundary.
void frmMainTop::placeBar(bool dBm)
{
    CWSlide1->Pointers(1).setValue(-200);
    const float max = dBm ? G.Top_Max_dBm : G.Top_Max_dBc;
    const float min = dBm ? G.Top_Min_dBm : G.Top_Min_dBc;
    txt_max->setText(vb::Format(max, "##0.0"));
    txt_min->setText(vb::Format(min, "##0.0"));
    const levelbar::Scale s =
        levelbar::scale(dBm, G.Tx_Level[0], G.Tx_Level[1], G.Bar_Start, G.Bar_Stop);
    CWSlide1->SetMinMax(s.low, s.high);
    txt_max->setLeft(levelbar::markerLeft(max, s));
    txt_min->setLeft(levelbar::markerLeft(min, s));
    const float reference =
        dBm ? levelbar::meanLevel(G.Tx_Level[0], G.Tx_Level[1]) + G.Bar_Ref : G.Bar_Ref;
    CWSlide1->Pointers(2).setValue(reference);
    CWSlide1->Pointers(3).setValue(reference);
    CWSlide1->Pointers(4).setValue(max);
    CWSlide1->Pointers(5).setValue(min);
}

void frmMainTop::Rssi_Read()
{
    if (m_rssiRead && !m_rssiRead->finished())
        return;
    m_rssiRead = std::make_unique<coro::Started>(rssiRead(), [] {});
    m_rssiRead->start();
}

coro::Task<> frmMainTop::rssiRead()
{
    lblimfreq(2).setCaption("R:");
    const rssi::Request r =
        rssi::choose(G.Dual_Rx, G.Dual_Tx, G.Analyzer_On, G.Upper_Rx_Chosen, G.Im_Freq, G.Im_Freq2);
    const auto data = rssi::dataBytes(r.freqMhz);
    seriallink::Request read;
    read.len = 7;
    read.command = r.command;
    read.index = 1;
    read.tx[6] = data[0];
    read.tx[7] = data[1];
    // While the link is declared failed nothing is sent: there is no reply to wait for, and
    // the older reply in the buffer is not this one.
    if (G.Comm_Fail == 1)
        co_return;
    coro::Task<seriallink::Reply> exchanged = seriallink::exchange(std::move(read));
    const seriallink::Reply sent = co_await exchanged;
    // The poll gives up once a full second has passed (more than 999 ms).
    coro::Task<bool> reply = replied(sent.answered(), 999);
    if (!co_await reply)
        co_return;
    if (const auto level = rssi::fromReply(sent.rx, r.command, G.Level_Offset))
        lblrssi->setCaption(vb::Format(*level, "####0.0"));
}

void frmMainTop::Rssi_Poll(bool on)
{
    Timer_rssi->setEnabled(on);
    lblrssi->setEnabled(on);
}

void frmMainTop::Show_IM_Caption(const QString& order, const QString& freq)
{
    lblimfreq(2).setCaption(order);
    lblimfreq(0).setCaption(freq);
}

void frmMainTop::Show_Extreme(int which, const QString& text, int leftTwips)
{
    VbTextBox* box = which == 0 ? txt_max : txt_min;
    box->setText(text);
    box->setLeft(leftTwips);
}
