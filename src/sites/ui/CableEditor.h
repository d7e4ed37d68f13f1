#pragma once
// The cable editor that the parameter editor hosts: the cable panel Frame_cable(0) of frmParameter
// (its controls are the editor's members: txt_Cable_data, CWbtsave, CWBtCancel), which the
// fault-location screens open to add a cable to Cable.dat. Built into the editor as the editor is
// built (the sites subsystem installs hooks().buildParameterPanels); it lives as long as the editor.
#include "sites/CableFile.h"

#include <QObject>
#include <QString>
#include <vector>

class frmParameter;

class CableEditor : public QObject {
    Q_OBJECT
public:
    explicit CableEditor(frmParameter& editor);
    // The cable panel of an editor.
    static CableEditor* of(frmParameter& editor);

    // Cable.dat as read at the editor's activation, for the duplicate test: rows 0 to
    // Cable_Last, then one spare empty row.
    std::vector<CableFile::Row> Cable_Table;
    int Cable_Last = -1;
    void Cable_Table_Load();
    // True when no row 0 .. Cable_Last has the typed name (both trimmed, case counting).
    bool Cable_Name_Free() const;
    // Reads Cable.dat afresh, adds the typed cable, sorts and writes. False with the reason
    // when the file could not be read or written; the file then stays as it was.
    bool Cable_Add(QString* error = nullptr);
    // Rewrites Cable.dat from Cable_Table.
    bool Cable_Table_Write(QString* error = nullptr);
    void CWbtsave_ValueChanged(bool value);
    void CWBtCancel_ValueChanged(bool value);
    // A fault-location screen opens the cable panel (Cable_Edit_From set): caret to the start of
    // the name, the panel shown over the other panels, the editor shown in front.
    void openCableEditor();
    // The carrier-1, carrier-2 and switch panels visible again (a fault-location screen left).
    void restorePanelsAfterCable();
    // The editor's activation: Cable.dat read when a fault-location screen opened it, the panel
    // back in its place.
    void activate();

private:
    void buildCablePanel();
    // Shows the screen that opened the cable editor (Cable_Edit_From 1 frmDist, 2 frmPFD_VSWR).
    void showCableOpener();

    frmParameter& par;
};
