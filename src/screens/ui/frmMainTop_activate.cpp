// The main field screen's load and activation: the unit's band and identity, the restart when
// the unit reports another band, and the unit's idle state.
#include "screens/ui/frmMainTop.h"

#include "core/band/BandPlan.h"
#include "core/util/Delay.h"
#include "core/util/Folders.h"
#include "core/state/Globals.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/util/TextRoutines.h"
#include "core/ui/frmMDI.h"
#include "platform/Paths.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/Twips.h"
#include "screens/ui/frmParameter.h"
#include "sites/ui/frmsysinfo.h"

#include <QAction>
#include <QFile>
#include <QLabel>

namespace {

frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::get<frmMDI>() : nullptr; }

// Carrier level limits (upper, lower) of a model type; none for a type without its own.
std::optional<std::pair<int, int>> levelLimits(short modelType)
{
    switch (modelType) {
    case 0: case 4: case 7: return std::pair{44, 15};
    case 1: case 6: return std::pair{46, 18};
    case 2: return std::pair{47, 10};
    case 3: return std::pair{48, 30};
    default: return std::nullopt;
    }
}

QString twoDigits(int from)
{
    QString s;
    for (int i = from; i < from + 4; ++i)
        s += Num_Str(G.Rx_Buf[static_cast<std::size_t>(i)], 2);
    return s;
}

void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::Append);
}

} // namespace

void frmMainTop::Form_Load()
{
    if (frmMDI* f = frame())
        f->window_set();
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    forms::get<frmsysinfo>()->Hide();
    Make_Path(paths::join(paths::documentsDir(), "PIM"));
    Make_Path(paths::join(paths::documentsDir(), "PIM/Report"));
    touch(paths::inProgramDir("Cable.dat"));
    touch(paths::inProgramDir("VSWR.dat"));
    Vswr_Probe();
}

void frmMainTop::Vswr_Probe()
{
    G.Cmd_Probe = 1;
    G.Tx_Data[6] = 0;
    Send_Command(6, 1, rfcmd::CorrectionTable, 0);
}

void frmMainTop::Form_Activate()
{
    frmMDI* mdi = frame();
    if (mdi) {
        mdi->setWindowTitle("DOV Irederev - Field Measurement Mode");
        mdi->window_set();
    }
    if (CWbtngen->Value())
        return;
    // Starting over after a link failure: the link may be used again for the re-initialisation.
    if (G.Comm_Fail == 1)
        G.Comm_Fail = 0;
    if (mdi) {
        for (QAction* a : {mdi->mnuconnection, mdi->mnuhistorystart, mdi->mnuhistorystop,
                           mdi->mnuinitial, mdi->mnuktrnconfig})
            a->setEnabled(false);
        mdi->mnutipindicate->setVisible(false);
        mdi->panel(2)->clear();
    }
    G.Analyzer_On = 0;
    G.Bar_Start = -200;
    G.Bar_Stop = -60;

    // The band and identity count only from an answered query: a failed one leaves the buffer
    // with an older reply, and never restarts the program.
    const bool answered = Read_Band_Code();
    if (answered) {
        G.Cal_Date = twoDigits(7);
        if (mdi)
            mdi->panel(1)->setText("CAL: " + G.Cal_Date);
        G.Hw_Version = "V" + twoDigits(12);
        G.Serial_No = twoDigits(16);
        Set_Model_Type(G.Hw_Version);
        if (const auto limits = levelLimits(G.Model_Type)) {
            frmParameter* par = forms::frmParameter_();
            for (int k = 1; k <= 2; ++k) {
                par->CWeditpower(k).setMaximum(limits->first);
                par->CWeditpower(k).setMinimum(limits->second);
            }
        }
    }
    forms::frmParameter_()->Hide();

    G.Tx_Data[6] = (G.Dual_Mode == "DUAL" && G.Band_Set != "BAND1") ? 1 : 0;
    Send_Command(6, 0, rfcmd::BandSelect, 0);

    if (answered && G.Unit_Band.trimmed() != G.Eqp_Band.trimmed()) {
        Equipment_Select();
        frmMDI::Restart_Program();
        return;
    }
    if (G.Comm_Fail == 1) {
        G.Comm_Fail = 0;
        return;
    }

    // Idle state: sound off, receiver bandwidth, start, both HPAs off, both levels 16.0 dBm.
    Send_Sound_Level(0, 0);
    G.Tx_Data[6] = static_cast<uint8_t>(G.Band_Width);
    Send_Command(6, 0, rfcmd::Bandwidth, 0);
    G.Tx_Data[6] = 0;
    Send_Command(6, 0, rfcmd::Start, 0);
    Send_Hpa_Off_Pairs();
    for (int k = 1; k <= 2; ++k) {
        seriallink::putWord(6, 160);
        Send_Command(7, 0, rfcmd::Level, k);
    }
}
