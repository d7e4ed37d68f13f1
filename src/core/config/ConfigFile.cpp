/*
 * Turns a configuration record into the text lines of the configuration file and fills a record
 * back from such lines, without touching the disk or the shared variables. Position alone
 * identifies a line: the label before the colon is dropped unchecked. The writer puts out 19 head
 * lines, 8 carrier lines, 17 settings lines and a trailer chosen by the band name; the reader
 * takes them in the same order and picks the trailer from the band it has just read. A line added,
 * removed or moved in the writers therefore needs the same change in readLines and in the counts
 * of trailerRow.
 */
#include "core/config/ConfigFile.h"

#include "platform/VbNum.h"

#include <cmath>
#include <limits>
#include <optional>

namespace config {

namespace {

// Holds no value, but occupies a numbered line that the reader takes with skip().
const QString kSeparator = QStringLiteral("_____________ ");

// Print-list form of a number: its Str text and one blank after it.
template <class T>
QString num(T value)
{
    return vb::Str(value) + QLatin1Char(' ');
}

// These two words are what toBool recognises when the line is read back.
QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

std::optional<short> wholeNumber(double v)
{
    return vb::CInt(v);
}

std::optional<float> single(double v)
{
    // NaN needs its own test because its comparison with the float limit is false; an infinity is
    // caught by the limit itself.
    if (std::isnan(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return vb::CSng(v);
}

// Takes the lines one at a time; every taker stores into its member only on success.
class LineReader {
public:
    // Only a reference to the list is kept, so the list must outlive the reader.
    explicit LineReader(const QStringList& lines) : m_lines(lines) {}

    int taken() const { return m_ok; }

    // Takes a line whatever it holds; it fails only at the end of the list.
    bool skip()
    {
        QString v;
        if (!take(v))
            return false;
        ++m_ok;
        return true;
    }
    // Being loose, a value without a leading number reads as 0 and does not stop the read; only an
    // overflow, a value outside short or the end of the list does.
    bool integer(short& out) { return number(out, Form::Loose, wholeNumber); }
    // Lines 3 and 4: an empty value gives 2 and counts as missing.
    bool integerOrTwo(short& out, short& missing)
    {
        QString v;
        // Peeks instead of taking, because integer() takes the line itself; taking it here as well
        // would shift every later field by one line.
        if (!peek(v))
            return false;
        if (!v.isEmpty())
            return integer(out);
        // The empty line was only peeked at, so it has to be stepped over and counted by hand to
        // keep the positions right.
        ++m_pos;
        out = 2;
        ++missing;
        ++m_ok;
        return true;
    }
    bool held(float& out) { return number(out, Form::Loose, single); }
    bool held(double& out)
    {
        // Passes through float, so a double member gets the same range limit and only single
        // precision.
        float f = 0;
        if (!held(f))
            return false;
        out = f;
        return true;
    }
    // An empty text is accepted and stored; only the end of the list fails.
    bool text(QString& out)
    {
        QString v;
        if (!take(v))
            return false;
        return done(out, vb::Trim(v));
    }
    // Unlike integer(), an empty or non-numeric value stops the whole read here instead of
    // becoming 0.
    bool strict(short& out) { return number(out, Form::Strict, wholeNumber); }
    bool strict(float& out) { return number(out, Form::Strict, single); }
    bool setupStart(short& out)
    {
        QString v;
        if (!take(v))
            return false;
        // Only the exact word "False" gives 0; any other text, an empty one included, gives 1.
        return done(out, short(vb::Trim(v) == QLatin1String("False") ? 0 : 1));
    }
    bool truth(bool& out)
    {
        QString v;
        if (!take(v))
            return false;
        bool ok = false;
        // The blank that valueOf leaves after the colon must go first, since toBool compares the
        // whole text.
        const bool b = toBool(vb::Trim(v), &ok);
        return ok ? done(out, b) : false;
    }

private:
    // Loose: Val of the value as it stands. Strict: the trimmed value must be a number first.
    enum class Form { Loose, Strict };

    // Takes a numeric line: Val of its value (an overflow fails), narrowed to T by `narrow`
    // (no value when it does not fit, which fails too).
    template <class T>
    bool number(T& out, Form form, std::optional<T> (*narrow)(double))
    {
        QString v;
        if (!take(v))
            return false;
        if (form == Form::Strict) {
            v = vb::Trim(v);
            if (!vb::IsNumeric(v))
                return false;
        }
        bool overflow = false;
        const double d = vb::Val(v, &overflow);
        const auto n = overflow ? std::nullopt : narrow(d);
        // The member is written only when a value came out, so a failed line leaves what the
        // caller had put there.
        return n ? done(out, *n) : false;
    }
    bool peek(QString& value) const
    {
        if (m_pos >= m_lines.size())
            return false;
        value = valueOf(m_lines.at(m_pos));
        return true;
    }
    bool take(QString& value)
    {
        if (!peek(value))
            return false;
        ++m_pos;
        return true;
    }
    template <class T, class V>
    bool done(T& out, const V& v)
    {
        // Storing and counting happen together, which keeps taken() equal to the number of the
        // last good line.
        out = v;
        ++m_ok;
        return true;
    }
    const QStringList& m_lines;
    int m_pos = 0;
    int m_ok = 0;
};

} // namespace

Trailer trailerOf(const QString& band)
{
    // The match is case-sensitive after trimming. Writer and reader both decide through this
    // function, so they agree on the trailer of a band.
    const QString b = vb::Trim(band);
    if (b == QLatin1String("AWS/PCS"))
        return Trailer::AwsPcs;
    if (b == QLatin1String("LTE700UL") || b == QLatin1String("LTE700ULA"))
        return Trailer::Lte700Ul;
    return Trailer::None;
}

const TrailerRow& trailerRow(const QString& band)
{
    // Lines of the whole file, and the line of "RX Band" (the parameter editor's receive-band
    // switch; 0 = the band has none).
    static const TrailerRow rows[] = {
        {Trailer::None, 44, 0},
        {Trailer::Lte700Ul, 49, 48},
        {Trailer::AwsPcs, 56, 53},
    };
    // The counts follow from the writers: 19 + 8 + 17 = 44 lines without a trailer, 5 more for the
    // LTE 700 bands (49) and 12 more for AWS/PCS (56).
    const Trailer t = trailerOf(band);
    for (const TrailerRow& r : rows)
        if (r.trailer == t)
            return r;
    return rows[0];
}

int lineCount(const QString& band) { return trailerRow(band).lineCount; }

QString valueOf(const QString& line)
{
    // Trimming the whole line first makes "Serial Port : " yield a truly empty value, which
    // integerOrTwo depends on.
    const QString t = vb::Trim(line);
    const int colon = t.indexOf(QLatin1Char(':'));
    // Cuts at the first colon only, so "Equipment : Dual:GSM-DCS" keeps its full name "
    // Dual:GSM-DCS". The blank after the label's colon stays, and a line without a colon is its
    // own value.
    return colon < 0 ? t : t.mid(colon + 1);
}

bool toBool(const QString& text, bool* ok)
{
    *ok = true;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers count as truth values too: "-1" and "1" are true, "0" is false. Other text clears
    // *ok, and the returned false then means nothing.
    if (vb::IsNumeric(text))
        return vb::Val(text) != 0.0;
    *ok = false;
    return false;
}

namespace {

// Status, equipment, port, bandwidth, the receive band and the band's initial carrier block.
void writeHead(QStringList& out, const ConfigRecord& r, const QString& band)
{
    out << QStringLiteral("Status : ") + num(r.Status)
        << QStringLiteral("Equipment : ") + band
        << QStringLiteral("Serial Port : ") + num(r.Com_Port)
        << QStringLiteral("Band Width : ") + num(r.Band_Width)
        << kSeparator
        << QStringLiteral("RX Start Frequency : ") + num(r.Rx_Start)
        << QStringLiteral("RX Stop Frequency : ") + num(r.Rx_Stop)
        << kSeparator
        << QStringLiteral("Initalize Carrier1 Start Frequency : ") + num(r.Tx_Start[1])
        << QStringLiteral("Initalize Carrier1 Stop Frequency : ") + num(r.Tx_Stop[1])
        << QStringLiteral("Initalize Carrier1 Level : 30.0")
        << QStringLiteral("Initalize Carrier2 Start Frequency : ") + num(r.Tx_Start[2])
        << QStringLiteral("Initalize Carrier2 Stop Frequency : ") + num(r.Tx_Stop[2])
        << QStringLiteral("Initalize Carrier2 Level : 30.0")
        << QStringLiteral("Initalize Carrier Offset : 0.0")
        << QStringLiteral("Initalize Reference Line : -100.0")
        << QStringLiteral("Initalize Forward/Reverse : False")
        << QStringLiteral("Initalize ALC : True")
        << kSeparator;
}

// The carrier settings in use (mode 1, a save).
void writeCurrentCarriers(QStringList& out, const ConfigRecord& r)
{
    out << QStringLiteral("Current Carrier1 Frequency : ") + num(r.carrier1Freq)
        << QStringLiteral("Current Carrier1 Level : ") + num(r.carrier1Level)
        << QStringLiteral("Current Carrier2 Frequency : ") + num(r.carrier2Freq)
        << QStringLiteral("Current Carrier2 Level : ") + num(r.carrier2Level)
        << QStringLiteral("Current Carrier Offset : ") + num(r.offset)
        << QStringLiteral("Current Reference Line : ") + vb::Format(r.refLine, "###0.0")
        << QStringLiteral("Current Forward/Reverse : Reverse")
        << QStringLiteral("Current ALC : ") + r.alcText;
}

// The band's initial carrier settings (an initialization).
void writeInitialCarriers(QStringList& out, const ConfigRecord& r, const QString& band)
{
    // The band start itself is not settable on the upper LTE bands: carrier 1 starts 2 MHz in.
    const bool lteUpper = band == QLatin1String("LTE_Upper") || band == QLatin1String("LTE700UL") ||
                          band == QLatin1String("LTE700ULA");
    // On these bands both carriers begin at the lower end of their ranges; elsewhere carrier 2
    // goes to the upper end. With a carrier 2 range of 2110 to 2170, f2 is 2110 here and 2170
    // otherwise.
    const bool carrier2AtStart = band == QLatin1String("Wibro.") || band == QLatin1String("Wibro") ||
                                 band == QLatin1String("GSM Portable");
    // For example, a carrier 1 start of 776 is written as 778 on an upper LTE band and as 776 on
    // the others.
    const int f1 = r.Tx_Start[1] + (lteUpper ? 2 : 0);
    const short f2 = carrier2AtStart ? r.Tx_Start[2] : r.Tx_Stop[2];
    // The labels differ from those of writeCurrentCarriers, but the values stand in the same
    // order, so the reader needs no knowledge of the mode.
    out << QStringLiteral("Initalize Carrier1 Frequency : ") + num(f1)
        << QStringLiteral("Initalize Carrier1 Level : 30.0")
        << QStringLiteral("Initalize Carrier2 Frequency : ") + num(f2)
        << QStringLiteral("Initalize Carrier2 Level : 30.0")
        << QStringLiteral("Initalize Carrier Offset : 0.0")
        << QStringLiteral("Initalize Reference Line : -100.0")
        << QStringLiteral("Initalize Forward/Reverse : False")
        << QStringLiteral("Initalize ALC : True");
}

// Setup flag, dual mode and band, sound, VSWR band, the level bar and the field settings.
void writeSettings(QStringList& out, const ConfigRecord& r)
{
    // SETUP-START is written as False whatever the record's Setup_Start holds, so a file written
    // here reads back as 0. The sound and bar lines must stay plain numbers because the reader
    // takes them strictly.
    out << kSeparator
        << QStringLiteral("SETUP-START : False")
        << kSeparator
        << QStringLiteral("Dual Mode :") + r.Dual_Mode
        << QStringLiteral("BAND Set :") + r.Band_Set
        << QStringLiteral("Sound ON/OFF :") + num(r.Sound_Set)
        << QStringLiteral("VSWR Band Index : ") + num(r.Vswr_Band)
        << kSeparator
        << QStringLiteral("Bar Start Value : ") + num(r.Bar_Start)
        << QStringLiteral("Bar Stop Value : ") + num(r.Bar_Stop)
        << QStringLiteral("Bar Reference Value : ") + num(r.Bar_Ref)
        << kSeparator
        << QStringLiteral("SPU Time : ") + num(r.Spu_Time)
        << QStringLiteral("REC Interval : ") + num(r.Rec_Interval)
        << QStringLiteral("RF ON Time : ") + num(r.Rf_On_Time)
        << QStringLiteral("DTP Unit : ") + num(r.Dtp_Unit)
        << QStringLiteral("Time Axis Value : ") + num(r.Time_Axis);
}

// The lines of the bands with a second range: AWS/PCS and the upper LTE 700 bands.
void writeTrailer(QStringList& out, const ConfigRecord& r, const QString& band)
{
    switch (trailerOf(band)) {
    case Trailer::AwsPcs:
        out << kSeparator
            << QStringLiteral("Initalize Carrier1 Start Frequency2 : ") + num(r.Tx2_Start[1])
            << QStringLiteral("Initalize Carrier1 Stop Frequency2 : ") + num(r.Tx2_Stop[1])
            << QStringLiteral("Initalize Carrier2 Start Frequency2 : ") + num(r.Tx2_Start[2])
            << QStringLiteral("Initalize Carrier2 Stop Frequency2 : ") + num(r.Tx2_Stop[2])
            << QStringLiteral("RX Start Frequency : ") + num(r.Rx2_Start)
            << QStringLiteral("RX Stop Frequency : ") + num(r.Rx2_Stop)
            << QStringLiteral("_____________ AWS/PCS")
            << QStringLiteral("RX Band : ") + boolText(r.upperBand)
            << QStringLiteral("Screen Mode : ") + num(r.Screen_Mode)
            << QString()
            << QString();
        break;
    case Trailer::Lte700Ul:
        out << QStringLiteral("_____________ LTEUL")
            << QStringLiteral("RX Start Frequency : ") + num(r.Rx2_Start)
            << QStringLiteral("RX Stop Frequency : ") + num(r.Rx2_Stop)
            << QStringLiteral("RX Band : ") + boolText(r.upperBand)
            << QStringLiteral("Screen Mode : ") + num(r.Screen_Mode);
        break;
    case Trailer::None:
        break;
    }
}

} // namespace

QStringList writeLines(const ConfigRecord& r, int mode)
{
    // Trimmed once here, since writeInitialCarriers compares the name exactly and a padded name
    // would miss its special cases.
    const QString band = vb::Trim(r.Eqp_Band);
    QStringList out;
    writeHead(out, r, band);
    if (mode == 1)
        writeCurrentCarriers(out, r);
    else
        writeInitialCarriers(out, r, band);
    writeSettings(out, r);
    writeTrailer(out, r, band);
    return out;
}

// Fills r in place: fields after a failing line keep what the caller put in, so the caller presets
// r, as readToGlobals does from the shared variables. Lines beyond the last expected one are
// ignored.
ReadResult readLines(const QStringList& lines, ConfigRecord& r)
{
    LineReader in(lines);
    ReadResult res;
    // Each line is taken in turn; the chain stops at the first one that fails.
    const bool body =
        in.integer(r.Status) && in.text(r.Eqp_Band) && in.integerOrTwo(r.Com_Port, r.Cfg_Missing) &&
        in.integerOrTwo(r.Band_Width, r.Cfg_Missing) && in.skip() &&                 // 1-5
        in.integer(r.Rx_Start) && in.integer(r.Rx_Stop) && in.skip() &&              // 6-8
        in.integer(r.Tx_Start[1]) && in.integer(r.Tx_Stop[1]) && in.held(r.initLevel1) &&
        in.integer(r.Tx_Start[2]) && in.integer(r.Tx_Stop[2]) && in.held(r.initLevel2) &&
        in.held(r.initOffset) && in.held(r.initRefLine) && in.skip() && in.skip() &&  // 9-18
        in.skip() &&                                                                    // 19
        in.held(r.carrier1Freq) && in.held(r.carrier1Level) && in.held(r.carrier2Freq) &&
        in.held(r.carrier2Level) && in.held(r.offset) && in.held(r.refLine) && in.skip() &&
        in.text(r.alcText) &&                                                           // 20-27
        in.skip() && in.setupStart(r.Setup_Start) && in.skip() &&                      // 28-30
        in.text(r.Dual_Mode) && in.text(r.Band_Set) && in.strict(r.Sound_Set) &&
        in.integer(r.Vswr_Band) && in.skip() &&                                         // 31-35
        in.strict(r.Bar_Start) && in.strict(r.Bar_Stop) && in.strict(r.Bar_Ref) && in.skip() &&
        in.integer(r.Spu_Time) && in.integer(r.Rec_Interval) && in.integer(r.Rf_On_Time) &&
        in.integer(r.Dtp_Unit) && in.integer(r.Time_Axis);                              // 36-44
    if (!body) {
        res.linesRead = in.taken();
        return res;
    }

    bool trailer = true;
    switch (trailerOf(r.Eqp_Band)) {
    case Trailer::AwsPcs:
        trailer = in.skip() && in.integer(r.Tx2_Start[1]) && in.integer(r.Tx2_Stop[1]) &&
                  in.integer(r.Tx2_Start[2]) && in.integer(r.Tx2_Stop[2]) &&
                  in.integer(r.Rx2_Start) && in.integer(r.Rx2_Stop) &&                 // 45-51
                  in.skip() && in.truth(r.upperBand) && in.integer(r.Screen_Mode) &&
                  in.skip() && in.skip();                                               // 52-56
        break;
    case Trailer::Lte700Ul:
        trailer = in.skip() && in.integer(r.Rx2_Start) && in.integer(r.Rx2_Stop) &&
                  in.truth(r.upperBand) && in.integer(r.Screen_Mode);                  // 45-49
        break;
    case Trailer::None:
        break;
    }
    res.linesRead = in.taken();
    res.complete = trailer;
    return res;
}

} // namespace config
