// The carrier/site list's New, Edit and Back: New and Edit put the parameter editor into its
// carrier or site panel, fill it and tell its Back button (writemode) what to store; Back keeps
// the site only under its own carrier, sets the ALC switch from the carrier and returns to the
// screen that opened the list.
#include "sites/ui/FrmSelect.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "platform/VbNum.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "sites/CarSiteDb.h"
#include "sites/RecordEdits.h"
#include "sites/RxBandChoice.h"

#include <algorithm>

namespace {

// F1 and F2 written so that F1 stays below F2 at each step (the editor puts a value back that
// would not): F2 first when the new F1 is not below the F2 the editor holds now.
void setCarrierFrequencies(frmParameter* par, double f1, double f2)
{
    if (f1 >= par->CWeditfreq(2).Value()) {
        par->CWeditfreq(2).setValue(f2);
        par->CWeditfreq(1).setValue(f1);
    } else {
        par->CWeditfreq(1).setValue(f1);
        par->CWeditfreq(2).setValue(f2);
    }
}

// A level of the record (field 3 or 5): a carrier that is on ticks P1=P2 and takes its level;
// one that is off ("0") clears it (carrier 2 then shows OFF) and takes 0.
void setLevel(frmParameter* par, int carrier, const QString& field)
{
    const double v = vb::Val(field);
    par->ChkEqu->setValue(v != 0 ? 1 : 0);
    par->CWeditpower(carrier).setValue(v);
}

} // namespace

void FrmSelect::DUPLICATE_c()
{
    frmParameter* par = forms::frmParameter_();
    par->dupli = 0;
    if (cardb::carrierNameExists(par->txtname->Text()))
        par->dupli = -1;
}

void FrmSelect::CWBtn_char_ValueChanged(int index, bool value)
{
    if (!value)
        return;
    const bool edit = index == 0;
    frmParameter* par = forms::frmParameter_();
    // The fills are the program's own writes: no Auto IM search moves what a record holds.
    par->Search.Im_Search_Lock = 1;
    if (G.Select_Kind == SelectKind::Carriers) {
        showCarrierPanel(par);
        if (edit) {
            fillEditCarrier(par);
            writemode = WriteMode::EditCarrier;
        } else {
            fillNewCarrier(par);
            writemode = WriteMode::NewCarrier;
        }
        par->txtname->setEnabled(!edit);
    } else if (G.Select_Kind == SelectKind::Sites) {
        showSitePanel(par);
        par->txt_site->setLocked(edit);
        par->txt_site->setEnabled(!edit);
        if (edit) {
            fillEditSite(par);
            writemode = WriteMode::EditSite;
        } else {
            fillNewSite(par);
            writemode = WriteMode::NewSite;
        }
    }
    Hide();
    const std::array<float, 31>& a = upperRxBandChosen() ? G.Im_Freq2 : G.Im_Freq;
    const int k = std::clamp(static_cast<int>(a[1]), 0, 30);
    par->CWeditimfreq->setValue(a[static_cast<std::size_t>(k)]);
    par->lblpara_im->setCaption(vb::CStr(a[1]));
    par->Show();
    par->raise();
}

void FrmSelect::showCarrierPanel(frmParameter* par)
{
    par->txtname->setCursorPosition(0);
    par->Picture1(0).hide();
    par->Picture1(1).hide();
    par->Picture2->hide();
    par->txtname->show();
    for (int i = 1; i <= 2; ++i) {
        par->CWeditfreq(i).show();
        par->CWeditpower(i).show();
    }
    par->CWeditimfreq->show();
    par->Frame1->hide();
}

void FrmSelect::showSitePanel(frmParameter* par)
{
    par->txt_site_name->setCursorPosition(0);
    par->Picture1(0).show();
    par->Picture1(1).show();
    par->Picture2->hide();
    par->txtname->hide();
    for (int i = 1; i <= 2; ++i) {
        par->CWeditfreq(i).hide();
        par->CWeditpower(i).hide();
    }
    par->CWeditimfreq->hide();
    par->CWbtcomment->setValue(false);
    par->Frame1->hide();
}

void FrmSelect::fillEditCarrier(frmParameter* par)
{
    const QStringList r = cardb::selectedCarrier();
    if (r.isEmpty())
        return;
    par->txtname->setText(r[1]);
    par->CWeditimfreq->setValue(vb::Val(r[6]));
    setCarrierFrequencies(par, vb::Val(r[2]), vb::Val(r[4]));
    if (G.Dual_Rx == 1) {
        const double m = vb::Val(r[6]);
        const bool upper = G.Rx2_Start <= m && m <= G.Rx2_Stop;
        par->CWBtUL->setValue(upper);
        G.Screen_Mode = upper ? 2 : 1;
        setUpperRxBandChosen(upper);
    } else {
        G.Screen_Mode = 1;
    }
    setLevel(par, 1, r[3]);
    setLevel(par, 2, r[5]);
    par->CWButton1->setValue(r[cardb::kCarAlc] == QLatin1String("True"));
}

void FrmSelect::fillNewCarrier(frmParameter* par)
{
    par->txtname->setText(QString());
    setCarrierFrequencies(par, G.Tx_Start[1], G.Tx_Stop[2]);
    par->CWeditpower(1).setValue(43);
    par->CWeditpower(2).setValue(43);
    par->CWButton1->setValue(true);
    par->CWBtUL->setValue(false);
}

void FrmSelect::fillEditSite(frmParameter* par)
{
    par->txt_site_name->setText(cardb::selectedCarrier().value(1));
    const QStringList s = cardb::selectedSite();
    par->txt_site->setText(s.value(1));
    par->txt_feed->setText(s.value(2));
    par->txt_sector(0).setText(s.value(3));
    par->txt_user(1).setText(s.value(4));
    par->txt_info->setText(QStringList{s.value(6), s.value(7), s.value(8), s.value(9)}.join("\r\n"));
}

void FrmSelect::fillNewSite(frmParameter* par)
{
    par->txt_site_name->setText(cardb::selectedCarrier().value(1));
    par->txt_site->setText(QString());
    par->txt_feed->setText(QString());
    par->txt_sector(0).setText(QString());
    par->txt_user(1).setText(QString());
    par->txt_info->setText(QString());
}

void FrmSelect::CWbtnclose_ValueChanged(bool value)
{
    if (!value)
        return;
    const QStringList carrier = cardb::selectedCarrier();
    if (carrier.isEmpty()) {
        G.Site_Index = 0;  // no carrier, or a selection beyond the list: no site either
    } else {
        const QStringList site = cardb::selectedSite();
        if (G.Site_Index != 0 && (site.isEmpty() || !Site_Owned_By(site[cardb::kSiteCode], carrier[cardb::kCarCode])))
            G.Site_Index = 0;
        forms::frmParameter_()->CWButton1->setValue(carrier[cardb::kCarAlc] == QLatin1String("True"));
    }
    if (G.Select_Return != SelectReturn::FieldScreen)
        hook::call(hooks().showDataMngPage, G.Select_Return);
    else
        forms::get<frmMainTop>()->Show();
    frmParameter* par = forms::frmParameter_();
    par->txt_site->setLocked(false);
    par->txt_site->setEnabled(true);
    Hide();
}
