/*
 * Builds the analyzer screen's controls in the constructor, each parented to the form, which
 * thereby owns and deletes them; Form_Load has nothing left to do.
 */
#include "screens/frmMain.h"

#include "platform/controls/CWButton.h"
#include "platform/controls/CWGraph.h"
#include "platform/controls/CWNumEdit.h"
#include "platform/controls/CWSlide.h"
#include "screens/ReverseLabel.h"

#include <QLabel>

frmMain::frmMain()
{
    CWbtngen = new CWButton(this);
    CWbtngen->hide();
    lbl_Reverse = makeReverseLabel(this);

    CWeditref = new CWNumEdit(this);
    CWSlide1 = new CWSlide(this);
    // Indexes start at 1 to match carriers 1 and 2.
    for (int i = 1; i <= 2; ++i)
        lblfreq.add(i, new VbLabel(this));
    lblindalc = new VbLabel(this);
    CWGraph1 = new CWGraph(this);
    CWGraph2 = new CWGraph(this);
    CWGraph3 = new CWGraph(this);
    CWBtUL = new CWButton(this);
}

void frmMain::Form_Load() {}
