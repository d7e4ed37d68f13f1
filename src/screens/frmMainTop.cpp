/*
 * Creates the main field screen's controls as children of the form, so Qt deletes them with it.
 */
#include "screens/frmMainTop.h"

#include "platform/controls/CWButton.h"
#include "screens/ReverseLabel.h"

#include <QLabel>

frmMainTop::frmMainTop()
{
    CWbtngen = new CWButton(this);
    CWbtngen->hide();
    lbl_Reverse = makeReverseLabel(this);
    for (int i = 1; i <= 2; ++i)
        lblfreq.add(i, new VbLabel(this));
}

void frmMainTop::Form_Load() {}
