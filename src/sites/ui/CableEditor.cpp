// The cable editor the parameter editor hosts: the cable panel that the fault-location screens open
// to add a cable to Cable.dat (name, velocity of propagation in percent, attenuation), its Save
// and Cancel buttons and the return to the opener. Cable.dat is read and written only through
// CableFile.
#include "sites/ui/CableEditor.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/util/MessageBox.h"
#include "platform/VbNum.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/controls/ControlStyle.h"
#include "screens/ui/ParamKeypad.h"
#include "screens/ui/frmParameter.h"

#include <algorithm>

namespace {

using keypad::named;
using keypad::placed;

constexpr formkit::ButtonKit panelButton{14};

} // namespace

// Frame_cable(0) covers the upper part of the editor (the measurement and record panels) down to
// the keyboard; it paints its own background over the panels it lies on.
CableEditor::CableEditor(frmParameter& editor) : QObject(&editor), par(editor)
{
    buildCablePanel();
}

CableEditor* CableEditor::of(frmParameter& editor)
{
    return editor.findChild<CableEditor*>(QString(), Qt::FindDirectChildrenOnly);
}

void CableEditor::buildCablePanel()
{
    // The frame's left edge lies off the screen, where the activation places it: its title is a
    // label inside.
    VbFrame* cable = new VbFrame(&par);
    cable->setAutoFillBackground(true);
    par.Frame_cable.add(0, placed(named(cable, "Frame_cable", 0), -120, 0, 15480, 4440));
    auto* title = new VbLabel("Cable Add", cable);
    title->setFont(controlstyle::controlFont(14, true));
    title->setWordWrap(false);
    placed(named(title, "lblCableTitle"), 600, 180, 6000, 450);

    const char* const titles[] = {"Cable Name", "Velocity of Propagation(%)", "Attenuation dB/m @ 1000MHz"};
    const int lefts[] = {600, 6480, 10680};
    const int widths[] = {5400, 3840, 4200};
    for (int k = 0; k <= 2; ++k) {
        auto* l = new VbLabel(QString::fromLatin1(titles[k]), cable);
        l->setFont(controlstyle::controlFont(12, true));
        l->setWordWrap(false);
        placed(named(l, "lblCable", k), lefts[k], 840, widths[k], 360);
        auto* t = placed(named(new VbTextBox(cable), "txt_Cable_data", k), lefts[k], 1260, widths[k], 720);
        t->setFont(controlstyle::controlFont(16));
        par.txt_Cable_data.add(k, t);
    }
    QWidget::setTabOrder(&par.txt_Cable_data(0), &par.txt_Cable_data(1));
    QWidget::setTabOrder(&par.txt_Cable_data(1), &par.txt_Cable_data(2));

    par.CWbtsave = named(panelButton(cable, "Save", 8760, 2880, 2700, 900), "CWbtsave");
    par.CWBtCancel = named(panelButton(cable, "Cancel", 12180, 2880, 2700, 900), "CWBtCancel");
    par.CWbtsave->onValueChanged = [this](bool v) { CWbtsave_ValueChanged(v); };
    par.CWBtCancel->onValueChanged = [this](bool v) { CWBtCancel_ValueChanged(v); };
    cable->hide();
    // The fields: amber with the letter layout (digits for the two numbers), white again when left.
    for (int k = 0; k <= 2; ++k) {
        VbTextBox* box = &par.txt_Cable_data(k);
        box->onGotFocus = [this, box, k] { par.textFieldFocused(box, k != 0); };
        box->onLostFocus = [] { Param_Color_Reset(); };
    }
}

void CableEditor::openCableEditor()
{
    par.txt_Cable_data(0).setSelStart(0);
    par.Frame_cable(0).show();
    par.Frame_cable(0).raise();
    QWidget* const others[] = {&par.Picture1(0), &par.Picture1(1), par.Picture2,  par.txtname,
                               &par.CWeditfreq(1), &par.CWeditfreq(2), &par.CWeditpower(1), &par.CWeditpower(2),
                               par.CWeditimfreq, &par.Picture6(2), &par.Picture6(3), &par.Picture6(5)};
    for (QWidget* w : others)
        w->hide();
    par.Show();
    par.raise();
}

void CableEditor::activate()
{
    if (G.Cable_Edit_From == 1 || G.Cable_Edit_From == 2)
        Cable_Table_Load();
    par.Frame_cable(0).Move(-120, 0);
}

void CableEditor::restorePanelsAfterCable()
{
    for (int k : {2, 5, 3})
        par.Picture6(k).show();
}

void CableEditor::Cable_Table_Load()
{
    std::vector<CableFile::Row> rows;
    // An unreadable file leaves nothing to compare with; the save then reports the file.
    if (!CableFile::programFile().read(rows))
        rows.clear();
    Cable_Last = static_cast<int>(rows.size()) - 1;
    rows.emplace_back();
    Cable_Table = std::move(rows);
}

bool CableEditor::Cable_Name_Free() const
{
    const std::size_t rows = static_cast<std::size_t>(std::clamp<int>(Cable_Last + 1, 0, int(Cable_Table.size())));
    // The name as the row would store it, so a typed TAB compares as the blank it becomes.
    return CableFile::nameFree(std::span<const CableFile::Row>(Cable_Table.data(), rows),
                               CableFile::fieldText(par.txt_Cable_data(0).Text()));
}

bool CableEditor::Cable_Add(QString* error)
{
    std::vector<CableFile::Row> rows;
    if (!CableFile::programFile().read(rows, error))
        return false;
    rows.push_back(CableFile::fromTyped(par.txt_Cable_data(0).Text(), par.txt_Cable_data(1).Text(),
                                        par.txt_Cable_data(2).Text()));
    CableFile::sortByName(rows);
    Cable_Last = static_cast<int>(rows.size()) - 1;
    rows.emplace_back();
    Cable_Table = std::move(rows);
    return Cable_Table_Write(error);
}

bool CableEditor::Cable_Table_Write(QString* error)
{
    // The writer stops at the spare row (its name is empty).
    return CableFile::programFile().write(Cable_Table, error);
}

void CableEditor::showCableOpener()
{
    if (G.Cable_Edit_From == 1)
        hook::call(hooks().showDistance);
    else if (G.Cable_Edit_From == 2)
        hook::call(hooks().showVswrMonitor);
}

void CableEditor::CWbtsave_ValueChanged(bool value)
{
    if (!value)
        return;
    if (!Cable_Name_Free()) {
        Message_Box(QStringLiteral("'Cable Name' already exists.\r\nChange value please."),
                    msgstyle::OkOnly, QString());
        return;
    }
    for (int k = 0; k <= 2; ++k) {
        if (vb::Trim(CableFile::fieldText(par.txt_Cable_data(k).Text())).isEmpty()) {
            Message_Box("Cable name invalid or empty. Check data value.",
                        msgstyle::Warning, CableFile::saveFailedTitle());
            return;
        }
    }
    QString reason;
    if (!Cable_Add(&reason)) {
        // The old file stays; the editor stays open with the typed texts.
        Message_Box(CableFile::saveFailedText(CableFile::programFile().path(), reason), msgstyle::Warning,
                    CableFile::saveFailedTitle());
        return;
    }
    par.Frame_cable(0).hide();
    for (int k = 0; k <= 2; ++k)
        par.txt_Cable_data(k).setText(QString());
    showCableOpener();
    par.Hide();
    G.Cable_Edit_From = 0;
}

void CableEditor::CWBtCancel_ValueChanged(bool value)
{
    if (!value)
        return;
    par.Frame_cable(0).hide();
    par.Hide();
    showCableOpener();
    G.Cable_Edit_From = 0;
}
