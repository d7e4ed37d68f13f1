#pragma once
// The record editor that the parameter editor hosts: the carrier and site panels of frmParameter
// (their controls are the editor's members: txtname, Picture1, txt_site, ...), the site-name
// filter, the comment toggle, and the editor's Back button with the store of the edited or new
// carrier or site. Built into the editor as the editor is built (the sites subsystem installs
// hooks().buildParameterPanels); it lives as long as the editor.
#include <QObject>

class frmParameter;

class RecordEditor : public QObject {
    Q_OBJECT
public:
    explicit RecordEditor(frmParameter& editor);

    // True when a required field is empty: mode 1 txtname; mode 3 txt_site, txt_feed,
    // txt_sector(0) or txt_user(1); any other mode false.
    bool emptytxt(short mode) const;
    void CAR_EDIT();
    void SITE_EDIT();
    void CAR_SAVE();
    void SITE_SAVE();
    void CWbtnclose_ValueChanged(bool value);
    void CWbtcomment_ValueChanged(bool value);
    void txt_site_KeyPress(int& keyAscii);
    // The editor's activation: the site and carrier frames back in their places.
    void activate();

private:
    void buildRecordPanels();
    void wireRecordHandlers();
    // Saves the lists; a failure is shown. True when saved.
    bool saveRecords();

    frmParameter& par;
};
