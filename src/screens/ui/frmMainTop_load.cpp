// The main field screen's load: once per life of the main window.
#include "screens/ui/frmMainTop.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "core/util/Folders.h"
#include "platform/Paths.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/Twips.h"
#include "screens/LevelBar.h"

#include <QFile>

namespace {

// Opened for appending and closed: a missing file is created empty, an existing one stays.
void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::Append);
}

} // namespace

void frmMainTop::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    hook::call(hooks().loadSettings);
    Make_Path(paths::join(paths::documentsDir(), "PIM"));
    Make_Path(paths::join(paths::documentsDir(), "PIM/Report"));
    touch(paths::inProgramDir("Cable.dat"));
    touch(paths::inProgramDir("VSWR.dat"));
    lbhpa->hide();

    // The level bar before the first run.
    const float mean = levelbar::meanLevel(G.Tx_Level[0], G.Tx_Level[1]);
    CWSlide1->Pointers(1).setValue(-200);
    const double reference = G.Top_Unit_dBm == 0 ? G.Bar_Ref : mean + G.Bar_Ref;
    CWSlide1->Pointers(2).setValue(reference);
    CWSlide1->Pointers(3).setValue(reference);
    CWSlide1->Pointers(4).setValue(-200);
    G.Top_Max_dBm = mean + G.Bar_Start;
    G.Top_Max_dBc = G.Bar_Start;
    txt_max->setLeft(240);
    txt_max->setText(vb::CStr(G.Bar_Start));
    CWSlide1->Pointers(5).setValue(-200);
    G.Top_Min_dBm = mean + G.Bar_Stop;
    G.Top_Min_dBc = G.Bar_Stop;
    txt_min->setLeft(levelbar::kStartLeft);
    txt_min->setText(vb::CStr(G.Bar_Start));
    G.Top_Unit_dBm = 0;

    // The correction table is downloaded at every load; the checks' results are not used.
    Vswr_Probe();
    if (G.Cmd_Rejected != 0) {
        CWbtpfd->hide();
        CWButton2->hide();
    } else {
        Vswr_Table_Check();
        Vswr_Table_Download();
        Vswr_Table_Check();
    }
}
