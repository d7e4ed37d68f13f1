// The system settings screen: its activation from the shared settings, the steppers and their
// ends, press-and-hold on the virtual clock, Back, Defaults in both modes, the bandwidth caution,
// the ALC and aging switches (with the aging re-layout of the main field screen) and the
// information panel.
#include "SitesFixture.h"

#include "common/LayoutCheck.h"
#include "core/state/Hooks.h"
#include "logbook/Readings.h"
#include "platform/VbNum.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/frmsysinfo.h"

#include <QSlider>

namespace {

class SettingsScreenTest : public SitesFixture {
protected:
    void SetUp() override
    {
        SitesFixture::SetUp();
        G.Rec_Interval = 0;
        G.Rf_On_Time = 3;
        G.Band_Width = 2;
        G.Spu_Time = 0;
        G.Bar_Ref = -153;
        sys = forms::get<frmsysinfo>();
        sys->diskQuery = [this] {
            G.Disk_Total_KB = diskTotal;
            G.Disk_Free_KB = diskFree;
        };
    }

    // The main field screen's SETTING button: the screen shown, its activation run.
    void open()
    {
        forms::setActive(nullptr);
        sys->Show();
        settle();
    }
    void advanced()
    {
        push(*sys->CWButton7);
        ASSERT_TRUE(sys->Picture4(0).Enabled());
    }
    static void pushTimes(CWButton* b, int times)
    {
        for (int i = 0; i < times; ++i)
            push(*b);
    }
    // A finger on the button and off it again, as the screen sees it.
    static void fingerDown(CWButton* b) { QTest::mousePress(b, Qt::LeftButton); }
    static void fingerUp(CWButton* b) { QTest::mouseRelease(b, Qt::LeftButton); }

    Shown caution() const
    {
        return {"When the PIM operating program is restarted,\r\nthe default setting value is 1.2KHz. ", 16,
                "Caution. Filter Bandwidth"};
    }

    frmsysinfo* sys = nullptr;
    qint64 diskTotal = 1000;
    qint64 diskFree = 250;
};

} // namespace

TEST_F(SettingsScreenTest, ActivationShowsTheSettingsInBasicMode)
{
    G.Rec_Interval = 5;
    G.Rf_On_Time = 9;
    G.Spu_Time = 12;
    G.Bar_Ref = -120;
    par->CWButton1->setValue(false);
    open();
    EXPECT_EQ(sys->txt_inter->Text(), "20s");
    EXPECT_EQ(sys->txt_rf->Text(), "Always");
    EXPECT_EQ(sys->txt_bw->Text(), "1.2k");
    EXPECT_EQ(sys->CWNum_time->Value(), 12);
    EXPECT_EQ(sys->CWNum_gp->Value(), -120);
    EXPECT_FALSE(sys->CWbtalc2->Value());
    EXPECT_TRUE(messages().empty());
    for (int k = 0; k <= 5; ++k) {
        EXPECT_FALSE(sys->Picture4(k).Enabled()) << k;
        EXPECT_FALSE(sys->Label12(k).Enabled()) << k;
        EXPECT_EQ(sys->Picture4(k).BackColor(), QColor(200, 231, 232)) << k;
    }
    for (QWidget* w : {static_cast<QWidget*>(sys->CWBt_bwup), static_cast<QWidget*>(sys->CWNum_gp),
                       static_cast<QWidget*>(sys->CWBtAging2), static_cast<QWidget*>(sys->Slidesnd)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(sys->Picture3->isEnabled());
    EXPECT_TRUE(sys->CWBt_rfup->isEnabled());
    EXPECT_EQ(sys->CWButton7->OnText(), "Advanced");
    EXPECT_EQ(sys->CWButton7->OffText(), "Advanced");
    // The alarm volume is audible until changed.
    EXPECT_EQ(sys->Slidesnd->value(), 5);

    advanced();
    EXPECT_EQ(sys->Picture4(0).BackColor(), QColor(158, 211, 215));
    EXPECT_TRUE(sys->CWBt_gpup->isEnabled());
    EXPECT_EQ(sys->CWButton7->Caption(), "Basic");
    // Every activation returns to Basic.
    sys->Hide();
    open();
    EXPECT_FALSE(sys->Picture4(0).Enabled());
}

TEST_F(SettingsScreenTest, SteppersStopAtTheirEnds)
{
    G.Rec_Interval = 16;
    G.Rf_On_Time = 1;
    G.Band_Width = 8;
    open();
    advanced();
    clearMessages();
    const struct {
        CWButton* button;
        VbTextBox* shown;
        const char* text;
    } cases[] = {
        {sys->CWBt_intvup, sys->txt_inter, "24h"}, {sys->CWBt_rfdown, sys->txt_rf, "1m"},
        {sys->CWBt_bwup, sys->txt_bw, "50k"},      {sys->CWBt_intvdown, sys->txt_inter, "OFF"},
        {sys->CWBt_rfup, sys->txt_rf, "Always"},   {sys->CWBt_bwdown, sys->txt_bw, "300"},
    };
    for (const auto& c : cases) {
        pushTimes(c.button, 20);
        EXPECT_EQ(c.shown->Text(), c.text) << c.button->objectName().toStdString();
    }
    EXPECT_EQ(sys->Intv_Index, 0);
    EXPECT_EQ(sys->Rf_Index, 9);
    EXPECT_EQ(sys->Bw_Index, 0);

    // The numeric fields hold at their limits; the bar's up button lowers the limit.
    pushTimes(sys->CWBt_timeup, 70);
    EXPECT_EQ(sys->CWNum_time->Value(), 60);
    pushTimes(sys->CWBt_timedown, 70);
    EXPECT_EQ(sys->CWNum_time->Value(), 0);
    push(*sys->CWBt_gpup);
    EXPECT_EQ(sys->CWNum_gp->Value(), -154);
    pushTimes(sys->CWBt_gpdown, 100);
    EXPECT_EQ(sys->CWNum_gp->Value(), -60);
    pushTimes(sys->CWBt_gpup, 150);
    EXPECT_EQ(sys->CWNum_gp->Value(), -200);
}

// The lists and the numbers become settings only at Back; the data log reads the texts shown.
TEST_F(SettingsScreenTest, BackStoresTheChosenValues)
{
    open();
    advanced();
    pushTimes(sys->CWBt_intvdown, 1);
    pushTimes(sys->CWBt_rfup, 9);
    pushTimes(sys->CWBt_bwup, 2);
    pushTimes(sys->CWBt_timeup, 7);
    pushTimes(sys->CWBt_gpdown, 3);
    EXPECT_EQ(G.Rf_On_Time, 3);
    EXPECT_EQ(G.Band_Width, 2);
    const logbook::SettingsTexts t = logbook::settingsTexts();
    EXPECT_EQ(t.interval, "OFF");
    EXPECT_EQ(t.rfOnTime, "Always");
    EXPECT_EQ(t.bandwidth, "5k");
    EXPECT_EQ(t.limit, "-150");
    EXPECT_EQ(t.os, "Windows XP SP3");

    push(*sys->CWButton2);
    EXPECT_EQ(G.Rec_Interval, 0);
    EXPECT_EQ(G.Rf_On_Time, 9);
    EXPECT_EQ(G.Band_Width, 4);
    EXPECT_EQ(G.Spu_Time, 7);
    EXPECT_EQ(G.Bar_Ref, -150.0f);
    EXPECT_FALSE(sys->isVisible());
    EXPECT_TRUE(forms::get<frmMainTop>()->isVisible());
}

TEST_F(SettingsScreenTest, DefaultsInBasicChangeOnlyRecAndRfOn)
{
    G.Rec_Interval = 9;
    G.Rf_On_Time = 8;
    G.Band_Width = 5;
    G.Spu_Time = 20;
    G.Bar_Ref = -100;
    par->CWButton1->setValue(false);
    open();
    sys->CWBtAging2->setValue(true);
    push(*sys->CWButton1);
    EXPECT_EQ(sys->txt_inter->Text(), "OFF");
    EXPECT_EQ(sys->Intv_Index, 0);
    EXPECT_EQ(sys->txt_rf->Text(), "10m");
    EXPECT_EQ(sys->Rf_Index, 3);
    EXPECT_EQ(sys->txt_bw->Text(), "10k");
    EXPECT_EQ(sys->Bw_Index, 5);
    EXPECT_EQ(sys->CWNum_time->Value(), 20);
    EXPECT_EQ(sys->CWNum_gp->Value(), -100);
    EXPECT_FALSE(sys->CWbtalc2->Value());
    EXPECT_TRUE(sys->CWBtAging2->Value());
}

TEST_F(SettingsScreenTest, DefaultsInAdvancedGiveTheWholeSet)
{
    G.Rec_Interval = 9;
    G.Rf_On_Time = 8;
    G.Band_Width = 5;
    G.Spu_Time = 20;
    G.Bar_Ref = -100;
    par->CWButton1->setValue(false);
    open();
    advanced();
    sys->CWBtAging2->setValue(true);
    clearMessages();
    push(*sys->CWButton1);
    EXPECT_EQ(sys->CWNum_time->Value(), 0);
    EXPECT_EQ(sys->CWNum_gp->Value(), -153);
    EXPECT_EQ(sys->txt_inter->Text(), "OFF");
    EXPECT_EQ(sys->Intv_Index, 0);
    EXPECT_EQ(sys->txt_rf->Text(), "10m");
    EXPECT_EQ(sys->Rf_Index, 3);
    EXPECT_EQ(sys->txt_bw->Text(), "1.2k");
    EXPECT_EQ(sys->Bw_Index, 2);
    EXPECT_TRUE(sys->CWbtalc2->Value());
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_FALSE(sys->CWBtAging2->Value());
    EXPECT_TRUE(messages().empty());
}

// One step at the press, nothing more for 2 s, then a hold step every 0.1 s until the release.
TEST_F(SettingsScreenTest, HoldStepsOnTheProgramClock)
{
    open();
    advanced();
    fingerDown(sys->CWBt_gpup);
    EXPECT_EQ(sys->CWNum_gp->Value(), -154);
    clk::advance(2000);
    EXPECT_EQ(sys->CWNum_gp->Value(), -154);
    clk::advance(100);
    EXPECT_EQ(sys->CWNum_gp->Value(), -159);
    clk::advance(400);
    EXPECT_EQ(sys->CWNum_gp->Value(), -179);
    fingerUp(sys->CWBt_gpup);
    clk::advance(2000);
    EXPECT_EQ(sys->CWNum_gp->Value(), -179);

    fingerDown(sys->CWBt_timeup);
    clk::advance(2300);
    EXPECT_EQ(sys->CWNum_time->Value(), 4);
    fingerUp(sys->CWBt_timeup);
    clk::advance(1000);
    EXPECT_EQ(sys->CWNum_time->Value(), 4);
}

// A held button that is disabled (Basic) or hidden (Back) stops repeating.
TEST_F(SettingsScreenTest, HoldStopsWhenTheButtonGoesAway)
{
    open();
    advanced();
    fingerDown(sys->CWBt_gpdown);
    clk::advance(2200);
    EXPECT_EQ(sys->CWNum_gp->Value(), -142);
    short basic = 1;
    sys->Mode_Show(basic);
    clk::advance(2000);
    EXPECT_EQ(sys->CWNum_gp->Value(), -142);

    advanced();
    fingerDown(sys->CWBt_timeup);
    clk::advance(2200);
    EXPECT_EQ(sys->CWNum_time->Value(), 3);
    sys->Hide();
    clk::advance(2000);
    EXPECT_EQ(sys->CWNum_time->Value(), 3);
}

TEST_F(SettingsScreenTest, BandwidthCautionOnAChangeAwayFromTheStartValue)
{
    open();
    advanced();
    clearMessages();
    push(*sys->CWBt_bwup);
    EXPECT_EQ(sys->txt_bw->Text(), "2.5k");
    EXPECT_EQ(messages(), std::vector<Shown>{caution()});
    clearMessages();
    push(*sys->CWBt_bwdown);
    EXPECT_EQ(sys->txt_bw->Text(), "1.2k");
    EXPECT_TRUE(messages().empty());

    // At activation with a bandwidth other than the start one: once, also when the text stays.
    for (int round = 0; round < 2; ++round) {
        G.Band_Width = 3;
        sys->Hide();
        clearMessages();
        open();
        EXPECT_EQ(messages(), std::vector<Shown>{caution()}) << round;
    }
    G.Band_Width = 2;
    sys->Hide();
    clearMessages();
    open();
    EXPECT_TRUE(messages().empty());
}

TEST_F(SettingsScreenTest, AlcSwitchSetsTheProgramWideAlc)
{
    frmMain* analyzer = forms::get<frmMain>();
    par->CWButton1->setValue(true);
    open();
    EXPECT_TRUE(sys->CWbtalc2->Value());
    advanced();
    push(*sys->CWbtalc);
    EXPECT_FALSE(sys->CWbtalc2->Value());
    EXPECT_FALSE(par->CWButton1->Value());
    EXPECT_EQ(G.Alc_Saved, 1);
    EXPECT_EQ(analyzer->lblindalc->Caption(), "ALC OFF");
    EXPECT_FALSE(logbook::settingsTexts().alcOn);
    sys->CWbtalc2->setValue(true);
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_EQ(analyzer->lblindalc->Caption(), "ALC ON");
}

TEST_F(SettingsScreenTest, AgingSwitchRelaysBothMeasurementScreens)
{
    frmMainTop* field = forms::get<frmMainTop>();
    frmMain* analyzer = forms::get<frmMain>();
    open();
    advanced();
    // What the operator sees of the switch on the main field screen: the aging button shown or
    // not, and the column of buttons beside the read-outs (RF, aging, settings, sound, analyzer,
    // capture) inside the screen with no button over another.
    for (const bool value : {true, false, true, false}) {
        SCOPED_TRACE(value ? "aging on" : "aging off");
        sys->CWBtAging2->setValue(value);
        EXPECT_EQ(field->CWBtAging->isVisibleTo(field), value);
        EXPECT_EQ(analyzer->CWBtAging->isVisibleTo(analyzer), value);
        const QRect rf(field->CWbtnRF->mapTo(field, QPoint(0, 0)), field->CWbtnRF->size());
        QList<QWidget*> column;
        for (CWButton* b : field->findChildren<CWButton*>()) {
            const QRect r(b->mapTo(field, QPoint(0, 0)), b->size());
            if (b->isVisibleTo(field) && r.left() < rf.right() && r.right() > rf.left()) {
                column << b;
                EXPECT_TRUE(field->rect().contains(r)) << b->objectName().toStdString();
            }
        }
        for (QWidget* b : {static_cast<QWidget*>(field->CWbtnRF), static_cast<QWidget*>(&field->CWbtnselect(5)),
                           static_cast<QWidget*>(&field->CWbtnselect(2)), static_cast<QWidget*>(&field->CWbtnselect(1)),
                           static_cast<QWidget*>(&field->CWbtCaputure(8))})
            EXPECT_TRUE(column.contains(b)) << b->objectName().toStdString() << " not in the column";
        EXPECT_EQ(column.contains(field->CWBtAging), value);
        EXPECT_EQ(layoutcheck::overlapsAmong(column, field), QStringList());
    }
    // A press on the switch itself shows no message.
    EXPECT_TRUE(messages().empty());

    // The label button toggles the switch; only switching it on tells what aging does.
    const Shown info{"When Aging is ON, 2 tones are output from the front panel port. Please be careful.\r\n"
                     "The default settings are\r\n"
                     "Carrier Power : 35dBm, Filter Bandwith :1.2KHz.",
                     64, "Information. Default Settings"};
    push(*sys->CWBtAging);
    EXPECT_TRUE(sys->CWBtAging2->Value());
    EXPECT_EQ(messages(), std::vector<Shown>{info});
    clearMessages();
    push(*sys->CWBtAging);
    EXPECT_FALSE(sys->CWBtAging2->Value());
    EXPECT_TRUE(messages().empty());
}

TEST_F(SettingsScreenTest, InformationPanel)
{
    G.Cal_Date = "20240315";
    G.Hw_Version = "V00000150";
    G.Serial_No = "12345678";
    G.Model_Code = "Z7Q";
    diskTotal = 0;  // the drive could not be read
    diskFree = 0;
    open();
    EXPECT_EQ(sys->lblcal->Caption(), "2024 03 15");
    EXPECT_EQ(sys->lblhv->Caption(), "V1.50");
    EXPECT_EQ(sys->lblsn->Caption(), "S/N 12345678");
    EXPECT_EQ(sys->lblmodel->Caption(), "PIM Z7Q");
    EXPECT_EQ(sys->lblsv->Caption(), "V2.2.3");
    EXPECT_EQ(sys->lblos->Caption(), "Windows XP SP3");
    EXPECT_EQ(sys->lblspace->Caption(), "0 %");
    EXPECT_FALSE(sys->Label1(8).isVisibleTo(sys));  // the "OS:" caption
    EXPECT_TRUE(sys->lblos->isVisibleTo(sys));

    // The plan of the fixture: one receive band, equal carrier ranges.
    EXPECT_EQ(sys->lbltxf->Caption(), vb::Str(G.Tx_Start[1]) + " - " + vb::Str(G.Tx_Stop[1]));
    EXPECT_EQ(sys->lblrxf->Caption(), vb::Str(G.Rx_Start) + " - " + vb::Str(G.Rx_Stop));
    auto secondLines = [this] {
        return std::vector<bool>{sys->lbltxf2->isVisibleTo(sys), sys->Shape2->isVisibleTo(sys),
                                 sys->lblrxf2->isVisibleTo(sys), sys->Shape1(9).isVisibleTo(sys)};
    };
    EXPECT_EQ(secondLines(), std::vector<bool>({false, false, false, false}));

    // A second receive band: its line shows.
    G.Dual_Rx = 1;
    G.Rx2_Start = 1710;
    G.Rx2_Stop = 1785;
    sys->Hide();
    diskTotal = 2000;
    diskFree = 500;
    open();
    EXPECT_EQ(sys->lblrxf2->Caption(), " 1710 -  1785");
    EXPECT_EQ(secondLines(), std::vector<bool>({false, false, true, true}));
    EXPECT_EQ(sys->lblspace->Caption(), "25 %");

    // The AWS/PCS unit: four fixed ranges.
    G.Dual_Tx = 1;
    sys->Hide();
    open();
    EXPECT_EQ(sys->lbltxf->Caption(), "1930 - 1995");
    EXPECT_EQ(sys->lblrxf->Caption(), "1710 - 1755");
    EXPECT_EQ(sys->lbltxf2->Caption(), "2110 - 2155");
    EXPECT_EQ(sys->lblrxf2->Caption(), "1850 - 1910");
    EXPECT_EQ(secondLines(), std::vector<bool>({true, true, true, true}));
}
