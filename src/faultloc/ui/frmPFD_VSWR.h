#pragma once
// The VSWR line monitor: the cable panel with its "PDF Output" button, the sweep's progress, the
// delay and distance to the dominant reflection, and the graph view of return loss and VSWR over
// frequency with its markers and reference line. The measurement itself is VswrMeasurement; this
// screen is its face.
//
// Split by concern: frmPFD_VSWR.cpp (layout, load, activation, back, views, band and frequency
// fields, distance unit), frmPFD_VSWR_measure.cpp (Start, Stop, the measurement's face),
// frmPFD_VSWR_markers.cpp (markers, reference line, marker mode, VSWR axis),
// frmPFD_VSWR_report.cpp (the PDF button and the report).
#include "faultloc/VswrMeasurement.h"
#include "faultloc/ui/ScreenFace.h"
#include "platform/Task.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

#include <memory>

class CablePanel;
class CWGraph;
class CWSlide;
class QLabel;
class VbComboBox;

class frmPFD_VSWR : public Form, public faultscreen::ScreenFace<frmPFD_VSWR, VswrFace> {
    Q_OBJECT
public:
    frmPFD_VSWR();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    // The screen's activation: what it shows at once, then both carriers' idle frames (level
    // 16.0 dBm, HPA off, 30 ms, path off), awaited, as a task the screen owns (a screen change
    // for the run's owner until its end): the call returns at its first wait.
    void Form_Activate() override;

    // Visible controls.
    ControlArray<CWButton> CWbtnmode{"CWbtnmode"};  // 0 "Distance", 1 "Return Loss & VSWR" (the
                                                    // views); 3 "Add", 4 "Del" of the cable panel
    CablePanel* cable = nullptr;
    CWButton* CWbtPDF = nullptr;                    // "PDF Output"
    CWSlide* CWSlide1 = nullptr;                    // progress of the run, 0..n
    VbLabel* lbl_per = nullptr;                     // "0%"
    VbLabel* lb_count = nullptr;                    // "1 of 1"
    VbLabel* lbl_delay = nullptr;                   // averaged, corrected delay, ns
    VbLabel* lbl_dist = nullptr;                    // distance; a click toggles the unit
    VbLabel* lbl_dist_type = nullptr;               // "m" or "ft."; a click toggles the unit
    VbLabel* lblDelayTitle = nullptr;               // "Delay "
    VbLabel* lblNs = nullptr;                       // "ns"
    VbLabel* lblDistanceTitle = nullptr;            // "Distance "
    CWButton* CWbtCapture = nullptr;
    CWButton* CWbtBand = nullptr;                   // on "AWS", off "PCS" (two TX bands only)
    CWButton* CWBtstart = nullptr;
    CWButton* CWBtstop = nullptr;
    CWButton* CWbtnclose = nullptr;                 // "Back"

    // The graph view, in front of the panels while "Return Loss & VSWR" is pressed.
    QWidget* Picture0 = nullptr;
    CWGraph* CWGraph0 = nullptr;                    // plot 1 return loss, plot 2 VSWR (axis 3)
    CWButton* CWBtnMK = nullptr;                    // marker mode: on "VSWR", off "Return Loss"
    ControlArray<CWButton> CWBtmkr0{"CWBtmkr0"};    // 0 "Mkr1", 1 "Mkr2", 2 "Ref"
    VbTextBox* txt_ref0 = nullptr;                  // the reference level
    QLabel* Pic_exp = nullptr;                      // hidden: the graph picture of the report

    // The sweep as the hidden fields hold it (start, stop), shown in the "Parameter" panel.
    VbLabel* lblSweep[2] = {};

    // Hidden controls holding the measurement's settings.
    ControlArray<CWNumEdit> CWFreq1{"CWFreq1"};     // 0 start, 1 stop of the sweep, MHz
    VbTextBox* Txt_delay = nullptr;                 // "10": point wait, ms
    VbComboBox* Cmb_count = nullptr;                // runs "1", "3", "5", "10"
    CWNumEdit* CWOffset = nullptr;                  // return-loss offset, dB: 0

    VswrMeasurement measurement{*this};

    void Band_Init();
    void DistCalcByUnit();
    void SetGraph(float v, float f, int r, int k) { measurement.SetGraph(v, f, r, k); }
    void Peak_Marker(int marker, int mode);
    void PDF_Export();

    void CWBtstart_ValueChanged(bool value);
    void CWFreq1_ValueChanged(int index, double value);
    void CWbtBand_ValueChanged(bool value);
    void CWbtnmode_ValueChanged(int index, bool value);
    void CWbtnclose_ValueChanged(bool value);
    void CWbtPDF_ValueChanged(bool value);
    void lbl_dist_Click();
    // Start, Back, the lists, the cable buttons, "PDF Output" and the band button locked while
    // a measurement runs; Stop only then enabled.
    void setMeasuring(bool on);
    void CWBtmkr0_ValueChanged(int index, bool value);
    void CWBtnMK_ValueChanged(bool value);
    void CWGraph0_CursorMoved(int cursor);
    void CWGraph0_Click();
    void txt_ref0_Change();
    void txt_ref0_KeyPress(int& keyAscii);

    // VswrFace (the progress, run label and Stop: ScreenFace).
    void clearPlots() override;
    void drawTraces(const std::vector<float>& returnLoss, const std::vector<float>& vswr) override;
    void placeReturnLossCursors(double x1, double x2) override;
    void setResult(const QString& delay, const QString& distance) override;

    // The graph's elements by their role.
    enum Cursor { RlMarker1 = 1, RlMarker2 = 2, RlReference = 3, VswrMarker1 = 4, VswrMarker2 = 5, VswrReference = 6 };
    enum Annotation { Marker1Label = 1, Marker2Label = 2, DeltaLabel = 3 };
    // The axis ends of the VSWR axis: 10 while VSWR_Axis_Flag is 1, else 3.
    static constexpr double kVswrAxisWide = 10, kVswrAxisNarrow = 3;
    // Where temp1.bmp, the report's graph picture, is written.
    static QString graphPicturePath();

private:
    coro::Task<> carriersIdle();
    std::unique_ptr<coro::Started> m_activation;  // the activation's frames under way, dropped with the screen
    void buildControls();
    void buildResultPanels();
    void buildButtons();
    void buildGraphView();
    void buildGraph();
    void buildHidden();
    VswrSetup setup() const;
    // The current marker mode: the VSWR trace when the mode button is on.
    bool vswrMode() const;
    int markerCursor(int marker, bool vswr) const;
    int referenceCursor(bool vswr) const { return vswr ? VswrReference : RlReference; }
    // The reference line of the current mode at its start level and the box's text.
    void resetReference();
    void placeLabel(int annotation);
    // Both marker labels from the current mode's cursors; infinity: a total reflection reads
    // "Infinity" (written by a marker button).
    void writeMarkerLabel(int marker, bool infinity);
    void showDelta();
    // The report's graph picture: Capture_VSWR into Pic_exp, saved as temp1.bmp.
    bool saveGraphPicture();
};
