/*
 * Builds the parts shared by the Data Mng pages and keeps their read-outs and date boxes in step
 * with the selection. The larger builders are made from the smaller ones: carrierSitePanels and
 * historyPanel go through panel and optionPanel, which wire a button and its squares to one select
 * callback supplied by the page. The selection itself is not kept here but read from cardb, and
 * openSelectList passes the return page through the global G. The read-out and date box structs
 * hold null pointers until their build has run, so build must come before their other methods.
 */
#include "logbook/ui/DataMngPanels.h"

#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "logbook/ui/LogbookStyle.h"
#include "logbook/ui/OptionGroup.h"
#include "platform/VbNum.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <utility>

namespace datamng {

namespace {

// The hint is real text in the box, not a placeholder, so reading an untouched box returns it.
const QString kDateHint = QStringLiteral("YY/MM/DD");

// Takes pixels directly, unlike the Move calls below, which need them multiplied by 15.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(left, top, width, height);
}

} // namespace

void frameTitle(const QString& title)
{
    // Without a loaded main window there is no title to set, and get is not called.
    if (!forms::loaded<frmMDI>())
        return;
    frmMDI* mdi = forms::get<frmMDI>();
    mdi->setWindowTitle(title);
    mdi->window_set();
}

void headingPanel(QWidget* page, const QString& heading, const QString& warning)
{
    auto* box = new VbLabel(page);
    box->setObjectName("HeadingPanel");
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Raised);
    box->setBackColor(QColor(255, 255, 255));
    place(box, 8, 6, 1004, 48);
    // The heading ends at 12 + 470 = 482, four pixels before the warning at 486, which ends at 992
    // inside the 1004 wide box.
    auto* h = logbookstyle::title(box, heading, 12, 7, 470);
    h->setObjectName("lbl_heading");
    if (!warning.isEmpty()) {
        auto* w = new VbLabel(warning, box);
        w->setObjectName("lbl_warning");
        w->setFont(controlstyle::controlFont(14, true));
        w->setForeColor(QColor(255, 0, 0));
        w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(w, 486, 7, 506, 34);
    }
}

VbFrame* panel(QWidget* page, const QString& name, const QString& caption, int left, int top,
               int width, int height)
{
    auto* f = new VbFrame(caption, page);
    f->setObjectName(name);
    f->setFont(controlstyle::controlFont(13, true));
    // Move takes twips, 15 to the pixel: a left of 8 becomes 120.
    f->Move(left * 15, top * 15, width * 15, height * 15);
    return f;
}

CWButton* selectButton(QWidget* panel, const QString& name)
{
    // The button starts 4 pixels above the first row, at 36, and is 52 high, so it ends at 88.
    CWButton* b = logbookstyle::button(panel, "Select", 12, kFirstRow - 4, 92, 52);
    b->setObjectName(name);
    return b;
}

CWButton* optionPanel(VbFrame* panel, const QString& selectName, OptionGroup& group,
                      std::initializer_list<OptionSquare> squares, std::function<void(short)> select)
{
    CWButton* button = selectButton(panel, selectName);
    // The handler runs on release as well as on press. Acting on true alone makes one press
    // advance the option by one step, not two. The lambda holds its own copy of select because it
    // is called long after this function has returned.
    button->onValueChanged = [select](bool v) {
        if (v)
            select(0);
    };
    for (const OptionSquare& q : squares)
        group.add(panel, q.k, q.caption, q.left, q.top, q.captionWidth);
    // The square passes its own number k, so the numbers in the squares list are the option values
    // the page receives.
    group.onClick = [select](int k) { select(short(k)); };
    return button;
}

CWButton* barButton(QWidget* page, const QString& name, const QString& caption, int left)
{
    CWButton* b = logbookstyle::button(page, caption, left, kBarTop, 146, kBarHeight);
    b->setObjectName(name);
    return b;
}

CWButton* barButton(QWidget* page, const QString& name, const QString& caption, int left,
                    std::function<void(bool)> handler)
{
    CWButton* b = barButton(page, name, caption, left);
    // The handler is called with true and with false, so one meant to act once per press has to
    // test its argument.
    b->onValueChanged = std::move(handler);
    return b;
}

SelectButtons carrierSitePanels(QWidget* page, OptionGroup& carrierGroup, OptionGroup& siteGroup,
                                CarrierReadouts& car, SiteReadouts& site,
                                std::function<void(int group, short option)> select)
{
    // Read-outs start at row + 66 = 106. With a pitch of 46 their rows lie at 106, 152 and 198,
    // and the last one, 30 high, ends at 228 inside the panel's 236.
    const int row = kFirstRow;
    // One panel with its Select button and the squares None, Specific, All of option group `k`.
    auto noneSpecificAll = [&](const QString& name, const QString& caption, int left, int width,
                               const QString& buttonName, OptionGroup& group, int k) {
        VbFrame* p = panel(page, name, caption, left, 60, width, 236);
        // The group number k is bound into the callback here, so the page gets (1, option) from
        // the carrier panel and (2, option) from the site panel. select and k are copied, since
        // the callback outlives this call.
        CWButton* b = optionPanel(p, buttonName, group,
                                  {{1, "None:", 108, row, 66}, {2, "Specific:", 218, row, 86}, {3, "All:", 348, row, 46}},
                                  [select, k](short option) { select(k, option); });
        return std::pair<VbFrame*, CWButton*>(p, b);
    };
    // The carrier panel spans 8 to 508 and the site panel 516 to 1012, which leaves 8 pixels
    // between them and lines both up with the heading panel's edges.
    const auto [carPanel, carrierButton] =
        noneSpecificAll("Frame_carrier", "Carrier", 8, 500, "CWButton6", carrierGroup, 1);
    car.build(carPanel, 12, row + 66, 476);
    const auto [sitePanel, siteButton] = noneSpecificAll("Frame_site", "Site", 516, 496, "CWButton8", siteGroup, 2);
    site.build(sitePanel, 12, row + 66, 472);
    return {carrierButton, siteButton};
}

CWButton* historyPanel(QWidget* page, const QString& selectName, OptionGroup& group, int left, int top,
                       int width, std::function<void(short)> select)
{
    const int row = kFirstRow;
    VbFrame* histPanel = panel(page, "Frame_history", "History", left, top, width, 150);
    // The squares form two columns, at 110 and 250, with rows at 40 and 86. Their numbers must
    // agree with DateBoxes::applyOption, which tests for 3 (Date) and 4 (Period).
    return optionPanel(histPanel, selectName, group,
                       {{1, "Today:", 110, row, 86}, {2, "All:", 110, row + kRowPitch, 86},
                        {3, "Date:", 250, row, 86}, {4, "Period:", 250, row + kRowPitch, 86}},
                       std::move(select));
}

void selectOption(OptionGroup* carrier, OptionGroup* site, OptionGroup* history, int group, short option)
{
    // Group numbers start at 1 and the array at 0: group 3 uses groups[2]. The range is tested
    // before the array is read, and a number outside 1 to 3 does nothing.
    OptionGroup* const groups[] = {carrier, site, history};
    if (group >= 1 && group <= 3 && groups[group - 1])
        groups[group - 1]->select(option);
}

void showSelection(CarrierReadouts& car, SiteReadouts& site, CWButton* siteButton)
{
    const QStringList carrier = cardb::selectedCarrier();
    car.show(carrier);
    // An empty list stands for no selected carrier. The site list is that of the selected carrier,
    // so without one its button is disabled.
    siteButton->setEnabled(!carrier.isEmpty());
    site.show(cardb::selectedSite());
}

VbLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top,
                 int width)
{
    auto* l = new VbLabel(text, parent);
    l->setObjectName(name);
    l->setFont(controlstyle::controlFont(12, true));
    l->setWordWrap(false);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The height of 30 pixels equals the default height of logbookstyle::value, so a caption and
    // its read-out at the same top line up.
    l->Move(left * 15, top * 15, width * 15, 30 * 15);
    return l;
}

VbLabel* readout(QWidget* parent, const QString& name, int left, int top, int width)
{
    VbLabel* l = logbookstyle::value(parent, left, top, width);
    l->setObjectName(name);
    return l;
}

void CarrierReadouts::build(QWidget* panel, int left, int top, int width)
{
    // The read-outs take what the caption column leaves. For left 12 and width 476, x is 12 + 92 +
    // 4 = 108, w is 488 - 108 = 380 and half is 188.
    const int x = left + kCaptionWidth + 4;
    const int w = left + width - x;
    const int half = (w - 4) / 2;
    lb_carrier = caption(panel, "lb_carrier", "Carrier:", left, top, kCaptionWidth);
    lb_car_name = readout(panel, "lb_car_name", x, top, w);
    lb_f = caption(panel, "lb_f", "F1 / F2:", left, top + kRowPitch, kCaptionWidth);
    lb_car_f1 = readout(panel, "lb_car_f1", x, top + kRowPitch, half);
    // The second box is placed from the right edge: 108 + 380 - 188 = 300, four pixels after the
    // first ends at 296. With an odd w the rounding widens this gap, and the right edge stays even
    // with the name box.
    lb_car_f2 = readout(panel, "lb_car_f2", x + w - half, top + kRowPitch, half);
    lb_p = caption(panel, "lb_p", "P1 / P2:", left, top + 2 * kRowPitch, kCaptionWidth);
    lb_car_p1 = readout(panel, "lb_car_p1", x, top + 2 * kRowPitch, half);
    lb_car_p2 = readout(panel, "lb_car_p2", x + w - half, top + 2 * kRowPitch, half);
}

void CarrierReadouts::show(const QStringList& carrier)
{
    // With no carrier the number fields are set to empty text directly, without going through
    // vb::Format.
    const bool any = !carrier.isEmpty();
    lb_car_name->setCaption(any ? carrier.value(1) : QString());
    // The record holds frequency and power in pairs: 2 and 3 are F1 and P1, 4 and 5 are F2 and P2.
    // The indexes therefore do not follow the order of the labels.
    lb_car_f1->setCaption(any ? vb::Format(carrier.value(2), "###0.0") : QString());
    lb_car_f2->setCaption(any ? vb::Format(carrier.value(4), "###0.0") : QString());
    lb_car_p1->setCaption(any ? vb::Format(carrier.value(3), "#0.0") : QString());
    lb_car_p2->setCaption(any ? vb::Format(carrier.value(5), "#0.0") : QString());
}

void CarrierReadouts::setEnabled(bool on)
{
    for (VbLabel* l : {lb_carrier, lb_car_name, lb_car_f1, lb_car_f2, lb_car_p1, lb_car_p2, lb_f, lb_p})
        l->setEnabled(on);
}

void SiteReadouts::build(QWidget* panel, int left, int top, int width)
{
    // For left 12 and width 472 the boxes start at 108 and are 484 - 108 = 376 wide, the full
    // remaining width, as no row here is split.
    const int x = left + kCaptionWidth + 4;
    const int w = left + width - x;
    lb_site = caption(panel, "lb_site", "Site:", left, top, kCaptionWidth);
    lb_site_name = readout(panel, "lb_site_name", x, top, w);
    lb_feeder = caption(panel, "lb_feeder", "Feeder:", left, top + kRowPitch, kCaptionWidth);
    lb_site_feeder = readout(panel, "lb_site_feeder", x, top + kRowPitch, w);
    lb_sector = caption(panel, "lb_sector", "Sector:", left, top + 2 * kRowPitch, kCaptionWidth);
    lb_site_sector = readout(panel, "lb_site_sector", x, top + 2 * kRowPitch, w);
}

void SiteReadouts::show(const QStringList& site)
{
    // QStringList::value gives an empty string for an index past the end, so an empty or short
    // record clears the boxes without a separate test.
    lb_site_name->setCaption(site.value(1));
    lb_site_feeder->setCaption(site.value(2));
    lb_site_sector->setCaption(site.value(3));
}

void SiteReadouts::setEnabled(bool on)
{
    for (VbLabel* l : {lb_site, lb_site_name, lb_site_feeder, lb_site_sector, lb_feeder, lb_sector})
        l->setEnabled(on);
}

void DateBoxes::build(QWidget* panel)
{
    auto box = [panel](const QString& name, int left) {
        auto* t = new VbTextBox(panel);
        t->setObjectName(name);
        t->setFont(controlstyle::controlFont(13));
        t->setAlignment(Qt::AlignCenter);
        t->setText(kDateHint);
        t->Move(left * 15, (kFirstRow - 4) * 15, 130 * 15, 40 * 15);
        // The handlers capture the pointer t by value, because the local variable is gone when
        // they run. They belong to the box they point to.
        t->onGotFocus = [t] {
            // Text that differs from the hint is kept, so coming back to a box does not wipe a
            // date already typed.
            if (t->Text() == kDateHint)
                t->setText(QString());
        };
        t->onLostFocus = [t] {
            if (t->Text().isEmpty())
                t->setText(kDateHint);
        };
        return t;
    };
    // From left to right: caption 8 to 68, box 72 to 202, caption 206 to 246, box 250 to 380,
    // Enter button 392 to 484.
    lb_from = caption(panel, "lb_from", "From:", 8, kFirstRow + 1, 60);
    txt_from = box("txt_from", 72);
    lb_to = caption(panel, "lb_to", "To:", 206, kFirstRow + 1, 40);
    txt_to = box("txt_to", 250);
    CWBt_date = logbookstyle::button(panel, "Enter", 392, kFirstRow - 6, 92, 52);
    CWBt_date->setObjectName("CWBt_date");
}

void DateBoxes::applyOption(short histOption)
{
    // A single date is read from txt_from, so the To pair is hidden. The controls are enabled
    // explicitly because an earlier Today or All may have disabled them.
    if (histOption == 3) {
        CWBt_date->setEnabled(true);
        txt_from->setEnabled(true);
        lb_from->setEnabled(true);
        lb_from->setCaption("Date:");
        lb_to->setVisible(false);
        txt_to->setVisible(false);
        return;
    }
    // Undoes the caption and the hiding that option 3 leaves behind, whichever option comes next.
    lb_from->setCaption("From:");
    lb_to->setVisible(true);
    txt_to->setVisible(true);
    // Values other than 3 and 4 come out as not a period and disable the controls, including 0.
    const bool period = histOption == 4;
    CWBt_date->setEnabled(period);
    txt_from->setEnabled(period);
    lb_from->setEnabled(period);
    lb_to->setEnabled(period);
    txt_to->setEnabled(period);
}

// Returns the text as it stands, which can be the hint or empty. The caller has to check it before
// using it as a date.
QString DateBoxes::fromText() const { return txt_from->Text(); }
QString DateBoxes::toText() const { return txt_to->Text(); }

void openSelectList(Form* page, SelectReturn selectReturn, bool sites)
{
    // Set before the list is fetched, so it keeps the new value even when no list is available and
    // the function returns early.
    G.Select_Return = selectReturn;
    FrmSelect* list = forms::get<FrmSelect>();
    if (!list)
        return;
    list->Open(sites, false);
    frameTitle(sites ? "DOV Irederev - Site Select" : "DOV Irederev - Carrier Select");
    G.Select_Kind = sites ? SelectKind::Sites : SelectKind::Carriers;
    list->Show();
    // The page hides after the list is shown. On the early return above it stays visible, and the
    // user is not left without a screen.
    page->Hide();
}

} // namespace datamng
