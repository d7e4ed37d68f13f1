#pragma once
// The measurement engine driven through the real analyzer screen and its RF button, against the
// simulated unit on an in-memory port under the virtual clock. Each exchange takes kExchangeMs of
// program time, so a run on the analyzer screen (which does not pause between steps) moves the
// clock as a real one does.
//
// The main field screen's controls that the run writes are read from the screen itself.
#include "common/AwaitedRun.h"
#include "common/ProgramFixture.h"
#include "common/StandInRf.h"
#include "core/LinkFixture.h"
#include "platform/VbNum.h"

#include "app/FormWiring.h"
#include "core/link/FrameCodec.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "engine/ImFreq.h"
#include "engine/LogRows.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWPointer.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"
#include "sites/ui/frmsysinfo.h"

#include <QCoreApplication>
#include <QSlider>
#include <functional>
#include <map>

// The simulated unit's port, with measure replies (0x09, 0x11) that a test may write itself.
class ScriptedPort : public SimPort {
public:
    using SimPort::SimPort;
    // Data bytes (from position 6) of the reply to a measure command with n frequencies.
    std::function<std::vector<uint8_t>(int command, int n)> measureData;
    int delayMs = 0;
    int replyCommand = -1;  // the command byte of those replies; -1 = the command's own

    bool writeFrame(const uint8_t* bytes, std::size_t count) override
    {
        const bool measure = count > 4 && (bytes[3] == 0x09 || bytes[3] == 0x11);
        if (!measure || !measureData || !isOpen())
            return SimPort::writeFrame(bytes, count);
        unit().receive(bytes, count, clk::elapsedMs());  // logged; its own reply is not sent
        const std::vector<uint8_t> data = measureData(bytes[3], bytes[4]);
        const auto command = static_cast<uint8_t>(replyCommand < 0 ? bytes[3] : replyCommand);
        const std::vector<uint8_t> reply = FrameCodec::build(0, command, bytes[4], data);
        inject(reply.data(), reply.size(), delayMs);
        return true;
    }
};

// One frame the unit received.
struct SentFrame {
    int64_t ms = 0;
    int command = -1;
    int index = -1;
    std::vector<int> data;
    int len = 0;
};

class RfFixture : public ProgramFixture<ScriptedPort> {
protected:
    RfFixture() : ProgramFixture(7) {}

    static constexpr int kExchangeMs = 2;

    void SetUp() override
    {
        resetProgramState();
        seriallink::setPort(&port);
        port.open();
        G.Flush_Rx = 1;
        installFormHooks();
        recordFieldScreen();
        hooks().beep = [this] { ++beeps; };
        hooks().writeHistory = [this](short order, const QString& freq, float level) {
            history.push_back(QString("%1 %2 %3").arg(order).arg(freq).arg(double(level)));
        };
        unit.setReplyDelayMs(kExchangeMs);
        port.delayMs = kExchangeMs;
        PimSource::Settings pim;
        pim.noiseDb = 0;
        unit.setPim(pim);

        frame = forms::get<frmMDI>();
        port.onDataReceived = nullptr;  // replies are read by the exchange that asked
        analyzer = forms::get<frmMain>();
        field = forms::get<frmMainTop>();
        par = forms::frmParameter_();
        sysinfo = forms::get<frmsysinfo>();
        swp = forms::frmswppara_();

        // A WCDMA plan: carriers 2110 and 2170 MHz at 43 dBm, IM 3, 5 and 7 in 1920..2060 MHz.
        G.Eqp_Band = "WCDMA";
        G.Unit_Band = "WCDMA";
        G.Rx_Start = 1920;
        G.Rx_Stop = 2060;
        G.Band_Width = 2;
        G.Bar_Start = -200;
        G.Bar_Stop = -60;
        G.Bar_Ref = -100;
        G.Rf_On_Time = 9;
        G.Time_Axis = 60;
        G.Cfg_Applying = 1;
        // The cases set their plans through the shared variables, on carrier edits without
        // limits; the start-up gave the edits those of the band the unit reports (code 1).
        for (int i = 1; i <= 2; ++i) {
            par->CWeditfreq(i).SetMinMax(-1e300, 1e300);
            swp->CWeditswpfreq(i).SetMinMax(-1e300, 1e300);
        }
        setCarriers(2110, 2170);
        swp->CWeditswpfreq(1).setValue(2110);
        swp->CWeditswpfreq(2).setValue(2170);
        G.Cfg_Applying = 0;
        setLevels(43, 43);
        par->CWeditoffset(1).setValue(0);
        par->CWButton1->setValue(true);
        analyzer->CWeditref->setValue(-100);
        sysinfo->CWNum_gp->setValue(-100);
        sysinfo->Slidesnd->setValue(5);
        useAnalyzer();
        G.Reply_Ok = 1;
        G.Comm_Fail = 0;
        unit.clearLog();
        box.responder.seen.clear();
        clk::advance(10);
    }

    void setCarriers(double f1, double f2)
    {
        const short applying = G.Cfg_Applying;
        G.Cfg_Applying = 1;
        par->CWeditfreq(1).setValue(f1);
        par->CWeditfreq(2).setValue(f2);
        G.Cfg_Applying = applying;
        for (int k = 1; k <= 2; ++k) {
            const QString t = vb::Format(k == 1 ? f1 : f2, "####0.0");
            analyzer->lblfreq(k).setCaption(t);
            field->lblfreq(k).setCaption(t);
        }
    }

    void setLevels(float p1, float p2)
    {
        G.Tx_Level = {p1, p2};
        par->CWeditpower(1).setValue(p1);
        par->CWeditpower(2).setValue(p2);
    }

    // The analyzer screen (frequency mode unless told) or the main field screen is in use;
    // the IM frequencies are those of its calculation.
    void useAnalyzer(int mode = 0)
    {
        G.Analyzer_On = 1;
        G.Screen_Mode = 1;
        for (int i = 0; i <= 2; ++i)
            analyzer->CWbtnmode(i).setValue(i == mode);
        Calc_IM_Freq(float(par->CWeditfreq(1).Value()), float(par->CWeditfreq(2).Value()),
                     imfreq::Screen::Analyzer);
        // The IM-order lists hold "ALL" alone: the markers and the time plot then leave the
        // orders measured as the calculation (or the test) set them.
        for (VbComboBox* l : {analyzer->Cmbim, analyzer->Cmbim2}) {
            l->Clear();
            l->AddItem("ALL");
            l->setListIndex(0);
        }
    }
    void useField()
    {
        G.Analyzer_On = 0;
        G.Screen_Mode = 1;
        Calc_IM_Freq(float(par->CWeditfreq(1).Value()), float(par->CWeditfreq(2).Value()),
                     imfreq::Screen::MainField);
    }

    // Switches RF on with the RF button and lets the run go on for `ms` of program time after
    // the press; then `atEnd` runs (while RF is still on) and RF goes off with the button. The
    // call returns when the run is over (its task ended).
    void runFor(qint64 ms, const std::function<void()>& atEnd = {})
    {
        PTimer stop;
        stop.setInterval(static_cast<int>(ms));
        stop.onTimer = [&] {
            stop.setEnabled(false);
            runEnded = true;
            if (atEnd)
                atEnd();
            offFrom = unit.log().size();
            rfSwitch(false);
        };
        runEnded = false;
        stop.setEnabled(true);
        rfSwitch(true);
        testsupport::untilRfRunEnds();
        stop.setEnabled(false);
    }

    // RF on or off as the one in control asks: the operator with the analyzer screen's RF switch,
    // or during remote control the client (its SET RF ON and OFF reach the run's owner).
    void rfSwitch(bool on)
    {
        if (G.Remote_Mode != 1)
            analyzer->CWbtngen->setValue(on);
        else if (on)
            run::owner().start(analyzer->runKind(), run::Who::Remote);
        else
            run::owner().stop(run::Why::Remote);
    }

    // Puts the RF state on without running the switch's work: a run in progress, for driving a
    // step or the display directly. The switch shows it as after a touch.
    void armButton(bool on = true)
    {
        if (run::owner().analyzerRfOn() == on)
            return;
        analyzer->CWbtngen->showValue(on);
        testsupport::touchAsksTheOwner(analyzer, on);
    }

    // The frames the unit received, from position `from` of its log on.
    std::vector<SentFrame> frames(std::size_t from = 0) const
    {
        std::vector<SentFrame> out;
        const auto log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const auto& b = log[i].bytes;
            SentFrame f;
            f.ms = log[i].ms;
            f.len = b.size() > 1 ? b[1] : 0;
            f.command = b.size() > 3 ? b[3] : -1;
            f.index = b.size() > 4 ? b[4] : -1;
            for (std::size_t k = 5; k + 2 < b.size(); ++k)
                f.data.push_back(b[k]);
            out.push_back(f);
        }
        return out;
    }

    std::vector<SentFrame> framesOf(int command) const
    {
        std::vector<SentFrame> out;
        for (const SentFrame& f : frames())
            if (f.command == command)
                out.push_back(f);
        return out;
    }

    // How often the run switched the main field screen's RF button off.
    struct FieldRecord {
        int fieldRfOff = 0;
    } fieldRec;

    void recordFieldScreen()
    {
        run::Switches s = run::owner().switches();
        auto part = s.field;
        s.field = [this, part](bool on) {
            if (!on)
                ++fieldRec.fieldRfOff;
            if (part)
                part(on);
        };
        run::owner().setSwitches(std::move(s));
    }

    // The main field screen's box of the run's maximum (0) or minimum (1): text and left (twips).
    std::pair<QString, int> fieldExtreme(int which) const
    {
        const VbTextBox* box = which == 0 ? field->txt_max : field->txt_min;
        return {box->Text(), box->Left()};
    }
    double fieldPointer(int pointer) const { return field->CWSlide1->Pointers(pointer).Value(); }

    QStringList logRows() const { return G.Log_Rows ? G.Log_Rows->rows() : QStringList(); }

    frmMDI* frame = nullptr;
    frmMain* analyzer = nullptr;
    frmMainTop* field = nullptr;
    frmParameter* par = nullptr;
    frmsysinfo* sysinfo = nullptr;
    frmswppara* swp = nullptr;
    std::size_t offFrom = 0;
    bool runEnded = false;
    int beeps = 0;
    QStringList history;
};

// A measure reply's data: n echoed, carrier words, reverse byte, IM words, ALC byte.
inline std::vector<uint8_t> measureData(int n, int c1, int c2, std::vector<int> im, int reverse = 0,
                                        int alc = 0)
{
    std::vector<uint8_t> d{static_cast<uint8_t>(n)};
    auto word = [&d](int w) {
        d.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
        d.push_back(static_cast<uint8_t>(w & 0xFF));
    };
    word(c1);
    word(c2);
    d.push_back(static_cast<uint8_t>(reverse));
    for (int k = 0; k < n; ++k)
        word(k < static_cast<int>(im.size()) ? im[static_cast<std::size_t>(k)] : im.back());
    d.push_back(static_cast<uint8_t>(alc));
    return d;
}
