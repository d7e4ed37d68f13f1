#pragma once
// What the three Data Mng pages (frmDatacpy, frmDatadel, frmCardel) have in common: the heading
// panel, captioned panels with a "Select" button, the carrier and site read-outs, the date boxes,
// the button row at the bottom, the main window's title, and opening the carrier/site list.
// Positions are pixels of the 1024 x 600 screen.
#include "core/state/Globals.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class CWButton;
class Form;
class OptionGroup;
class QWidget;
class VbFrame;
class VbLabel;
class VbTextBox;

namespace datamng {

constexpr int kBarTop = 470;      // the bottom button row
constexpr int kBarHeight = 56;
constexpr int kFirstRow = 40;     // the top of the first row of squares and read-outs of a panel
constexpr int kCaptionWidth = 92; // the caption column of the read-outs
constexpr int kRowPitch = 46;     // rows of squares and read-outs

// The main window's title, then window_set.
void frameTitle(const QString& title);

// The heading across the top of the page, and a warning in red beside it (none when empty).
void headingPanel(QWidget* page, const QString& heading, const QString& warning = QString());
// A captioned panel.
VbFrame* panel(QWidget* page, const QString& name, const QString& caption, int left, int top,
               int width, int height);
// The "Select" button at the left of a panel.
CWButton* selectButton(QWidget* panel, const QString& name);
// The options of a panel: its "Select" button (named `selectName`) and the squares of `group`,
// each at (left, top) with its caption. Both choose through `select(option)`: the button with 0
// (the next option), a square with its own number. Returns the button.
struct OptionSquare {
    int k;
    const char* caption;
    int left;
    int top;
    int captionWidth;
};
CWButton* optionPanel(VbFrame* panel, const QString& selectName, OptionGroup& group,
                      std::initializer_list<OptionSquare> squares, std::function<void(short)> select);
// A button of the bottom row.
CWButton* barButton(QWidget* page, const QString& name, const QString& caption, int left);
// The same, running `handler` with its value when pressed or released.
CWButton* barButton(QWidget* page, const QString& name, const QString& caption, int left,
                    std::function<void(bool)> handler);
// A caption ("Feeder:") and a white read-out.
VbLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top,
                 int width);
VbLabel* readout(QWidget* parent, const QString& name, int left, int top, int width);

// The carrier read-outs: "Carrier:" lb_car_name, "F1 / F2:" (lb_f) lb_car_f1 lb_car_f2,
// "P1 / P2:" (lb_p) lb_car_p1 lb_car_p2; three rows from (left, top), `width` wide.
struct CarrierReadouts {
    VbLabel* lb_carrier = nullptr;
    VbLabel* lb_car_name = nullptr;
    VbLabel* lb_f = nullptr;
    VbLabel* lb_car_f1 = nullptr;
    VbLabel* lb_car_f2 = nullptr;
    VbLabel* lb_p = nullptr;
    VbLabel* lb_car_p1 = nullptr;
    VbLabel* lb_car_p2 = nullptr;
    void build(QWidget* panel, int left, int top, int width);
    // Name, F1 and F2 as "###0.0", P1 and P2 as "#0.0" of a Carrier_Record; all empty for none.
    void show(const QStringList& carrier);
    void setEnabled(bool on);
};

// The site read-outs: "Site:" lb_site_name, "Feeder:" (lb_feeder) lb_site_feeder, "Sector:"
// (lb_sector) lb_site_sector; three rows from (left, top), `width` wide.
struct SiteReadouts {
    VbLabel* lb_site = nullptr;
    VbLabel* lb_site_name = nullptr;
    VbLabel* lb_feeder = nullptr;
    VbLabel* lb_site_feeder = nullptr;
    VbLabel* lb_sector = nullptr;
    VbLabel* lb_site_sector = nullptr;
    void build(QWidget* panel, int left, int top, int width);
    // Site, feed and sector of a Site_Record; all empty for none.
    void show(const QStringList& site);
    void setEnabled(bool on);
};

// The date boxes: "From:" (lb_from) txt_from, "To:" (lb_to) txt_to and the Enter button. A box
// holding "YY/MM/DD" is emptied when it gets the focus, an empty one gets it back when it loses
// the focus.
struct DateBoxes {
    VbLabel* lb_from = nullptr;
    VbTextBox* txt_from = nullptr;
    VbLabel* lb_to = nullptr;
    VbTextBox* txt_to = nullptr;
    CWButton* CWBt_date = nullptr;
    void build(QWidget* panel);
    // The history option's rules: Date enables From and Enter, "Date:", To hidden; Period
    // enables all, "From:"; Today and All disable all, "From:", To shown.
    void applyOption(short histOption);
    QString fromText() const;
    QString toText() const;
};

// The carrier and site panels of the delete pages: each with its "Select" button (CWButton6,
// CWButton8), its squares None, Specific, All of `carrierGroup` and `siteGroup`, and its
// read-outs. `select(group, option)` is the page's Option_Select. Returns the two buttons.
struct SelectButtons {
    CWButton* carrier;
    CWButton* site;
};
SelectButtons carrierSitePanels(QWidget* page, OptionGroup& carrierGroup, OptionGroup& siteGroup,
                                CarrierReadouts& car, SiteReadouts& site,
                                std::function<void(int group, short option)> select);
// The history panel of the copy and the delete pages: its "Select" button (named `selectName`)
// and the squares Today, All, Date, Period of `group`; `select(option)` chooses.
CWButton* historyPanel(QWidget* page, const QString& selectName, OptionGroup& group, int left, int top,
                       int width, std::function<void(short)> select);
// Option_Select of a page: option `option` of group 1 (carrier), 2 (site) or 3 (history or erase)
// chosen, 0 the next one; a group the page has not (null) stays as it is.
void selectOption(OptionGroup* carrier, OptionGroup* site, OptionGroup* history, int group, short option);
// A delete page's read-outs of the selection, its Site button enabled while a carrier is selected.
void showSelection(CarrierReadouts& car, SiteReadouts& site, CWButton* siteButton);

// Opens the carrier list (sites false) or the site list of the selected carrier for a page:
// without New and Edit, returning to the page Select_Return names; the page hides.
void openSelectList(Form* page, SelectReturn selectReturn, bool sites);

} // namespace datamng
