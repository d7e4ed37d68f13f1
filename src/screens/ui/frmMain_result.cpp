// The result display of the measurement step on the active screen (analyzer or main field):
// carrier levels, IM results with the display clamp, the main field screen's extremes along its
// level slide, the PC alarm beep, the history record and the measurement log rows.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "engine/LogRows.h"
#include "engine/ResultDisplay.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWPointer.h"
#include "platform/ui/controls/CWSlide.h"
#include "screens/ui/frmMainTop.h"

#include <QColor>
#include <QPointer>

namespace {

const QColor kAboveRef(255, 0, 0);
const QColor kBelowRef(47, 47, 151);

bool analyzerActive() { return G.Analyzer_On == 1; }

const QString kLogEndTitle = QStringLiteral("LOG ERROR");

// The main field screen's extremes, their pointers on the level bar, the level and the spread.
void apply(const engine::ExtremesUpdate& u)
{
    frmMainTop* field = forms::get<frmMainTop>();
    if (u.max) {
        field->Show_Extreme(0, u.max->text, u.max->leftTwips);
        field->CWSlide1->Pointers(4).setValue(double(u.max->value));
    }
    if (u.min) {
        field->Show_Extreme(1, u.min->text, u.min->leftTwips);
        field->CWSlide1->Pointers(5).setValue(double(u.min->value));
    }
    if (u.level)
        field->CWSlide1->Pointers(1).setValue(double(*u.level));
    field->txt_Delta->setText(u.delta);
}

} // namespace

void frmMain::Show_Carrier_Levels(int band)
{
    const float c1 = band == 2 ? G.Meas_Val2[7] : G.Meas_Val[7];
    const float c2 = band == 2 ? G.Meas_Val2[9] : G.Meas_Val[9];
    for (int c = 1; c <= 2; ++c) {
        const float measured = c == 1 ? c1 : c2;
        if (!engine::carrierShown(G.Tx_Level_Set[static_cast<std::size_t>(c - 1)])) {
            lblpower(c).setCaption(engine::kCarrierOff);
            continue;
        }
        const QString text = engine::carrierText(measured);
        if (analyzerActive())
            lblpower(c).setCaption(text);
        else
            forms::get<frmMainTop>()->lblpower(c).setCaption(text);
    }
}

void frmMain::Clear_IM_Results(int band, int firstSlot)
{
    if (!analyzerActive()) {
        if (firstSlot == 0)
            forms::get<frmMainTop>()->lblimdbc(0).setCaption(engine::kNoLevel);
        return;
    }
    for (int k = firstSlot; k <= 3; ++k) {
        const int s = band == 1 ? k : k + 4;
        lblimfreq(s).setCaption(engine::kNoDetect);
        lblimdbc(s).setCaption(QString());
    }
}

engine::Trap frmMain::Show_IM_Result(int band, int slot, short order, float freqMhz, float level)
{
    const int s = band == 1 ? slot : slot + 4;
    const bool analyzer = analyzerActive();
    if (analyzer)
        lblimfreq(s).setCaption(engine::analyzerCaption(order, freqMhz));
    else
        forms::get<frmMainTop>()->Show_IM_Caption(engine::fieldOrderCaption(order),
                                                  engine::fieldFreqText(freqMhz));

    const float shown = engine::displayLevel(level);
    float threshold = 0;
    if (analyzer) {
        lblimdbc(s).setCaption(engine::levelText(G.Unit_dBm == 1 ? shown + G.Avg_Carrier_dBm : shown));
        threshold = static_cast<float>(CWeditref->Value());
    } else {
        VbLabel& big = forms::get<frmMainTop>()->lblimdbc(0);
        big.setCaption(engine::levelText(shown));
        big.setForeColor(shown > G.Bar_Ref ? kAboveRef : kBelowRef);
        if (const engine::Trap e = Field_Extremes(shown))
            return e;
        threshold = G.Bar_Ref;
    }

    if (engine::alarmBeeps(G.Sound_Set, G.Cmd_Unsupported, slot, shown, threshold) &&
        forms::loaded<frmMDI>())
        forms::frmMDI_()->Alarm_Beep();

    const QString freqText = engine::recordFreqText(freqMhz);
    if (G.Hist_State != HistState::Off) {
        G.Hist_State = HistState::Records;
        hook::call(hooks().writeHistory, order, freqText, engine::historyLevel(shown));
    }
    const QString levelText = engine::recordLevelText(shown);
    if (band == 1)
        Insert_PIM_Value(order, freqText, levelText);
    else
        Insert_PIM_Value2(order, freqText, levelText);
    return std::nullopt;
}

// The main field screen's highest and lowest level of the run, in the unit it keeps.
engine::Trap frmMain::Field_Extremes(float level)
{
    const CWSlide* slide = forms::get<frmMainTop>()->CWSlide1;
    const QString slideUnit = forms::get<frmMainTop>()->txt_slide_unit->Text();
    if (G.Top_Unit_dBm == 0) {
        const auto u = engine::extremesDbc(level, G.Top_Max_dBc, G.Top_Min_dBc, G.Bar_Start,
                                           G.Bar_Stop, slideUnit == "dBc");
        if (!u.ok())
            return u.error;
        apply(u.value);
    } else if (G.Top_Unit_dBm == 1) {
        const float mean = (G.Tx_Level[0] + G.Tx_Level[1]) / 2.0f;
        // The field screen set its slide to the bar's range in dBm.
        const auto u = engine::extremesDbm(G.Avg_Carrier_dBm + level, G.Top_Max_dBm, G.Top_Min_dBm,
                                           slide->Minimum(), slide->Maximum(), mean, G.Bar_Stop,
                                           slideUnit == "dBm");
        if (!u.ok())
            return u.error;
        apply(u.value);
    }
    return std::nullopt;
}

void frmMain::lblimdbc_Change(int index)
{
    if (lblimdbm.contains(index))
        lblimdbm(index).setCaption(
            engine::otherUnitText(lblimdbc(index).Caption(), G.Avg_Carrier_dBm, G.Unit_dBm));
}

void frmMain::Append_Log_Row(std::shared_ptr<engine::LogRows>& rows, short order,
                             const QString& freq, const QString& level)
{
    if (!rows)
        rows = std::make_shared<engine::LogRows>();
    if (rows->ended())
        return;
    rows->append(clk::Now(),
                 {lblfreq(1).Caption(), lblfreq(2).Caption(), lblpower(1).Caption(),
                  lblpower(2).Caption()},
                 order, freq, level, G.Avg_Carrier_dBm);
    if (!rows->ended())
        return;
    // The disk took no more rows: the run ends, as for any fault, before the message waits for
    // anyone; the rows logged so far stay for the remote client until the next RF on. A sweep
    // ends its cycle first: its RF-off sequence shows the message.
    const QString text = "The measurement log could not be written (" + rows->endReason() +
                         ").\r\nRF is switched off. The rows logged up to now stay readable until "
                         "the next RF on.";
    QPointer<frmMain> self(this);
    Rf_Button_Off();
    if (!self)
        return;
    if (run::owner().rfOn())
        run::owner().holdEndMessage([text] { Message_Box(text, msgstyle::Error, kLogEndTitle); });
    else
        Message_Box(text, msgstyle::Error, kLogEndTitle);
}

void frmMain::Insert_PIM_Value(const short& order, const QString& freq, const QString& level)
{
    Append_Log_Row(G.Log_Rows, order, freq, level);
}

void frmMain::Insert_PIM_Value2(const short& order, const QString& freq, const QString& level)
{
    Append_Log_Row(G.Log_Rows2, order, freq, level);
}
