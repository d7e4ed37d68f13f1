/*
 * Runs the history file as a small state machine kept in G.Hist_State and G.Hist_File. start
 * chooses the file, sets Started and calls Write_History, which picks header or measurement line
 * by the state. stop sets Off but leaves the file name, while a cancel or a failed write clears
 * both through historyOff.
 */
#include "logbook/ui/HistoryMenu.h"

#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "logbook/HistoryFile.h"
#include "logbook/Readings.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QFile>
#include <QLabel>

namespace historymenu {

namespace {

// Null while the main window is not loaded, so menu and status updates are then skipped.
frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::get<frmMDI>() : nullptr; }

// The menu entries: "Stop History Save" enabled while the history is on, "Start History Save"
// otherwise.
void setMenus(bool historyOn)
{
    if (frmMDI* f = frame()) {
        f->mnuhistorystart->setEnabled(!historyOn);
        f->mnuhistorystop->setEnabled(historyOn);
    }
}

// Status-bar panel 4.
void setStatus(const QString& text)
{
    if (frmMDI* f = frame())
        f->panel(4)->setText(text);
}

// The history off, as after a cancelled Start.
void historyOff()
{
    setStatus("Stop History");
    setMenus(false);
    G.Hist_State = HistState::Off;
    G.Hist_File.clear();
}

} // namespace

void start()
{
    // Start is disabled before the dialog opens, and a cancel turns it back on through historyOff.
    setMenus(true);
    const QString chosen = dialogs::getSaveFileName(
        frame(), "Save As", paths::documentsDir(), "LOG File (*.log*)",
        historyfile::defaultName(clk::Now()));
    if (chosen.isEmpty()) {
        historyOff();
        return;
    }
    G.Hist_File = historyfile::withLogExtension(chosen);
    setStatus("While history storing...");
    G.Hist_State = HistState::Started;
    // Lines are appended, so an existing file must go first or the new header would follow old
    // contents. The extension is already added, so the removed file is the one written next.
    QFile::remove(G.Hist_File);
    // The state must be Started by now to get the header. The arguments are placeholders that the
    // header does not use.
    Write_History(0, "0", 0);
}

void stop()
{
    G.Hist_State = HistState::Off;
    setMenus(false);
    setStatus("HISTORY FILE SAVED!");
    Message_Box("HISTORY FILE SAVED! .", msgstyle::Information, "HISTORY FILE SAVED!");
}

void Write_History(short order, const QString& imFreq, float level)
{
    if (G.Hist_File.isEmpty()) {
        // An empty name is reported while the state is Started and passed over silently otherwise.
        if (G.Hist_State == HistState::Started)
            Message_Box("History file Not saved!(SELECT File Name!)", msgstyle::OkOnly, "Check history file name");
        return;
    }
    QStringList lines;
    if (G.Hist_State == HistState::Started)
        lines = historyfile::headerLines(G.Eqp_Band);
    else if (G.Hist_State == HistState::Records)
        lines << historyfile::recordLine(clk::Now(), logbook::analyzerReadouts(), order, imFreq,
                                         level, G.Direction_Text);
    else
        return;
    QString error;
    if (historyfile::append(G.Hist_File, lines, &error))
        return;
    // historyOff clears G.Hist_File, so the name is copied first for the message. Turning off
    // before the message makes later calls return silently, not report again.
    const QString file = G.Hist_File;
    historyOff();
    Message_Box("The history file could not be written.\r\n" + file + "\r\n" + error, msgstyle::Warning,
                "History File");
}

} // namespace historymenu
