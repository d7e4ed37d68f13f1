// The VSWR graph's markers, reference line, marker mode and VSWR axis: the buttons "Mkr1",
// "Mkr2" and "Ref", the marker-mode button, the reference box, and the graph's drag and click.
// Nothing here reaches the RF unit.
#include "faultloc/ui/frmPFD_VSWR.h"

#include "core/state/Globals.h"
#include "faultloc/VswrMarkers.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWGraph.h"

namespace {

// The label places: x a megahertz inside the frequency axis, y on the return-loss axis (-40 to
// 0 dB): marker 1 and the Delta label near the top, marker 2 near the bottom of the plot area.
constexpr double kLabelInsetMhz = 1;
constexpr double kLabelTopDb = -1;
constexpr double kLabelLowDb = -37;

} // namespace

// The button is the only store of the mode, so inside its own change handler this already gives
// the new mode.
bool frmPFD_VSWR::vswrMode() const { return CWBtnMK->Value(); }

// Marker numbers count from 0, as the buttons do; any number but 0 gives the second marker.
int frmPFD_VSWR::markerCursor(int marker, bool vswr) const
{
    if (marker == 0)
        return vswr ? VswrMarker1 : RlMarker1;
    return vswr ? VswrMarker2 : RlMarker2;
}

// Moves only the current mode's line, to VSWR 2 or -15 dB, and gives the box the same level so the
// two agree. The other mode's line keeps its place until its mode is chosen.
void frmPFD_VSWR::resetReference()
{
    const bool vswr = vswrMode();
    CWGraph0->Cursors(referenceCursor(vswr)).setYPosition(vswr ? 2 : -15);
    txt_ref0->setText(vswr ? "2.0" : "-15.0");
}

void frmPFD_VSWR::Peak_Marker(int marker, int mode)
{
    const bool vswr = mode != 0;
    const vswrmarkers::Peaks p = vswrmarkers::peakSearch(
        vswr ? measurement.Vswr_Trace : measurement.Rl_Trace, measurement.Point_Count, vswr);
    const CWAxis& x = CWGraph0->Axes(1);
    // Only x is set; the cursor snaps to its trace, which supplies y. The axis ends go along as
    // the span in which the position is worked out.
    CWGraph0->Cursors(markerCursor(marker, vswr))
        .setXPosition(vswrmarkers::markerPosition(p, marker, x.Minimum(), x.Maximum()));
    // With both markers on, moving one makes the difference stale, so it is written again.
    if (CWBtmkr0(0).Value() && CWBtmkr0(1).Value())
        showDelta();
}

// Reads the axis ends at each call, so the places follow the band: on an axis from 1930 to 1990,
// marker labels go to x = 1931 and the Delta label to 1989.
void frmPFD_VSWR::placeLabel(int annotation)
{
    const CWAxis& x = CWGraph0->Axes(1);
    CWAnnotation& a = CWGraph0->Annotations(annotation);
    switch (annotation) {
    case Marker1Label:
        a.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        a.setCaptionPosition(x.Minimum() + kLabelInsetMhz, kLabelTopDb);
        break;
    case Marker2Label:
        a.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        a.setCaptionPosition(x.Minimum() + kLabelInsetMhz, kLabelLowDb);
        break;
    case DeltaLabel:
        a.setAlignment(Qt::AlignRight | Qt::AlignTop);
        a.setCaptionPosition(x.Maximum() - kLabelInsetMhz, kLabelTopDb);
        break;
    }
}

// Reads the position back from the cursor, so the cursor must be placed before this is called.
void frmPFD_VSWR::writeMarkerLabel(int marker, bool infinity)
{
    const bool vswr = vswrMode();
    const CWCursor& c = CWGraph0->Cursors(markerCursor(marker, vswr));
    CWGraph0->Annotations(marker == 0 ? Marker1Label : Marker2Label)
        .setCaption(vswrmarkers::markerLabel(marker, c.XPosition(), c.YPosition(), vswr, infinity));
}

// Takes both markers from the current mode and shows the label itself; callers first check that
// both buttons are on.
void frmPFD_VSWR::showDelta()
{
    const bool vswr = vswrMode();
    const CWCursor& m1 = CWGraph0->Cursors(markerCursor(0, vswr));
    const CWCursor& m2 = CWGraph0->Cursors(markerCursor(1, vswr));
    CWAnnotation& d = CWGraph0->Annotations(DeltaLabel);
    d.setVisible(true);
    placeLabel(DeltaLabel);
    d.setCaption(vswrmarkers::deltaLabel(m1.XPosition(), m1.YPosition(), m2.XPosition(), m2.YPosition(), vswr));
}

void frmPFD_VSWR::CWBtmkr0_ValueChanged(int index, bool value)
{
    const bool vswr = vswrMode();
    if (index == 0 || index == 1) {
        const int label = index == 0 ? Marker1Label : Marker2Label;
        if (value) {
            // Comes first because the label written below reads the cursor's new position.
            Peak_Marker(index, vswr ? 1 : 0);
            CWGraph0->Annotations(label).setVisible(true);
            CWGraph0->Cursors(markerCursor(index, vswr)).setVisible(true);
            writeMarkerLabel(index, true);
            placeLabel(label);
        } else {
            // Hides the marker of both modes: when the mode button changes, the mode has already
            // switched by the time the markers are released, and the cursor still showing belongs
            // to the old one.
            CWGraph0->Cursors(markerCursor(index, false)).setVisible(false);
            CWGraph0->Cursors(markerCursor(index, true)).setVisible(false);
            CWGraph0->Annotations(label).setVisible(false);
            // A difference needs two markers, so releasing either one takes it away.
            CWGraph0->Annotations(DeltaLabel).setVisible(false);
        }
    } else if (index == 2) {
        txt_ref0->setEnabled(value);
        // At most one of the two lines shows: the current mode's while "Ref" is on, neither when
        // it is off.
        CWGraph0->Cursors(RlReference).setVisible(value && !vswr);
        CWGraph0->Cursors(VswrReference).setVisible(value && vswr);
    }
}

// Markers and reference do not carry over. Releasing the three buttons hides their cursors and
// labels through CWBtmkr0_ValueChanged, and they must be pressed again in the new mode.
void frmPFD_VSWR::CWBtnMK_ValueChanged(bool)
{
    resetReference();
    for (int i = 0; i <= 2; ++i)
        CWBtmkr0(i).setValue(false);
}

void frmPFD_VSWR::CWGraph0_CursorMoved(int cursor)
{
    switch (cursor) {
    case RlMarker1:
    case VswrMarker1:
        placeLabel(Marker1Label);
        break;
    case RlMarker2:
    case VswrMarker2:
        placeLabel(Marker2Label);
        break;
    case RlReference:
    case VswrReference:
        // The box follows a dragged line to one decimal: -12.34 reads -12.3.
        txt_ref0->setText(vb::Format(CWGraph0->Cursors(cursor).YPosition(), "###.0"));
        break;
    default:
        break;
    }
    // Both labels are rewritten whichever cursor moved. That changes the text only, so the label
    // of a marker that is off stays hidden.
    writeMarkerLabel(0, false);
    writeMarkerLabel(1, false);
    if (CWBtmkr0(0).Value() && CWBtmkr0(1).Value())
        showDelta();
    else
        CWGraph0->Annotations(DeltaLabel).setVisible(false);
}

// The flag names the current end: at 1 the axis goes from 10 to 3 and the flag to 0, and the next
// click reverses both. They must change together.
void frmPFD_VSWR::CWGraph0_Click()
{
    if (G.VSWR_Axis_Flag != 0) {
        CWGraph0->Axes(3).setMaximum(kVswrAxisNarrow);
        G.VSWR_Axis_Flag = 0;
    } else {
        CWGraph0->Axes(3).setMaximum(kVswrAxisWide);
        G.VSWR_Axis_Flag = 1;
    }
}

// Moves the current mode's line even while it is hidden, so it is in place when "Ref" shows it.
void frmPFD_VSWR::txt_ref0_Change()
{
    CWGraph0->Cursors(referenceCursor(vswrMode())).setYPosition(vb::Val(txt_ref0->Text()));
}

void frmPFD_VSWR::txt_ref0_KeyPress(int& keyAscii)
{
    if (keyAscii < 47 || keyAscii > 57)
        keyAscii = 0;
}
