// The main field screen's clocks on the virtual clock, its blinks, the RSSI poll and read, and
// the dBm companion of the big read-out.
#include "FieldFixture.h"
#include "core/state/RunOwner.h"
#include "core/link/FrameCodec.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"

class FieldTimers : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        select(" 2112.0", " 43", " 2122.0", " 43", " 2102.0");
        activate();
        quiet();
        // The drive has room: recording starts without a message.
        field()->diskQuery = [] {
            G.Disk_Total_KB = 1000;
            G.Disk_Free_KB = 500;
        };
    }

    void rfOn()
    {
        field()->CWbtnRF_Click();
        ASSERT_TRUE(run::owner().fieldRfOn());
        field()->CWbtnselect(7).setEnabled(true);  // the engine's part once the carriers are on
    }
};

TEST_F(FieldTimers, RfOnTimeLimit)
{
    struct Case {
        short index;
        int seconds;  // RF on for this long
        const char* clock;
    };
    for (const Case& c : {Case{0, 60, "00:01:00"}, Case{6, 3600, "01:00:00"}}) {
        SCOPED_TRACE(c.index);
        G.Rf_On_Time = c.index;
        rfOn();
        frmMainTop* f = field();
        EXPECT_EQ(f->lbl_Time_field->Caption(), "00:00:00");
        EXPECT_TRUE(f->lbl_Time_field->Visible());
        clk::advance((c.seconds - 1) * 1000LL);
        EXPECT_TRUE(run::owner().fieldRfOn());
        clk::advance(1000);
        EXPECT_FALSE(run::owner().fieldRfOn());
        EXPECT_FALSE(forms::get<frmMain>()->CWbtngen->Value());
        EXPECT_EQ(f->lbl_Time_field->Caption(), c.clock);
        EXPECT_FALSE(f->Timer_rf_field->Enabled());
        EXPECT_EQ(f->rfClock.Rf_Min, 0);
        EXPECT_TRUE(messages().isEmpty());
    }
}

TEST_F(FieldTimers, RfOnTimeAlways)
{
    G.Rf_On_Time = 9;
    rfOn();
    EXPECT_FALSE(field()->Timer_rf_field->Enabled());
    clk::advance(4LL * 3600 * 1000);
    EXPECT_TRUE(run::owner().fieldRfOn());
    EXPECT_EQ(field()->lbl_Time_field->Caption(), "00:00:00");
}

// In remote mode the limit's switch-off is the program's own: no question to the operator.
TEST_F(FieldTimers, RfOnTimeLimitInRemoteMode)
{
    G.Rf_On_Time = 0;
    rfOn();
    G.Remote_Mode = 1;
    clk::advance(60000);
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FieldTimers, RecordingIntervals)
{
    struct Case {
        short index;
        int seconds;
        int records;
    };
    for (const Case& c : {Case{1, 3, 3}, Case{6, 29, 0}, Case{6, 60, 2}, Case{7, 120, 2}}) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.seconds);
        G.Rec_Interval = c.index;
        rfOn();
        records = 0;
        field()->CWbtnselect(7).setValue(true);
        EXPECT_EQ(field()->lbrec->ForeColor(), QColor(255, 0, 0));
        clk::advance(c.seconds * 1000LL);
        EXPECT_EQ(records, c.records);
        field()->CWbtnselect(7).setValue(false);
        field()->Rec_time_reset();
        fieldRf(false);
    }
}

TEST_F(FieldTimers, RecordingEveryDay)
{
    G.Rec_Interval = 17;
    rfOn();
    field()->CWbtnselect(7).setValue(true);
    clk::advance(86399LL * 1000);
    EXPECT_EQ(records, 0);
    clk::advance(1000);
    EXPECT_EQ(records, 1);
}

// Released at 7 s of a 10 s interval and pressed again, the recording clock goes on from 7 s.
TEST_F(FieldTimers, ReleasedRecordingKeepsItsCount)
{
    G.Rec_Interval = 4;
    rfOn();
    frmMainTop* f = field();
    f->CWbtnselect(7).setValue(true);
    clk::advance(7000);
    f->CWbtnselect(7).setValue(false);
    EXPECT_EQ(f->lbrec->ForeColor(), QColor(192, 192, 192));
    EXPECT_FALSE(f->Timer1->Enabled());
    clk::advance(20000);
    EXPECT_EQ(records, 0);
    f->CWbtnselect(7).setValue(true);
    clk::advance(2000);
    EXPECT_EQ(records, 0);
    clk::advance(1000);
    EXPECT_EQ(records, 1);
}

// RF off with REC on: one last record, REC released and disabled, the clock cleared.
TEST_F(FieldTimers, RfOffEndsTheRecordingWithOneRecord)
{
    G.Rec_Interval = 6;
    rfOn();
    frmMainTop* f = field();
    f->CWbtnselect(7).setValue(true);
    clk::advance(12000);
    f->CWbtnRF_Click();
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_EQ(records, 1);
    EXPECT_FALSE(f->CWbtnselect(7).Value());
    EXPECT_FALSE(f->CWbtnselect(7).Enabled());
    EXPECT_FALSE(f->Timer1->Enabled());
    EXPECT_EQ(f->recClock.Rec_Sec, 0);
    clk::advance(60000);
    EXPECT_EQ(records, 1);
}

TEST_F(FieldTimers, Blinks)
{
    frmMainTop* f = field();
    rfOn();
    EXPECT_TRUE(f->Timer_RFOut->Enabled());
    const bool before = f->lblRFOn->Visible();
    clk::advance(500);
    EXPECT_NE(f->lblRFOn->Visible(), before);
    fieldRf(false);
    EXPECT_FALSE(f->lblRFOn->Visible());
    EXPECT_FALSE(f->Timer_RFOut->Enabled());

    // "SPU" blinks while the engine's RF is on, and stops itself when it is off.
    forms::get<frmMain>()->CWbtngen->setValue(true);
    f->Timer2->setEnabled(true);
    f->lbltimespu->show();
    clk::advance(300);
    EXPECT_FALSE(f->lbltimespu->Visible());
    clk::advance(300);
    EXPECT_TRUE(f->lbltimespu->Visible());
    forms::get<frmMain>()->CWbtngen->setValue(false);
    clk::advance(300);
    EXPECT_FALSE(f->Timer2->Enabled());
    EXPECT_FALSE(f->lbltimespu->Visible());
}

TEST_F(FieldTimers, DbmCompanion)
{
    frmMainTop* f = field();
    G.Avg_Carrier_dBm = 43.0f;
    f->lblimdbc(0).setCaption("-120.5");
    EXPECT_EQ(f->lblimdbm(0).Caption(), "-77.5");
    f->lblimdbc(0).setCaption("_ _ _._");
    EXPECT_EQ(f->lblimdbm(0).Caption(), "_ _ _._");
}

// The poll greys the PIM read-outs and reads the RSSI at the lowest IM order's frequency.
TEST_F(FieldTimers, RssiPoll)
{
    frmMainTop* f = field();
    G.Level_Offset = 0;
    G.Im_Freq[0] = 1;
    G.Im_Freq[1] = 3;
    G.Im_Freq[3] = 2050.0f;
    f->lblimdbc(0).setEnabled(true);
    PimSource::Settings pim = unit.pim();
    pim.noiseDb = 0;
    pim.floorDbm = -100.0;
    unit.setPim(pim);
    f->Timer_rssi->setEnabled(true);
    clk::advance(1000);
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0],
              (std::vector<uint8_t>{0xAA, 0x07, 0x00, 0x09, 0x01, 0x50, 0x14, 0x6E, 0x80}));
    EXPECT_EQ(f->lblrssi->Caption(), "-100.0");  // word FC17
    EXPECT_EQ(f->lblimfreq(2).Caption(), "R:");
    for (int i : {0, 1, 4}) {
        SCOPED_TRACE(testing::Message() << "Label2(" << i << ")");
        EXPECT_FALSE(f->Label2(i).Enabled());
    }
    EXPECT_FALSE(f->lblimdbc(0).Enabled());
    EXPECT_FALSE(f->lblimdbm(0).Enabled());

    pim.floorDbm = 0.0;  // word FFFF
    unit.setPim(pim);
    clk::advance(1000);
    EXPECT_EQ(f->lblrssi->Caption(), "0.0");

    // No reply: the read-out keeps its value.
    unit.injectFault({SimFault::Kind::Silence, -1, 0x09});
    clk::advance(1000);
    EXPECT_EQ(f->lblrssi->Caption(), "0.0");
    unit.clearFaults();
    G.Comm_Fail = 0;

    // With the analyzer screen in use the first tick stops the poll without reading.
    G.Analyzer_On = 1;
    unit.clearLog();
    clk::advance(1000);
    EXPECT_FALSE(f->Timer_rssi->Enabled());
    EXPECT_TRUE(received().empty());
}

// With no IM order in the band the read still goes out, at element 0 of the table.
TEST_F(FieldTimers, RssiWithoutAnOrder)
{
    G.Im_Freq = {};
    field()->Rssi_Read();
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0][5], 0);
    EXPECT_EQ(received()[0][6], 0);
}

// A measure reply that is short or garbage shows nothing and breaks nothing.
TEST_F(FieldTimers, RssiFromABadReply)
{
    frmMainTop* f = field();
    f->lblrssi->setCaption("-88.8");
    const std::vector<std::vector<uint8_t>> replies = {
        FrameCodec::build(0, 0x09, 1, std::vector<uint8_t>{1, 0, 0}),
        {0x00, 0x11, 0x22},
        FrameCodec::build(3, 0x09, 1),
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(testing::Message() << "reply " << (&r - replies.data()));
        port.replace =
            [&r](const std::vector<uint8_t>& frame) -> std::optional<std::vector<uint8_t>> {
            if (frame[3] == 0x09)
                return r;
            return std::nullopt;
        };
        G.Comm_Fail = 0;
        f->Rssi_Read();
        EXPECT_EQ(f->lblrssi->Caption(), "-88.8");
    }
    port.replace = nullptr;
}

TEST_F(FieldTimers, ReadoutTouchSwitchesTheUnitOrAsksInRemoteMode)
{
    frmMainTop* f = field();
    ASSERT_EQ(G.Top_Unit_dBm, 0);
    f->Readout_Click();
    EXPECT_EQ(G.Top_Unit_dBm, 1);
    G.Remote_Mode = 1;
    f->Readout_Click();
    EXPECT_EQ(G.Top_Unit_dBm, 1);
    EXPECT_EQ(messages(), QStringList{"Now Remote Control\r\nExit?"});
}
