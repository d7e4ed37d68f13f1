// The parameter editor's frequency edits: refusals, read-outs, the Auto IM search as the user
// starts it (typed and by the up button), the search lock after activation, and the IM values
// and IM-order lists it leaves.
#include "ParamFixture.h"
#include "common/StandInRf.h"

#include "platform/VbNum.h"
#include "platform/ui/controls/VbComboBox.h"

#include <array>

namespace {

const QString kOutOfRange = "Out of range the frequency band.";
const Message kRefused{kOutOfRange, 16, "Frequency ERROR"};
const Message kNotFound{"IM Frequency is not found.\r\nChecking again.", 48, "CHECK VALUE"};

class ParamFrequencyTest : public ParamFixture {
protected:
    // The carrier-1 read-out of the analyzer screen, at every write.
    QStringList watchReadout()
    {
        QStringList* seen = &readouts;
        analyzer->lblfreq(1).onChange = [this, seen] { seen->append(analyzer->lblfreq(1).Caption()); };
        return {};
    }
    // A value typed into F_i by the user: a touch (which opens the search), the digits, Enter.
    void type(int i, const QString& text)
    {
        QTest::mouseClick(&par->CWeditfreq(i), Qt::LeftButton);
        clk::Do_Events();
        par->CWeditfreq(i).selectAll();
        QTest::keyClicks(&par->CWeditfreq(i), text);
        QTest::keyClick(&par->CWeditfreq(i), Qt::Key_Return);
    }
    QStringList readouts;
};

// Changes written by code (a carrier record, the remote server): the editor has been shown, so
// the search stays locked; only the refusals act.
TEST_F(ParamFrequencyTest, RefusedFrequenciesComeBackWithOneMessage)
{
    struct Case {
        const char* name;
        short plan;
        double f1, f2;
        int element;
        double to;
        bool accepted;
        bool rfOff;
    };
    const Case cases[] = {
        {"AWS/PCS 1995.0", 36, 1940, 2150, 1, 1995.0, true, false},
        {"AWS/PCS 1995.1", 36, 1940, 2150, 1, 1995.1, false, false},
        {"AWS/PCS 2109.9", 36, 1940, 2150, 1, 2109.9, false, false},
        {"AWS/PCS 2110.0", 36, 1940, 2150, 1, 2110.0, true, false},
        {"AWS/PCS F2 2000.0", 36, 1940, 2150, 2, 2000.0, false, false},
        {"WCDMA 2000 is no gap", 0, 2110, 2170, 1, 2140.0, true, false},
        {"F1 = F2", 0, 2110, 2170, 1, 2170.0, false, true},
        {"F2 = F1", 0, 2110, 2170, 2, 2110.0, false, true},
        {"F2 below F1", 36, 2000, 2150, 2, 1990.0, false, true},
    };
    showEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePlan(c.plan, c.f1, c.f2);
        par->Form_Activate();
        testsupport::rfSwitchAlone();  // the RF state alone, no measurement
        analyzer->lblfreq(c.element).setCaption("before");
        clearMessages();

        par->CWeditfreq(c.element).setValue(c.to);

        const double expected = c.accepted ? c.to : (c.element == 1 ? c.f1 : c.f2);
        EXPECT_EQ(par->CWeditfreq(c.element).Value(), expected);
        EXPECT_EQ(messages(), c.accepted ? std::vector<Message>{} : std::vector<Message>{kRefused});
        EXPECT_EQ(analyzer->CWbtngen->Value(), !c.rfOff);
        EXPECT_EQ(analyzer->lblfreq(c.element).Caption(), c.accepted ? vb::Format(c.to, "####0.0") : "before");
        // Freq_Guard, Freq_Dir, Freq_Inc_Held, Freq_Dec_Held
        EXPECT_EQ((std::array<short, 4>{G.Freq_Guard, G.Freq_Dir, G.Freq_Inc_Held, G.Freq_Dec_Held}),
                  (std::array<short, 4>{}));
    }
}

TEST_F(ParamFrequencyTest, GuardsTakeTheChangeAsItIs)
{
    usePlan(0, 2110, 2170);
    testsupport::rfSwitchAlone();  // the RF state alone, no measurement
    G.Cfg_Applying = 1;
    par->CWeditfreq(1).setValue(2170);  // equal, but the configuration is being applied
    G.Cfg_Applying = 0;
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2170);
    G.Freq_Guard = 1;  // the sweep dialog's next write
    par->CWeditfreq(2).setValue(2120);
    EXPECT_EQ(par->CWeditfreq(2).Value(), 2120);  // below F1, unchecked
    EXPECT_EQ(G.Freq_Guard, 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(analyzer->CWbtngen->Value());
}

// WCDMA, F2 = 2170: from F1 = 2162 down an IM order lies in the receive band, above it none.
TEST_F(ParamFrequencyTest, AutoImSearchWalksFromTheUsersChange)
{
    struct Case {
        const char* name;
        double f1;
        bool upButton;     // else typed
        QString typed;
        QStringList walk;  // the carrier-1 read-outs, in order
        double end;
        std::vector<Message> shown;
    };
    const Case cases[] = {
        {"typed up: 1 MHz steps into F2", 2160.0, false, "2165",
         {"2165.0", "2166.0", "2167.0", "2168.0", "2169.0"}, 2169.0, {kRefused, kNotFound}},
        {"typed down: 1 MHz steps to an order", 2168.0, false, "2165",
         {"2165.0", "2164.0", "2163.0", "2162.0"}, 2162.0, {}},
        {"up button: 0.1 MHz steps into F2", 2169.5, true, "",
         {"2169.6", "2169.7", "2169.8", "2169.9"}, 2169.9, {kRefused, kNotFound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePlan(0, c.f1, 2170.0);
        showEditor();
        par->Form_Activate();
        clearMessages();
        readouts.clear();
        watchReadout();
        if (c.upButton) {
            tap(&par->CWBtn_freq_Inc(1));
        } else {
            type(1, c.typed);
        }
        EXPECT_EQ(readouts, c.walk);
        EXPECT_EQ(par->CWeditfreq(1).Value(), c.end);
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(par->Search.Im_Search_Lock, c.shown.empty() ? 0 : 1);
        analyzer->lblfreq(1).onChange = nullptr;
    }
}

// Shown again, the editor takes code writes as they are until the user touches a frequency
// control: neither a carrier record nor the remote server moves a carrier.
TEST_F(ParamFrequencyTest, CodeWritesNeverStartTheSearch)
{
    usePlan(0, 2110.0, 2170.0);
    EXPECT_EQ(par->Search.Im_Search_Lock, 1);  // loaded, not shown yet
    par->CWeditfreq(1).setValue(2165.0);       // no order there
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2165.0);

    showEditor();
    par->Search.Im_Search_Lock = 0;
    par->Form_Activate();
    EXPECT_EQ(par->Search.Im_Search_Lock, 1);
    par->CWeditfreq(1).SetFocus();  // a focus code gives is no touch
    par->CWeditfreq(1).setValue(2166.0);
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2166.0);
    EXPECT_TRUE(messages().empty());

    QTest::mouseClick(&par->CWeditfreq(2), Qt::LeftButton);  // the user's touch
    EXPECT_EQ(par->Search.Im_Search_Lock, 0);
    par->CWeditfreq(1).setValue(2165.0);
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2162.0);
}

TEST_F(ParamFrequencyTest, ImValuesAndOrderListsFollowTheCarriers)
{
    // WCDMA on the analyzer screen: 2110/2170 gives orders 3, 5, 7 (2050, 1990, 1930).
    usePlan(0, 2120.0, 2170.0);
    G.Analyzer_On = 1;
    par->Form_Activate();
    EXPECT_EQ(par->CWeditimfreq->Left(), 960);  // one group, centred
    EXPECT_EQ(par->Label1(2).Left(), 1365);
    EXPECT_FALSE(par->CWeditimfreq2->isVisibleTo(par));
    par->CWeditfreq(1).setValue(2110.0);
    EXPECT_EQ(par->lblpara_im->Caption(), "3");
    EXPECT_EQ(par->CWeditimfreq->Value(), 2050.0f);
    VbComboBox* list = analyzer->Cmbim;
    ASSERT_EQ(list->ListCount(), 4);
    EXPECT_EQ(list->List(0), "ALL");
    EXPECT_EQ(list->List(1), "IM  3");
    EXPECT_EQ(list->List(3), "IM  7");
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(G.Im_List_New, 1);

    // No order: the order reads 0, the frequency 0, and the lists stay.
    G.Im_List_New = 0;
    par->CWeditfreq(1).setValue(2168.0);
    EXPECT_EQ(par->lblpara_im->Caption(), "0");
    EXPECT_EQ(par->CWeditimfreq->Value(), 0.0);
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_EQ(G.Im_List_New, 0);

    // LTE700UL (two receive bands, 698-716 below and 776-788 above the carriers) on the analyzer
    // screen: both IM groups, and one band-2 entry per order after "ALL".
    usePlan(19, 740.0, 759.0);
    par->Form_Activate();
    EXPECT_TRUE(par->CWeditimfreq2->isVisibleTo(par));
    EXPECT_FALSE(par->Pic_UL->isVisibleTo(par));
    EXPECT_EQ(par->CWeditimfreq->Left(), 120);
    EXPECT_EQ(par->lblpara_im->Left(), 1080);
    par->CWeditfreq(1).setValue(745.0);
    // Band 1: 745 - 14k: 731, 717 above, 703 (order 7) in; band 2: 759 + 14k: 773 below, 787 (order 5) in.
    EXPECT_EQ(par->lblpara_im->Caption(), "7");
    EXPECT_EQ(par->lblpara_im2->Caption(), "5");
    EXPECT_EQ(par->CWeditimfreq2->Value(), 787.0f);
    ASSERT_EQ(analyzer->Cmbim2->ListCount(), 2);
    EXPECT_EQ(analyzer->Cmbim2->List(1), "IM  5");

    // On the main field screen the band switch chooses the band shown.
    G.Analyzer_On = 0;
    par->Form_Activate();
    EXPECT_FALSE(par->CWeditimfreq2->isVisibleTo(par));
    EXPECT_TRUE(par->Pic_UL->isVisibleTo(par));
    EXPECT_EQ(par->CWBtUL->OffText(), "Lower");
    par->CWBtUL->setValue(true);
    EXPECT_EQ(G.Rx_Upper, -1);
    EXPECT_EQ(par->lblpara_im->Caption(), "5");
    EXPECT_EQ(par->CWeditimfreq->Value(), 787.0f);
    par->CWBtUL->setValue(false);
    EXPECT_EQ(G.Rx_Upper, 0);
    EXPECT_EQ(par->lblpara_im->Caption(), "7");
}

} // namespace
