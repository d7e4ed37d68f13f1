// The settings screen's folder picker and its hidden import and export of the carrier/site
// database CARSEL.INI.
#include "sites/ui/frmsysinfo.h"

#include "core/ui/BrowseFolder.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "core/util/ReadIni.h"
#include "sites/CarselTransfer.h"

QString frmsysinfo::Pick_Folder(short mode)
{
    QString folder = Read_Ini("Main", "Last Path", "C:\\");
    if (mode == 0) {
        // The dialog belongs to the main window when that is loaded, otherwise to this screen, so
        // it has an owner either way.
        QWidget* owner = forms::loaded<frmMDI>() ? static_cast<QWidget*>(forms::frmMDI_()) : this;
        folder = Browse_Folder(owner, "Select a Folder.", folder);
    }
    return folder.isEmpty() ? QString() : folder;
}

void frmsysinfo::CWButton3_ValueChanged(bool value)
{
    if (!value)
        return;
    const QString folder = Pick_Folder(0);
    // Leaving the dialog without a folder ends the import quietly, with no failure message.
    if (folder.isEmpty())
        return;
    const bool ok = carseltransfer::importFrom(folder);
    // Success and failure share the same message style; only the text tells them apart.
    Message_Box(ok ? "Import Complete." : "Import Fail.", msgstyle::Warning, QString());
}

void frmsysinfo::CWButton4_ValueChanged(bool value)
{
    if (!value)
        return;
    const QString folder = Pick_Folder(0);
    // As for the import, nothing is written and no message appears without a folder.
    if (folder.isEmpty())
        return;
    const bool ok = carseltransfer::exportTo(folder);
    Message_Box(ok ? "Export Complete." : "Export Fail.", msgstyle::Warning, QString());
}
