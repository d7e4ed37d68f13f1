#pragma once
// The print form "Print & File Save": a one-page summary of the analyzer screen's measurement
// (date, time, model, carrier and site, carrier settings, a picture of the graph) and its PDF
// report (template "Report Form2.pdf"). A window of its own, shown without blocking; it keeps
// what its load took until its Close button unloads it.
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QImage>

class QLabel;

class frmPrint : public Form {
    Q_OBJECT
public:
    frmPrint();
    void Form_Load() override;

    void Print_Captions_Set();
    // Produces the report of what the form shows.
    void Pdf_Report_Save();

    VbTextBox* txtEqp = nullptr;
    VbTextBox* txtdate = nullptr;
    VbTextBox* txttime = nullptr;
    VbTextBox* txtcar = nullptr;
    VbTextBox* txtsite = nullptr;
    VbTextBox* txtfeed = nullptr;
    VbTextBox* txtsec = nullptr;
    ControlArray<VbLabel> lblfreq{"lblfreq"};    // (1), (2) MHz
    ControlArray<VbLabel> lblpower{"lblpower"};  // (1), (2) dBm
    ControlArray<VbLabel> lbloffset{"lbloffset"};  // (1) dB
    VbLabel* lblstep = nullptr;
    VbLabel* lblsweep = nullptr;
    VbLabel* lblbw = nullptr;
    VbLabel* lblalc = nullptr;
    QLabel* Picture1 = nullptr;      // the graph picture, shown scaled
    QImage graph;                    // the graph picture as taken: what the report gets
    CWButton* CWbtnsave = nullptr;   // "PDF Save" (stays pressed after a cancelled dialog)
    CWButton* CWbtnclose = nullptr;  // "Close"

    // The labels Print_Captions_Set writes.
    VbLabel* lblBand = nullptr;
    VbLabel* lblSn = nullptr;        // "S/N No.", hidden
    VbLabel* lblTime = nullptr;

private:
    void buildControls();
};
