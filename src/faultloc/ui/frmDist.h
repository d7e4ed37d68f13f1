#pragma once
// The distance-to-PIM screen: the cable panel, the sweep's progress and frequencies, the delay
// and distance to a PIM source in metres or feet, and the buttons Start, Stop, Capture, band
// and Back. The measurement itself is DistanceMeasurement; this screen is its face.
//
// Split by concern: frmDist.cpp (layout, load, activation, band and frequency fields),
// frmDist_measure.cpp (Start, Stop, the measurement's face), frmDist_report.cpp (PDF export).
#include "faultloc/DistanceMeasurement.h"
#include "faultloc/ui/ScreenFace.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

class CablePanel;
class CWSlide;
class VbCheckBox;
class VbComboBox;

class frmDist : public Form, public faultscreen::ScreenFace<frmDist, DistanceFace> {
    Q_OBJECT
public:
    frmDist();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // Visible controls.
    ControlArray<CWButton> CWbtnmode{"CWbtnmode"};  // 0 "Add", 1 "Del" of the cable panel
    CablePanel* cable = nullptr;
    VbCheckBox* Chk_pdf = nullptr;                  // "PDF Output"
    CWSlide* CWSlide1 = nullptr;                    // progress of the run, 0..steps
    VbLabel* lbl_per = nullptr;                     // "0%"
    VbLabel* lb_count = nullptr;                    // "1 of 1"
    ControlArray<VbTextBox> Txt_freq{"Txt_freq"};   // 0 F1, 1 F2, 2 IM3 of the point, MHz
    CWButton* CWBtstart = nullptr;
    CWButton* CWBtstop = nullptr;
    VbLabel* lbl_delay = nullptr;                   // averaged, corrected delay, ns
    VbLabel* lbl_dist = nullptr;                    // distance; a click toggles the unit
    VbLabel* lbl_unit = nullptr;                    // "m" or "ft."; a click toggles the unit
    VbLabel* lblPIM = nullptr;                      // IM level of a run's first point, dBc
    VbLabel* lbl_Pow = nullptr;                     // "(@  43dB 2-Tone)"
    CWButton* CWbtCapture = nullptr;
    CWButton* CWbtBand = nullptr;                   // on "AWS", off "PCS" (two TX bands only)
    CWButton* CWbtnclose = nullptr;                 // "Back"

    // Hidden controls holding the measurement's settings.
    ControlArray<CWNumEdit> CWFreq1{"CWFreq1"};     // carrier 1: 0 start, 1 stop (start <= stop)
    ControlArray<CWNumEdit> CWFreq2{"CWFreq2"};     // carrier 2: 0 start, 1 stop (start >= stop)
    CWButton* CWBtUD = nullptr;                     // on: carrier 2 is swept
    VbComboBox* Cmb_count = nullptr;                // runs "1", "3", "5", "10"
    VbTextBox* Txt_delay = nullptr;                 // "10": point wait, ms
    VbTextBox* txt_inoffset = nullptr;              // "0": inner delay offset, ns

    DistanceMeasurement measurement{*this};

    void Band_Init();
    void IM_Range_Calc();
    void DistCalcByUnit();
    void PDF_Export();

    void CWFreq1_ValueChanged(int index, double value);
    void CWFreq2_ValueChanged(int index, double value);
    void CWBtstart_ValueChanged(bool value);
    void CWbtBand_ValueChanged(bool value);
    void CWbtnclose_ValueChanged(bool value);
    void CWbtnmode_ValueChanged(int index, bool value);
    void lbl_dist_Click();
    // Start, Back, the lists, the cable buttons, "PDF Output" and the band button locked while
    // a measurement runs; Stop and the frequency boxes only then enabled.
    void setMeasuring(bool on);

    // DistanceFace (the progress, run label and Stop: ScreenFace).
    void setFreqText(int index, const QString& text) override;
    void setPimLabel(const QString& text) override;
    void setResult(const QString& delay, const QString& distance) override;
    bool pdfOutput() const override;
    void exportReport() override { PDF_Export(); }

private:
    void buildControls();
    void buildSweepPanel();
    void buildResultPanel();
    void buildButtons();
    void buildHidden();
    DistanceSetup setup() const;
};
