/*
 * Applies named text settings to a running RfUnitSim and prints the help text for them. One table
 * holds a row per setting with its name, value form, help line and a function that parses the
 * value and calls the unit; apply, takesValue and help all read that table, so adding a row is
 * enough to add a setting. Values are parsed before a setter of the unit is called, so a refused
 * value leaves the unit as it was. Settings that live inside a larger struct are changed on a copy
 * fetched from the unit, which is then handed back whole.
 */
#include "SimOptions.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Succeeds only if strtod used up the whole text, so "43dBm" and "43 " are refused. The empty
// check is needed because strtod would stop at the terminator and yield 0. out may be written even
// on failure, so callers pass a local or a copy they drop.
bool toDouble(const std::string& s, double& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0';
}

bool toInt(const std::string& s, long lo, long hi, long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 0);
    return *end == '\0' && out >= lo && out <= hi;
}

// An empty value counts as on, so a switch can be set by its name alone. The words are matched in
// lower case only, and out keeps its value when the text is none of them.
bool toSwitch(const std::string& s, bool& out)
{
    if (s == "on" || s == "1" || s == "yes" || s.empty()) {
        out = true;
        return true;
    }
    if (s == "off" || s == "0" || s == "no") {
        out = false;
        return true;
    }
    return false;
}

// Four bytes written "a.b.c.d", each 0..99 (shown as two decimal digits by the program).
bool toFour(const std::string& s, std::array<uint8_t, 4>& out)
{
    std::stringstream in(s);
    std::string part;
    int i = 0;
    while (std::getline(in, part, '.')) {
        long v = 0;
        // The index is tested before the number so that a fifth part is refused and never written
        // past the end of the array.
        if (i >= 4 || !toInt(part, 0, 255, v))
            return false;
        out[static_cast<std::size_t>(i++)] = static_cast<uint8_t>(v);
    }
    // Fewer than four parts also fail: "1.2.3" ends the loop with i at 3.
    return i == 4;
}

using Apply = std::function<bool(RfUnitSim&, const std::string&)>;

// apply returns false for a value it can't take and must not have changed the unit by then, since
// the caller reports the setting as refused.
struct Row {
    const char* name;
    const char* arg;   // nullptr: takes no value
    const char* help;
    Apply apply;
};

// Builds the function of a row that sets one number of the PIM source. setPim takes the complete
// settings, so the current ones are fetched first and the other fields go back with the values
// they had.
template <typename F>
Apply pimSetting(F set)
{
    return [set](RfUnitSim& u, const std::string& v) {
        double d = 0;
        if (!toDouble(v, d))
            return false;
        auto s = u.pim();
        set(s, d);
        u.setPim(s);
        return true;
    };
}

// The same fetch, change and hand back for one number of the feed line; its reflections travel
// along in the copy and so survive the change.
template <typename F>
Apply lineSetting(F set)
{
    return [set](RfUnitSim& u, const std::string& v) {
        double d = 0;
        if (!toDouble(v, d))
            return false;
        auto l = u.line();
        set(l, d);
        u.setLine(l);
        return true;
    };
}

// Here set gets the raw text and does its own parsing, because the table's fields are numbers,
// lists and byte groups. It may leave the copy half changed when it returns false, as that copy
// then never reaches the unit.
template <typename F>
Apply tableSetting(F set)
{
    return [set](RfUnitSim& u, const std::string& v) {
        auto t = u.correctionTable();
        if (!set(t, v))
            return false;
        u.setCorrectionTable(t);
        return true;
    };
}

// Works like tableSetting, on the unit's identity: a version with one bad byte leaves all four old
// bytes in place.
template <typename F>
Apply identitySetting(F set)
{
    return [set](RfUnitSim& u, const std::string& v) {
        auto id = u.identity();
        if (!set(id, v))
            return false;
        u.setIdentity(id);
        return true;
    };
}

// The rows are built on the first call and stay unchanged afterwards, so pointers to them remain
// valid between calls. Their order is the order of the help text, and names are stored without the
// leading dashes that help adds.
const std::vector<Row>& table()
{
    static const std::vector<Row> rows = {
        {"band", "CODE", "band code the unit reports (0..255)",
         [](RfUnitSim& u, const std::string& v) {
             long c = 0;
             if (!toInt(v, 0, 255, c))
                 return false;
             u.setBandCode(static_cast<uint8_t>(c));
             return true;
         }},
        {"version", "A.B.C.D", "hardware version bytes (V + two digits each)",
         identitySetting([](RfUnitSim::Identity& id, const std::string& v) { return toFour(v, id.version); })},
        {"serial", "A.B.C.D", "serial number bytes",
         identitySetting([](RfUnitSim::Identity& id, const std::string& v) { return toFour(v, id.serial); })},
        {"cal-date", "A.B.C.D", "calibration date bytes",
         identitySetting([](RfUnitSim::Identity& id, const std::string& v) { return toFour(v, id.calDate); })},
        {"pim-dbm", "DBM", "IM3 level with both carriers at 43 dBm",
         pimSetting([](PimSource::Settings& s, double d) { s.levelDbm = d; })},
        {"pim-ref-mhz", "MHZ", "frequency at which --pim-dbm holds (0 = flat)",
         pimSetting([](PimSource::Settings& s, double d) { s.refMhz = d; })},
        {"pim-slope", "DB_PER_MHZ", "IM level change per MHz from --pim-ref-mhz",
         pimSetting([](PimSource::Settings& s, double d) { s.slopeDbPerMhz = d; })},
        {"order-step", "DB", "each higher IM order this much lower",
         pimSetting([](PimSource::Settings& s, double d) { s.orderStepDb = d; })},
        {"noise", "DB", "standard deviation of the level noise",
         pimSetting([](PimSource::Settings& s, double d) { s.noiseDb = d; })},
        {"floor-dbm", "DBM", "receiver noise floor, also the RSSI with carriers off",
         pimSetting([](PimSource::Settings& s, double d) { s.floorDbm = d; })},
        {"seed", "N", "seed of the noise",
         [](RfUnitSim& u, const std::string& v) {
             long n = 0;
             if (!toInt(v, 0, 0x7FFFFFFF, n))
                 return false;
             u.reseed(static_cast<uint64_t>(n));
             return true;
         }},
        {"hpa-temp", "DEGREES", "temperature of both HPAs",
         [](RfUnitSim& u, const std::string& v) {
             double d = 0;
             if (!toDouble(v, d))
                 return false;
             // One value goes to both HPAs; a later hpa1-temp or hpa2-temp then changes its own
             // HPA alone.
             u.setHpaTemperature(1, d);
             u.setHpaTemperature(2, d);
             return true;
         }},
        {"hpa1-temp", "DEGREES", "temperature of HPA1",
         [](RfUnitSim& u, const std::string& v) {
             double d = 0;
             // The && keeps the setter from running on a bad value, and the comma operator turns
             // its void call into the true that the row must return. Many rows below use the same
             // form.
             return toDouble(v, d) && (u.setHpaTemperature(1, d), true);
         }},
        {"hpa2-temp", "DEGREES", "temperature of HPA2",
         [](RfUnitSim& u, const std::string& v) {
             double d = 0;
             return toDouble(v, d) && (u.setHpaTemperature(2, d), true);
         }},
        {"reverse", "on|off", "report HPA reverse power",
         [](RfUnitSim& u, const std::string& v) {
             bool b = false;
             return toSwitch(v, b) && (u.setReverse(b), true);
         }},
        {"alc-error", "on|off", "report an ALC error in the measure reply",
         [](RfUnitSim& u, const std::string& v) {
             bool b = false;
             return toSwitch(v, b) && (u.setAlcError(b), true);
         }},
        {"optional", "on|off", "the unit knows the optional commands 0x70 and 0x71",
         [](RfUnitSim& u, const std::string& v) {
             bool b = false;
             return toSwitch(v, b) && (u.setOptionalCommands(b), true);
         }},
        {"correction-table", "on|off", "the unit has a VSWR correction table (0xC5)",
         [](RfUnitSim& u, const std::string& v) {
             bool b = false;
             if (!toSwitch(v, b))
                 return false;
             auto t = u.correctionTable();
             t.present = b;
             u.setCorrectionTable(t);
             return true;
         }},
        {"fault-distance", "METRES", "distance of the fault on the line",
         lineSetting([](RfUnitSim::Line& l, double d) { l.faultDistanceM = d; })},
        {"velocity-factor", "VF", "velocity factor of the line",
         lineSetting([](RfUnitSim::Line& l, double d) { l.velocityFactor = d; })},
        {"return-loss", "DB", "return loss the magnitude detector sees (0 or below)",
         lineSetting([](RfUnitSim::Line& l, double d) { l.returnLossDb = d; })},
        {"detector-noise", "VOLTS", "standard deviation of the detector readings' noise",
         lineSetting([](RfUnitSim::Line& l, double d) { l.detectorNoiseV = d; })},
        {"reflection", "MHZ:DB", "return loss DB at carrier 1 frequency MHZ (added to the line)",
         [](RfUnitSim& u, const std::string& v) {
             const auto colon = v.find(':');
             double mhz = 0, db = 0;
             // The missing colon is tested first: npos + 1 wraps to 0, so the second substr would
             // otherwise return the whole text. "1950:-12.5" gives 1950 MHz and -12.5 dB.
             if (colon == std::string::npos || !toDouble(v.substr(0, colon), mhz) ||
                 !toDouble(v.substr(colon + 1), db))
                 return false;
             auto l = u.line();
             // Each use adds one entry behind those already there, even for the same frequency;
             // clear-reflections is the way to start afresh.
             l.reflections.push_back({mhz, db});
             u.setLine(l);
             return true;
         }},
        {"clear-reflections", nullptr, "remove every reflection of the line",
         [](RfUnitSim& u, const std::string&) {
             auto l = u.line();
             l.reflections.clear();
             u.setLine(l);
             return true;
         }},
        {"table-start", "MHZ", "first frequency of the correction table",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) {
             double d = 0;
             // 6553.5 MHz is 65535 tenths of a MHz, the top of the unsigned 16-bit range. The text
             // "nan", which strtod accepts, fails the comparisons and is refused.
             return toDouble(v, d) && d >= 0 && d <= 6553.5 && (t.startMhz = d, true);
         })},
        {"table-step", "TENTHS", "step of the correction table in 0.1 MHz (0..255)",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) {
             long n = 0;
             return toInt(v, 0, 255, n) && (t.stepTenths = static_cast<int>(n), true);
         })},
        {"table-points", "N", "n the header reports (-1 = the number of values)",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) {
             long n = 0;
             // Set apart from the values on purpose of the header: nothing here compares n with
             // the length of correctionDb, so the two can be made to differ.
             return toInt(v, -1, 65535, n) && (t.points = static_cast<int>(n), true);
         })},
        {"table-values", "DB[,DB...]", "the correction values, dB (their count is n)",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) {
             // Values are gathered in a local list, which replaces the old one as a whole once
             // every part has parsed. "0.5,-0.2,0" leaves a table of three values, whatever its
             // length was before.
             std::vector<double> values;
             std::stringstream in(v);
             std::string part;
             while (std::getline(in, part, ',')) {
                 double d = 0;
                 if (!toDouble(part, d))
                     return false;
                 values.push_back(d);
             }
             t.correctionDb = values;
             return true;
         })},
        {"table-id", "A.B.C.D", "identity bytes of the correction table",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) { return toFour(v, t.id); })},
        {"dtp-gain", "VALUE", "distance-to-PIM calibration gain sent with the table",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) { return toDouble(v, t.dtpGain); })},
        {"dtp-offset", "VALUE", "distance-to-PIM calibration offset",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) { return toDouble(v, t.dtpOffset); })},
        {"vswr-gain", "VALUE", "VSWR fault-distance calibration gain",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) { return toDouble(v, t.vswrGain); })},
        {"vswr-offset", "VALUE", "VSWR fault-distance calibration offset",
         tableSetting([](RfUnitSim::CorrectionTable& t, const std::string& v) { return toDouble(v, t.vswrOffset); })},
        {"reverse-at", "N", "report HPA reverse power from the N-th detector reading on (0 = never)",
         [](RfUnitSim& u, const std::string& v) {
             long n = 0;
             return toInt(v, 0, 0x7FFFFFFF, n) && (u.setReverseAtDetectorReply(static_cast<int>(n)), true);
         }},
        {"delay-ms", "MS", "every reply this much later (on top of --pace)",
         [](RfUnitSim& u, const std::string& v) {
             long n = 0;
             return toInt(v, 0, 600000, n) && (u.setReplyDelayMs(static_cast<int>(n)), true);
         }},
        {"pace", "line|instant",
         "line: every reply as late as its command and itself take at 115200 baud 8N1 (about "
         "2.2 ms for a one-order measure; rfunit-sim's default); instant: at once",
         [](RfUnitSim& u, const std::string& v) {
             if (v != "line" && v != "instant")
                 return false;
             u.setLinePace(v == "line");
             return true;
         }},
        {"fault", "KIND[:COUNT[:CMD[:SKIP]]]",
         "inject a link fault: silence, bad-header, bad-terminator, bad-checksum, status3, "
         "status4, status5, long-len, truncated, delay=MS; COUNT -1 = until cleared, CMD in hex, "
         "SKIP matching replies spared first",
         [](RfUnitSim& u, const std::string& v) {
             // parse returns an empty optional for text that is no fault, and the && then yields
             // false before *f is read.
             const auto f = SimFault::parse(v);
             return f && (u.injectFault(*f), true);
         }},
        {"status-byte", "POS:VALUE[,POS:VALUE...]",
         "status report byte at frame position 6..34 (VALUE 0..255, -1 = from the state)",
         [](RfUnitSim& u, const std::string& v) {
             // getline gives no empty last item after a trailing comma, so "6:1," would pass the
             // loop below unnoticed; it is refused here.
             if (v.empty() || v.back() == ',')
                 return false;
             std::stringstream in(v);
             std::string item;
             // Pairs are collected first and applied only after the last one has passed.
             // "6:1,40:2" therefore changes nothing, as 40 is above kStatusLast, though its first
             // pair is good.
             std::vector<std::pair<long, long>> bytes;
             while (std::getline(in, item, ',')) {
                 const std::size_t colon = item.find(':');
                 long pos = 0, value = 0;
                 if (colon == std::string::npos ||
                     !toInt(item.substr(0, colon), RfUnitSim::kStatusFirst, RfUnitSim::kStatusLast, pos) ||
                     !toInt(item.substr(colon + 1), -1, 255, value))
                     return false;
                 bytes.emplace_back(pos, value);
             }
             if (bytes.empty())
                 return false;
             // The positions and values were checked against the limits setStatusByte documents,
             // so its result isn't looked at. Pairs are applied from left to right.
             for (const auto& [pos, value] : bytes)
                 u.setStatusByte(static_cast<int>(pos), static_cast<int>(value));
             return true;
         }},
        {"clear-status-bytes", nullptr, "every status report byte from the unit's state again",
         [](RfUnitSim& u, const std::string&) {
             u.clearStatusBytes();
             return true;
         }},
        {"clear-faults", nullptr, "remove every injected fault",
         [](RfUnitSim& u, const std::string&) {
             u.clearFaults();
             return true;
         }},
    };
    return rows;
}

// Names must match exactly, case included, and the first matching row wins, so a second row of the
// same name would never be reached. Null means there is no such setting.
const Row* find(const std::string& name)
{
    for (const Row& r : table())
        if (name == r.name)
            return &r;
    return nullptr;
}

} // namespace

namespace simoptions {

// error may be null and is written only on failure, with one text for an unknown name and another
// for a refused value. Rows without an argument ignore value, so whatever is passed for them is
// accepted.
bool apply(RfUnitSim& unit, const std::string& name, const std::string& value, std::string* error)
{
    const Row* r = find(name);
    if (!r) {
        if (error)
            *error = "unknown setting: " + name;
        return false;
    }
    if (!r->apply(unit, value)) {
        if (error)
            *error = "bad value for " + name + ": '" + value + "'";
        return false;
    }
    return true;
}

// False has two meanings here: the setting takes no value, or there is no such setting. A caller
// that must tell them apart learns it from apply.
bool takesValue(const std::string& name)
{
    const Row* r = find(name);
    return r && r->arg;
}

std::string help()
{
    std::string out;
    for (const Row& r : table()) {
        std::string head = std::string("  --") + r.name + (r.arg ? std::string(" ") + r.arg : "");
        // Short heads are padded to 30 characters so the help texts line up: "  --seed N" has 10
        // and gets 20 spaces. Longer ones, such as the fault row's 35, are left uncut and their
        // help follows after one space.
        if (head.size() < 30)
            head.resize(30, ' ');
        out += head + " " + r.help + "\n";
    }
    return out;
}

} // namespace simoptions
