#pragma once
// What the SET rows (RemoteSetRows.cpp) and the GET rows (RemoteGetRows.cpp) share with the
// interpreter (RemoteCommands.cpp): one command as a row sees it, the row, the kinds of run as
// bits, the refusal texts, the number helpers and the checks every table passes when the
// program is built. Internal to remote.
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "platform/VbNum.h"
#include "remote/RemoteCommands.h"
#include "remote/RemoteTarget.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace remote::detail {

inline const QString kUnknown = QStringLiteral("Unknown Command.");
// The reasons of a refusal during a run.
inline constexpr const char* kBusyRf = "RF Signal is not Off State.";
inline constexpr const char* kBusyMeasuring = "Can not use this function on Measuring";
inline const QString kRfNotOff = QString::fromLatin1(kBusyRf);
inline const QString kNotSweep = QStringLiteral("Graph is not Sweep Mode.");
inline const QString kNotFreqTime = QStringLiteral("Graph is not Frequency or Time Mode.");
inline const QString kOutOfSetting = QStringLiteral("Out of Setting Range.");
// The entry of every order in a receive band's order list: what GET LORDER and GET UORDER answer
// for it, and what SET LORDER and SET UORDER take for it besides 0.
inline const QString kAllOrders = QStringLiteral("ALL");

// One command as the table rows see it.
struct Cmd {
    const QStringList& words;
    RemoteTarget& t;
    CommandIo& io;
    double value = 0;  // the argument's number, for a row that reads one

    bool hasArg() const { return words.size() >= 3; }
    QString arg() const { return hasArg() ? vb::Trim(words[2]) : QString(); }
    void ok() const { io.reply(QStringLiteral("1")); }
    void fail(const QString& text) const
    {
        G.Remote_Err = text;
        io.reply(QStringLiteral("0"));
    }
    void zero() const { io.reply(QStringLiteral("0")); }
    void unknown() const { io.reply(kUnknown); }
    bool sweep() const { return t.mode() == 2; }
    bool freqOrTime() const { return t.mode() == 0 || t.mode() == 1; }
};

// The number a text reads as; nullopt when it does not fit a Double.
inline std::optional<double> number(const QString& text)
{
    bool overflow = false;
    const double v = vb::Val(text, &overflow);
    if (overflow)
        return std::nullopt;
    return v;
}

// The number of an argument where a number is read: the whole text digits, with an optional
// sign, at most one decimal point and an optional exponent (or an &H/&O whole number). Anything
// else is not a number, a number followed by other characters ("1x") and an empty argument too:
// nullopt, so that a typo is refused rather than read as the number it starts with, or as 0.
inline std::optional<double> numberArgument(const QString& text)
{
    if (!vb::IsNumeric(text))
        return std::nullopt;
    return number(text);
}

// The order number of a list entry: the number after its first blank.
inline std::optional<short> entryOrder(const QString& entry)
{
    const int blank = entry.indexOf(' ');
    const auto v = number(blank < 0 ? entry : entry.mid(blank + 1));
    return v ? vb::CInt(*v) : std::nullopt;
}

inline int indexOf(const QStringList& choices, const QString& word)
{
    return int(choices.indexOf(word));
}

// A keyword's row. A table is a plain array sized by its rows, and `wellFormed` below checks
// every table when the program is built: a row without a keyword, short form text or action, or
// a word two rows answer, does not compile. A SET row also says during which kinds of run it is
// taken (`during`), the reason it gives during the others (`busy`, in GET ERR), and whether its
// argument is a number (`Arg::Number`: its action reads Cmd::value), or the order of a receive
// band (`Arg::BandOrder`: a number, or ALL for the all-orders entry, read as 0).
enum class Arg { Word, Number, BandOrder };
struct Row {
    const char* keyword;
    const char* shortForm;  // "" when none
    void (*run)(const Cmd&);
    unsigned during = 0;       // SET: the kinds of run (bits of run::Kind) the row is taken during
    const char* busy = nullptr;  // SET: the refusal during any other kind of run
    Arg arg = Arg::Word;         // SET: how its argument is read
};

// ---- What may change during which run ----
// The kinds of run as bits of a set.
constexpr unsigned bit(run::Kind k) { return 1u << unsigned(k); }
constexpr unsigned kMeasure = bit(run::Kind::Measure);  // frequency or time mode
constexpr unsigned kSweep = bit(run::Kind::Sweep);      // continuous or single
constexpr unsigned kAging = bit(run::Kind::Aging);
constexpr unsigned kDistance = bit(run::Kind::Distance);
constexpr unsigned kVswr = bit(run::Kind::Vswr);
constexpr unsigned kSelfTest = bit(run::Kind::SelfTest);
constexpr unsigned kNoRun = 0;
constexpr unsigned kEveryRun = kMeasure | kSweep | kAging | kDistance | kVswr | kSelfTest;

// Every row has a keyword, a short form text ("" for none) and an action, and no word (keyword or
// short form) belongs to two rows.
template <std::size_t N>
consteval bool wellFormed(const Row (&rows)[N])
{
    std::string_view words[2 * N];
    std::size_t count = 0;
    for (const Row& r : rows) {
        if (!r.keyword || !*r.keyword || !r.shortForm || !r.run)
            return false;
        words[count++] = r.keyword;
        if (*r.shortForm)
            words[count++] = r.shortForm;
    }
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (words[i] == words[j])
                return false;
    return true;
}

// A SET row refused during some kind of run says why.
template <std::size_t N>
consteval bool refusalsSayWhy(const Row (&rows)[N])
{
    for (const Row& r : rows)
        if ((r.during & kEveryRun) != kEveryRun && (!r.busy || !*r.busy))
            return false;
    return true;
}

// The row a command's second word names, by its keyword or short form; nullptr when the line has
// no second word or no row answers it.
inline const Row* rowOf(std::span<const Row> rows, const QStringList& words)
{
    if (words.size() < 2)
        return nullptr;
    const QString keyword = vb::Trim(words[1]);
    for (const Row& r : rows)
        if (keyword == QLatin1String(r.keyword) || (*r.shortForm && keyword == QLatin1String(r.shortForm)))
            return &r;
    return nullptr;
}

// The tables, in their files.
std::span<const Row> setRows();
std::span<const Row> getRows();

} // namespace remote::detail
