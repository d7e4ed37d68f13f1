// The VSWR line monitor on the started program: the field screen's VSWR button and the
// activation, a measurement through Start, the two views, the distance unit, Back and the cable
// panel's Add; the markers, the reference line, the marker mode and the VSWR axis on the graph.
#include "DistFixture.h"
#include "faultloc/ui/CablePanel.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMainTop.h"

#include <QAction>
#include <QTest>

namespace {

using Frame = std::vector<uint8_t>;

// Builds the body of a frame that carries a 16-bit value, high byte first. 160 is 0x00A0, so
// word(0x03, 1, 160) yields 03 01 00 A0.
Frame word(int cmd, int index, int value)
{
    // The unsigned type keeps sign bits out of the shift below: -1 becomes 0xFFFF and goes out as
    // FF FF.
    const auto u = static_cast<uint16_t>(value);
    return {uint8_t(cmd), uint8_t(index), uint8_t(u >> 8), uint8_t(u & 0xFF)};
}
// The one-byte counterpart of word(). The conversion keeps only the low eight bits, so a value has
// to lie in 0 to 255 to survive it.
Frame byte(int cmd, int index, int value) { return {uint8_t(cmd), uint8_t(index), uint8_t(value)}; }

// Drives the screen through its own controls and reads the outcome from the captions, from the
// cursors and annotations of CWGraph0, and from the frames the simulated unit logged. A test first
// gets the form from openVswr(), or from measured() when it needs a trace.
class VswrScreenTest : public DistFixture {
protected:
    // The frames the unit received, but for the field screen's received-level poll (its timer
    // runs on here: the fixture records the hook that would stop it).
    std::vector<Frame> bodies() const
    {
        // A body runs from the command byte at offset 3 up to the last two bytes of the frame,
        // which makes it directly comparable with word() and byte(). The range is valid only for
        // logged frames of at least five bytes.
        std::vector<Frame> out;
        for (const auto& r : unit.log())
            if (r.bytes[3] != 0x09)
                out.emplace_back(r.bytes.begin() + 3, r.bytes.end() - 2);
        return out;
    }
    // A measurement of a line at -21 dB with reflections, on the LDF4-50A cable (VF 0.88).
    frmPFD_VSWR* measured(std::vector<RfUnitSim::Reflection> reflections = {{2135.2, -12.4}, {2150.0, -15.0}})
    {
        frmPFD_VSWR* v = openVswr();
        // Works on a copy of the unit's present line, so properties not set here keep their
        // values. The changed line has to be back in the unit before Start is pressed.
        RfUnitSim::Line line = unit.line();
        line.faultDistanceM = 50;
        line.velocityFactor = 0.88;
        line.returnLossDb = -21;
        line.reflections = std::move(reflections);
        unit.setLine(line);
        // The cable's velocity factor has to agree with the 0.88 of the simulated line; with
        // another one the measured delay would not convert back to 50.0 m.
        v->cable->Cmb_cable->setListIndex(1);
        press(v->CWBtstart);
        untilRunEnds();
        return v;
    }
    // Cursors 1 and 2 are the return-loss markers and 3 is that mode's reference line; 4, 5 and 6
    // play the same parts in VSWR mode. Annotations 1 to 3 serve both modes.
    static CWCursor& cursor(frmPFD_VSWR* v, int n) { return v->CWGraph0->Cursors(n); }
    static CWAnnotation& label(frmPFD_VSWR* v, int n) { return v->CWGraph0->Annotations(n); }
    // Which of cursors 1..6 and annotations 1..3 are visible, as "C1 C3 A1 ...".
    static QString shown(frmPFD_VSWR* v)
    {
        // Cursors come before annotations, in rising order, so one string comparison checks nine
        // items, hidden ones included. With nothing visible the result is the empty string.
        QStringList out;
        for (int i = 1; i <= 6; ++i)
            if (cursor(v, i).Visible())
                out << QString("C%1").arg(i);
        for (int i = 1; i <= 3; ++i)
            if (label(v, i).Visible())
                out << QString("A%1").arg(i);
        return out.join(' ');
    }
    // Finds the child widget at the graph's centre, the one that takes the mouse events. The
    // refresh comes first so that drawing and layout are up to date when the child is looked up.
    QWidget* graphView(frmPFD_VSWR* v)
    {
        v->CWGraph0->Refresh();
        return v->CWGraph0->childAt(v->CWGraph0->width() / 2, v->CWGraph0->height() / 2);
    }
    // Turns a point in axis units into a mouse position. pixelOf() counts from the graph's corner,
    // QTest from the view's, hence the subtraction: pixel (300, 200) with the view at (40, 10)
    // becomes (260, 190).
    QPoint at(frmPFD_VSWR* v, double x, double y, int axis)
    {
        return v->CWGraph0->pixelOf(x, y, axis).toPoint() - graphView(v)->pos();
    }
};

} // namespace

TEST_F(VswrScreenTest, OpenedByTheFieldScreensButtonAndActivated)
{
    frmMainTop* field = forms::get<frmMainTop>();
    // Emptied before the button is pressed, so the frames compared below come from the activation
    // alone.
    unit.clearLog();
    press(field->CWButton2);
    settle(1);
    ASSERT_TRUE(forms::loaded<frmPFD_VSWR>());
    frmPFD_VSWR* v = forms::get<frmPFD_VSWR>();
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - VSWR Line Monitor");
    for (QAction* a : {frame()->mnuconnection, frame()->mnuselftest, frame()->mnuproginformation,
                       frame()->mnuinitial, frame()->mnuhistorystart, frame()->mnuhistorystop,
                       frame()->mnuktrnconfig})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(forms::get<frmMainTop>()->Timer_rssi->Enabled()) << "the RSSI poll stopped";
    // The activation switches both carriers off: six frames.
    const std::vector<Frame> off = {word(0x03, 1, 160), byte(0x02, 1, 0), byte(0x05, 1, 1),
                                    word(0x03, 2, 160), byte(0x02, 2, 0), byte(0x05, 2, 1)};
    // Comparing whole vectors also fixes the order and the number: carrier 1 is finished before
    // carrier 2, and one extra frame fails the test.
    EXPECT_EQ(bodies(), off);
    // The distance view; the sweep and the axis from the band plan; the markers' start state.
    EXPECT_TRUE(v->CWbtnmode(0).Value());
    EXPECT_FALSE(v->CWbtnmode(0).isEnabled());
    EXPECT_FALSE(v->Picture0->isVisible());
    EXPECT_FALSE(v->CWbtBand->isVisibleTo(v));
    EXPECT_EQ(v->CWFreq1(0).Value(), 2110.0);
    EXPECT_EQ(v->CWFreq1(1).Value(), 2170.0);
    EXPECT_EQ(v->CWGraph0->Axes(1).Minimum(), 2110.0);
    EXPECT_EQ(v->CWGraph0->Axes(1).Maximum(), 2170.0);
    EXPECT_EQ(v->CWGraph0->Axes(3).Maximum(), 10.0);
    EXPECT_EQ(G.VSWR_Axis_Flag, 1);
    EXPECT_EQ(v->Cmb_count->Text(), "1");
    EXPECT_EQ(v->lb_count->Caption(), "1 of 1");
    EXPECT_EQ(v->txt_ref0->Text(), "-15.0");
    EXPECT_FALSE(v->txt_ref0->isEnabled());
    // The reference line already has its level while it is still hidden; pressing its button only
    // has to show it.
    EXPECT_EQ(cursor(v, 3).YPosition(), -15.0);
    EXPECT_EQ(shown(v), "");
    EXPECT_EQ(v->CWOffset->Value(), 0.0);
}

TEST_F(VswrScreenTest, StartMeasuresTheLineAndUnlocksTheScreen)
{
    frmPFD_VSWR* v = openVswr();
    // The reference goes on first because its box is disabled until then. Level 12 differs from
    // the default -15.0, so the later check can tell a kept level from a reset one.
    v->CWBtmkr0(2).setValue(true);
    v->CWBtmkr0(0).setValue(true);
    v->CWBtmkr0(1).setValue(true);
    v->txt_ref0->setText("12");
    // Runs openVswr() a second time on the open form; the reference set above has to survive that
    // as well as Start.
    v = measured();
    // 50 m at 0.88 of 0.3 m/ns takes 50 / 0.264 = 189.4 ns, one way. The exact speed of light
    // would give 189.5, so the rounded constant matters here.
    EXPECT_EQ(v->lbl_delay->Caption(), "189.4");
    EXPECT_EQ(v->lbl_dist->Caption(), "50.0");
    EXPECT_EQ(v->lbl_dist_type->Caption(), "m");
    EXPECT_EQ(v->lbl_per->Caption(), "100%");
    // The run writes this caption with a leading space, unlike the "1 of 1" set at opening.
    EXPECT_EQ(v->lb_count->Caption(), " 1 of 1");
    // Both traces drawn whole from the sweep's start, 0.1 MHz apart.
    const CWPlot& rl = v->CWGraph0->Plots(1);
    // 2110.0 to 2170.0 in steps of 0.1 MHz needs 601 points; the trace holds two more. Index 252
    // below is (2135.2 - 2110.0) / 0.1, the first reflection.
    ASSERT_EQ(rl.PointCount(), 603);
    EXPECT_DOUBLE_EQ(rl.xData()[0], 2110.0);
    EXPECT_NEAR(rl.xData()[252], 2135.2, 1e-9);
    EXPECT_FLOAT_EQ(float(rl.yData()[252]), -12.4f);
    // -12.4 dB is a reflection factor of 10^(-12.4/20) = 0.2399, and (1 + 0.2399) / (1 - 0.2399)
    // gives 1.6312.
    EXPECT_NEAR(v->CWGraph0->Plots(2).yData()[252], 1.6312, 1e-4);
    // Start switched the markers off; the reference line kept its level and stays shown.
    EXPECT_FALSE(v->CWBtmkr0(0).Value());
    EXPECT_FALSE(v->CWBtmkr0(1).Value());
    EXPECT_TRUE(v->CWBtmkr0(2).Value());
    EXPECT_EQ(shown(v), "C3");
    EXPECT_EQ(cursor(v, 3).YPosition(), 12.0);
    // Return-loss markers placed 5 MHz inside the sweep.
    EXPECT_NEAR(cursor(v, 1).XPosition(), 2115.0, 1e-9);
    EXPECT_NEAR(cursor(v, 2).XPosition(), 2165.0, 1e-9);
    EXPECT_TRUE(v->CWBtstart->isEnabled());
    EXPECT_FALSE(v->CWBtstop->isEnabled());
    // The list type is spelled out because the controls are of different classes, and no common
    // pointer type could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{v->CWbtnclose, v->CWbtPDF, v->Cmb_count, v->cable->Cmb_cable,
                                                      &v->CWbtnmode(3), &v->CWbtnmode(4), v->CWbtBand})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(run::owner().workStopAsked());
    EXPECT_TRUE(messages().isEmpty());
    // Clicking the distance switches to feet, recomputed from the shown delay; twice returns.
    QTest::mouseClick(v->lbl_dist, Qt::LeftButton);
    // 50.0 m times 3.2808 is 164.04, shown with one decimal.
    EXPECT_EQ(v->lbl_dist->Caption(), "164.0");
    EXPECT_EQ(v->lbl_dist_type->Caption(), "ft.");
    EXPECT_EQ(G.Dtp_Unit, 1);
    QTest::mouseClick(v->lbl_dist_type, Qt::LeftButton);
    EXPECT_EQ(v->lbl_dist->Caption(), "50.0");
    EXPECT_EQ(v->lbl_dist_type->Caption(), "m");
}

TEST_F(VswrScreenTest, ViewsBackAndAdd)
{
    frmPFD_VSWR* v = openVswr();
    press(&v->CWbtnmode(1));
    // A view button is a switch: it stays pressed (and locked) until the other is pressed.
    v->CWbtnmode(1).setValue(true);
    EXPECT_TRUE(v->Picture0->isVisible());
    EXPECT_EQ(v->Picture0->pos(), QPoint(0, 0));
    EXPECT_FALSE(v->CWbtnmode(0).Value());
    EXPECT_TRUE(v->CWbtnmode(0).isEnabled());
    EXPECT_FALSE(v->CWbtnmode(1).isEnabled());
    v->CWbtnmode(0).setValue(true);
    EXPECT_FALSE(v->Picture0->isVisible());
    EXPECT_FALSE(v->CWbtnmode(1).Value());
    EXPECT_TRUE(v->CWbtnmode(1).isEnabled());

    // Add hands over to the cable editor, which returns to this screen.
    press(&v->CWbtnmode(3));
    EXPECT_TRUE(cableEditorOpen());
    EXPECT_EQ(G.Cable_Edit_From, 2);
    EXPECT_FALSE(v->isVisible());
    // The test shows the form itself in place of the editor's return, so that Back can be pressed
    // on a visible screen.
    v->Show();
    settle(1);

    press(v->CWbtnclose);
    // A deletion requested with deleteLater() waits for the event loop. Delivering it here lets
    // the next check see the form gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<frmPFD_VSWR>());
    EXPECT_TRUE(parameterPanelsBack());
    EXPECT_EQ(fieldShown, 1);
    for (QAction* a : {frame()->mnuselftest, frame()->mnuconnection, frame()->mnuproginformation})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(VswrScreenTest, MarkersOnTheReturnLossTrace)
{
    frmPFD_VSWR* v = measured();
    v->CWbtnmode(1).setValue(true);
    // Switching the marker on moves it from its parking place at 2115.0 to the strongest
    // reflection.
    v->CWBtmkr0(0).setValue(true);
    EXPECT_EQ(label(v, 1).Caption(), "Mkr1: 2135.2MHz, -12.4dB");
    EXPECT_EQ(shown(v), "C1 A1");
    // The marker label stands 1 MHz inside the left end of the axis; the Delta label further down
    // stands 1 MHz inside the right end, at 2169.0.
    EXPECT_DOUBLE_EQ(label(v, 1).CaptionX(), 2111.0);
    v->CWBtmkr0(1).setValue(true);
    EXPECT_EQ(label(v, 2).Caption(), "Mkr2: 2150.0MHz, -15.0dB");
    // Both differences are shown without a sign: 2150.0 - 2135.2 = 14.8 MHz, and -12.4 against
    // -15.0 dB is 2.6 dB.
    EXPECT_EQ(label(v, 3).Caption(), "Delta: 14.8MHz, 2.6dB");
    EXPECT_DOUBLE_EQ(label(v, 3).CaptionX(), 2169.0);
    EXPECT_EQ(shown(v), "C1 C2 A1 A2 A3");
    v->CWBtmkr0(0).setValue(false);
    EXPECT_EQ(shown(v), "C2 A2");
    v->CWBtmkr0(1).setValue(false);
    EXPECT_EQ(shown(v), "");

    // A marker dragged along the trace: its label follows, the Delta label only with both on.
    v->CWBtmkr0(0).setValue(true);
    QWidget* view = graphView(v);
    // The press has to land on the marker's own pixel to take hold of it, so it uses the position
    // the label has just reported.
    QTest::mousePress(view, Qt::LeftButton, {}, at(v, 2135.2, -12.4, 2));
    QTest::mouseMove(view, at(v, 2150.0, -15.0, 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(v, 2150.0, -15.0, 2));
    // Pixels are coarser than the trace, so the marker may stop a point beside the target. The
    // caption is therefore compared with where the cursor really is.
    EXPECT_NEAR(cursor(v, 1).XPosition(), 2150.0, 0.15);
    EXPECT_EQ(label(v, 1).Caption(),
              "Mkr1: " + vb::Format(cursor(v, 1).XPosition(), "###0.0") + "MHz, " +
                  vb::Format(cursor(v, 1).YPosition(), "###0.0") + "dB");
    EXPECT_FALSE(label(v, 3).Visible());
    EXPECT_EQ(G.VSWR_Axis_Flag, 1);  // a drag is no click
}

TEST_F(VswrScreenTest, TotalReflectionReadsInfinityFromTheButtonAndANumberAfterADrag)
{
    // At 0 dB the reflection factor is 1 and the VSWR formula divides by 1 - 1 = 0, which is the
    // case both captions below deal with.
    frmPFD_VSWR* v = measured({{2135.2, 0.0}});
    v->CWbtnmode(1).setValue(true);
    v->CWBtnMK->setValue(true);
    EXPECT_EQ(v->CWBtnMK->Caption(), "VSWR");
    v->CWBtmkr0(0).setValue(true);
    EXPECT_EQ(shown(v), "C4 A1");
    EXPECT_EQ(label(v, 1).Caption(), "Mkr1: 2135.2MHz, Infinity");
    // Calling the handler directly takes the path of a drag without moving the marker, so the
    // frequency stays 2135.2 and only the text for the level changes.
    v->CWGraph0_CursorMoved(frmPFD_VSWR::VswrMarker1);
    EXPECT_EQ(label(v, 1).Caption(), "Mkr1: 2135.2MHz, 1000.0");
}

TEST_F(VswrScreenTest, MarkerModeHidesEverythingAndResetsTheReference)
{
    frmPFD_VSWR* v = measured();
    v->CWbtnmode(1).setValue(true);
    for (int i = 0; i <= 2; ++i)
        v->CWBtmkr0(i).setValue(true);
    EXPECT_EQ(shown(v), "C1 C2 C3 A1 A2 A3");
    EXPECT_TRUE(v->txt_ref0->isEnabled());
    v->txt_ref0->setText("7");
    EXPECT_EQ(cursor(v, 3).YPosition(), 7.0);

    // The form starts in return-loss mode, so the order true, false makes both passes a real
    // change of mode. The second pass expects -15.0, not the 7 typed above: the switch restores
    // the default.
    const struct {
        bool vswr;
        const char* caption;
        const char* reference;
        int cursor;
        double level;
    } cases[] = {{true, "VSWR", "2.0", 6, 2.0}, {false, "Return Loss", "-15.0", 3, -15.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        v->CWBtnMK->setValue(c.vswr);
        EXPECT_EQ(v->CWBtnMK->Caption(), c.caption);
        EXPECT_EQ(shown(v), "") << c.caption;
        for (int i = 0; i <= 2; ++i) {
            SCOPED_TRACE(testing::Message() << "marker " << i);
            EXPECT_FALSE(v->CWBtmkr0(i).Value());
        }
        EXPECT_FALSE(v->txt_ref0->isEnabled());
        EXPECT_EQ(v->txt_ref0->Text(), c.reference);
        EXPECT_EQ(cursor(v, c.cursor).YPosition(), c.level);
        // "Ref" shows the reference line of the mode only.
        v->CWBtmkr0(2).setValue(true);
        EXPECT_EQ(shown(v), QString("C%1").arg(c.cursor));
        // Switched off again, so the next change of mode starts with nothing shown.
        v->CWBtmkr0(2).setValue(false);
    }
}

TEST_F(VswrScreenTest, ReferenceBoxTakesDigitsAndSlashAndDraggedLevels)
{
    frmPFD_VSWR* v = measured();
    v->CWbtnmode(1).setValue(true);
    v->CWBtmkr0(2).setValue(true);
    v->txt_ref0->clear();
    // Typed keys are filtered one by one: the minus and the point are dropped, leaving "12/5". The
    // level is the number in front of the slash, 12.
    QTest::keyClicks(v->txt_ref0, "-1.2/5");
    EXPECT_EQ(v->txt_ref0->Text(), "12/5");
    EXPECT_EQ(cursor(v, 3).YPosition(), 12.0);

    // A negative level comes by dragging the line; the box shows it with one decimal.
    v->txt_ref0->setText("-15.0");
    QWidget* view = graphView(v);
    QTest::mousePress(view, Qt::LeftButton, {}, at(v, 2140, -15, 2));
    QTest::mouseMove(view, at(v, 2140, -24.6, 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(v, 2140, -24.6, 2));
    EXPECT_NEAR(vb::Val(v->txt_ref0->Text()), -24.6, 0.5);
    EXPECT_TRUE(v->txt_ref0->Text().startsWith("-"));
    // The line has to stand exactly at the rounded number in the box, not at the raw level of the
    // mouse position.
    EXPECT_EQ(cursor(v, 3).YPosition(), vb::Val(v->txt_ref0->Text()));
}

TEST_F(VswrScreenTest, FourGraphClicksReturnTheVswrAxisToTen)
{
    frmPFD_VSWR* v = measured();
    v->CWbtnmode(1).setValue(true);
    QWidget* view = graphView(v);
    // The axis opens at 10, so the first click gives 3 and an even number of clicks ends where it
    // began. Start left the markers off, so none lies under the mouse.
    const double expected[] = {3, 10, 3, 10};
    for (std::size_t click = 0; click < std::size(expected); ++click) {
        SCOPED_TRACE(testing::Message() << "click " << click + 1);
        const double max = expected[click];
        QTest::mouseClick(view, Qt::LeftButton, {}, at(v, 2125, -30, 2));
        EXPECT_EQ(v->CWGraph0->Axes(3).Maximum(), max);
        EXPECT_EQ(G.VSWR_Axis_Flag, max == 10 ? 1 : 0);
    }
}

TEST_F(VswrScreenTest, MarkersBeforeAnyMeasurement)
{
    frmPFD_VSWR* v = openVswr();
    v->CWbtnmode(1).setValue(true);
    const struct {
        bool vswr;
        int c1, c2;
        double x2;
    } cases[] = {{false, 1, 2, 2110.0}, {true, 4, 5, 2140.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vswr ? "VSWR" : "return loss");
        v->CWBtnMK->setValue(c.vswr);
        v->CWBtmkr0(0).setValue(true);
        v->CWBtmkr0(1).setValue(true);
        EXPECT_EQ(cursor(v, c.c1).XPosition(), 2110.0);
        EXPECT_EQ(cursor(v, c.c2).XPosition(), c.x2);
        EXPECT_TRUE(label(v, 1).Caption().startsWith("Mkr1: 2110.0MHz, "));
        EXPECT_TRUE(label(v, 3).Visible());
    }
}
