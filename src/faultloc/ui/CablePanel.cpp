/*
 * Lets the operator pick, add and delete cables, and keeps the picked cable's velocity factor
 * ready for the distance calculation. List_Fill reads the file into Cable_Table and fills the
 * combo in the same order, so a list position is also a table row; Cmb_cable_Click turns that
 * position into the shown figures, Velocity_Factor and the shared G.Cable_Index. Button events
 * arrive through buttonChanged, which hands adding to the cable editor and handles deleting here.
 * A successful deletion is saved and then read back, so that list and file agree.
 */
#include "faultloc/ui/CablePanel.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbLabel.h"
#include "screens/ui/frmParameter.h"
#include "sites/ui/CableEditor.h"

#include <algorithm>
#include <utility>

namespace {

VbLabel* caption(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new VbLabel(text, parent);
    l->setWordWrap(false);
    l->setFont(controlstyle::controlFont(12, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->Move(left, top, width, height);
    return l;
}

} // namespace

CablePanel::CablePanel(QWidget* parent, ControlArray<CWButton>& buttons, int addIndex,
                       short editFrom, std::function<void()> hideScreen)
    : VbFrame(parent), m_buttons(buttons), m_add(addIndex), m_editFrom(editFrom),
      m_hideScreen(std::move(hideScreen)), m_file(CableFile::programFile())
{
    setObjectName("CablePanel");
    // Places in twips inside the panel: 15 to a pixel.
    auto* model = caption(this, "Cable Model :", 150, 210, 2400, 540);
    model->setObjectName("lblCableModel");
    Cmb_cable = new VbComboBox(this);
    Cmb_cable->setObjectName("Cmb_cable");
    Cmb_cable->setFont(controlstyle::controlFont(13));
    Cmb_cable->Move(2640, 180, 4200, 600);
    Cmb_cable->onClick = [this] { Cmb_cable_Click(); };

    caption(this, "Velocity Factor :", 150, 900, 2400, 540)->setObjectName("lblVelocity");
    for (int i = 0; i <= 1; ++i) {
        auto* t = new VbTextBox(this);
        // Display only: Cmb_cable_Click sets the text, and without focus the boxes stay out of the
        // keyboard's way.
        t->setLocked(true);
        t->setFont(controlstyle::controlFont(13));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFocusPolicy(Qt::NoFocus);
        txt_Cable_data.add(i, t);
    }
    txt_Cable_data(0).Move(2640, 870, 1200, 600);
    auto* percent = new VbLabel("%", this);
    percent->setObjectName("lblPercent");
    percent->setFont(controlstyle::controlFont(12, true));
    percent->setWordWrap(false);
    percent->Move(3900, 900, 300, 540);
    caption(this, "Attenuation @ 1000MHz :", 4200, 900, 3750, 540)->setObjectName("lblAttenuation");
    txt_Cable_data(1).Move(8040, 870, 1500, 600);

    const char* const texts[] = {"Add", "Del"};
    for (int i = 0; i <= 1; ++i) {
        auto* b = new CWButton(this);
        b->setCaption(texts[i]);
        b->setMode(CWButton::Mode::Momentary);
        b->setFont(controlstyle::controlFont(12, true));
        // Add stands at 7050 and Del at 7050 + 1800 = 8850; at 1650 wide that leaves 150 twips, 10
        // pixels, between them.
        b->Move(7050 + i * 1800, 150, 1650, 660);
        m_buttons.add(m_add + i, b);
    }
}

void CablePanel::Cable_Load()
{
    Cable_Table.clear();
    // An unreadable file lists no cable; nothing is written from such a table (a delete needs
    // two cables), so the file keeps every cable.
    if (!m_file.read(Cable_Table))
        Cable_Table.clear();
    // The cap comes before the cast because a short can't hold more: 40000 rows would turn into
    // -25536, while the cap gives 32767. The resize then cuts the table to match, so an index from
    // 0 to Cable_Count - 1 is a valid row.
    Cable_Count = static_cast<short>(std::min<std::size_t>(Cable_Table.size(), 32767));
    Cable_Table.resize(std::size_t(Cable_Count));
}

bool CablePanel::Cable_Save()
{
    QString reason;
    if (m_file.write(Cable_Table, &reason))
        return true;
    Message_Box(CableFile::saveFailedText(m_file.path(), reason), msgstyle::Warning, CableFile::saveFailedTitle());
    return false;
}

void CablePanel::fillNames()
{
    Cmb_cable->Clear();
    for (const CableFile::Row& r : Cable_Table)
        Cmb_cable->AddItem(r.name);
}

void CablePanel::List_Fill()
{
    Cable_Load();
    Cmb_cable->Clear();
    if (Cable_Count < 1)
        return;
    fillNames();
    // G.Cable_Index may come from the other screen's copy of the table or from before a deletion,
    // so it is checked against this list: index 5 with 3 cables selects row 0.
    const int index = (G.Cable_Index >= 0 && G.Cable_Index < Cable_Count) ? G.Cable_Index : 0;
    Cmb_cable->setListIndex(index);
}

void CablePanel::Cmb_cable_Click()
{
    const int i = Cmb_cable->ListIndex();
    // Without a valid selection the last figures and G.Cable_Index stay as they are.
    if (i < 0 || i >= Cable_Count)
        return;
    const CableFile::Row& r = Cable_Table[std::size_t(i)];
    Velocity_Factor = static_cast<float>(vb::Val(r.velocity));
    // The row holds the velocity as a fraction: 0.88 stays 0.88 for the calculation and is shown
    // as 88%.
    txt_Cable_data(0).setText(vb::Format(Velocity_Factor * 100, "##") + "%");
    txt_Cable_data(1).setText(vb::CStr(vb::Val(r.attenuation)));
    G.Cable_Index = static_cast<short>(i);
}

// Deletes by name, not by position: every row whose trimmed name equals the selected one goes, so
// "A" and "A " are removed together, while "a" stays.
void CablePanel::Cable_Delete()
{
    const auto refuse = [] { Message_Box("At least one data is required.", msgstyle::Warning, "Can Not Delete!"); };
    if (Cable_Count <= 1) {
        refuse();
        return;
    }
    const QString name = vb::Trim(Cmb_cable->Text());
    std::vector<CableFile::Row> kept;
    for (const CableFile::Row& r : Cable_Table)
        if (vb::Trim(r.name).compare(name, Qt::CaseSensitive) != 0)
            kept.push_back(r);
    // Every row carries the name (only cables named alike but for blanks are left): the table
    // would be emptied, which the rule above forbids.
    if (kept.empty()) {
        refuse();
        return;
    }
    Cable_Table = kept;
    Cable_Count = static_cast<short>(kept.size());
    if (!Cable_Save()) {
        // The file is unchanged: the list shows it again with the selection as it was.
        List_Fill();
        return;
    }
    Cable_Load();
    fillNames();
    if (Cable_Count >= 1)
        Cmb_cable->setListIndex(0);
}

void CablePanel::addCable()
{
    // The cable editor is the parameter screen's cable panel.
    G.Cable_Edit_From = m_editFrom;
    if (m_hideScreen)
        m_hideScreen();
    CableEditor::of(*forms::frmParameter_())->openCableEditor();
}

bool CablePanel::buttonChanged(int index, bool value)
{
    // With m_add at 3 the panel answers for elements 3 and 4; for 5 it returns false.
    if (index != m_add && index != m_add + 1)
        return false;
    // The release of a momentary button is claimed too but does nothing, so one press acts once.
    if (!value)
        return true;
    if (index == m_add) {
        addCable();
    } else if (Message_Box("Delete Selected Cable?", msgstyle::YesNo, "Cable Delete") == Answer::Yes) {
        Cable_Delete();
    }
    return true;
}

void CablePanel::setLocked(bool locked)
{
    Cmb_cable->setEnabled(!locked);
    m_buttons(m_add).setEnabled(!locked);
    m_buttons(m_add + 1).setEnabled(!locked);
}
