// A text that is not a number where a SET reads a number, for every such keyword, with no run on
// and during a run, on the user's road (a real client against the program): each answers
// "Unknown Command.", leaves GET ERR as it was and changes nothing its GET shows. The words that
// other keywords compare keep their own refusal ("0" and their failure text), changing nothing.
#include "RunOfKind.h"
#include "remote/RemoteCommands.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The analyzer screen in sweep mode or frequency mode.
std::vector<QByteArray> mode(bool sweep)
{
    return {"SET SCR 1", sweep ? "SET MOD 2" : "SET MOD 0"};
}

// Texts a typing client may send for a number: a word, a number followed by a letter, a sign or
// a point alone, two points, an empty argument (the line ends in a blank).
const QByteArray kNotNumbers[] = {"x", "ABC", "1X", "2110X", "-", ".", "1..5", "1E", ""};

struct NumberCase {
    const char* keyword;     // as the SET table names it
    QByteArray set;          // "SET <keyword or short form>"
    QByteArray get;          // its GET
    bool sweep;              // read in sweep mode
};

const NumberCase kNumbers[] = {
    {"F1", "SET F1", "GET F1", false},
    {"F2", "SET F2", "GET F2", false},
    {"P1", "SET P1", "GET STATUS", false},
    {"P2", "SET P2", "GET STATUS", false},
    {"ORDER", "SET ORD", "GET ORD", true},
    {"LORDER", "SET LORD", "GET LORD", false},
    {"UORDER", "SET UORD", "GET UORD", false},
    {"REF", "SET REF", "GET STATUS", false},
    {"BW", "SET BW", "GET BW", false},
};

void PrintTo(const NumberCase& n, std::ostream* os) { *os << n.keyword; }

class NonNumber : public RunOfKindFixture, public ::testing::WithParamInterface<std::tuple<NumberCase, bool>> {
protected:
    NonNumber() : RunOfKindFixture(23) {}

    script::Task check(const NumberCase& n, bool duringRun)
    {
        if (duringRun) {
            co_await startRun(n.sweep ? RunKind::ContinuousSweep : RunKind::Frequency);
        } else {
            co_await connect();
            if (!HasFailure())
                co_await commands(mode(n.sweep));
        }
        if (HasFailure())
            co_return;
        // A refusal first, so that GET ERR holds a known reason: during a run every GET that
        // answers "0" gives this one too.
        const QByteArray refused = co_await client.ask(duringRun ? "SET F1 2120" : "SET REF 0");
        CO_ASSERT(refused == "0", "the refusal: " << refused.constData());
        const QByteArray reason = co_await client.ask("GET ERR");
        const QByteArray before = co_await client.ask(n.get);
        for (std::size_t i = 0; i < std::size(kNotNumbers); ++i) {
            const QByteArray& text = kNotNumbers[i];
            const QByteArray line = n.set + " " + text;
            const QByteArray reply = co_await client.ask(line);
            EXPECT_EQ(reply, "Unknown Command.") << line.constData();
            const QByteArray err = co_await client.ask("GET ERR");
            EXPECT_EQ(err, reason) << line.constData();
            const QByteArray after = co_await client.ask(n.get);
            EXPECT_EQ(after, before) << line.constData() << " changed what " << n.get.constData() << " shows";
        }
        const QByteArray idn = co_await client.ask("*IDN?");
        EXPECT_TRUE(idn.startsWith("Corvalen")) << "the next command: " << idn.constData();
        if (duringRun) {
            co_await endRun();
            EXPECT_TRUE(carriersOff());
        }
    }
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<NumberCase, bool>>& i)
{
    return std::string(std::get<0>(i.param).keyword) + (std::get<1>(i.param) ? "_DuringRun" : "_NoRun");
}

} // namespace

TEST_P(NonNumber, IsAnUnknownCommandAndChangesNothing)
{
    play(check(std::get<0>(GetParam()), std::get<1>(GetParam())), 300000);
}

INSTANTIATE_TEST_SUITE_P(Keywords, NonNumber, ::testing::Combine(::testing::ValuesIn(kNumbers), ::testing::Bool()),
                         caseName);

// The table above has a case for every SET keyword that reads a number, and for no other; and
// docs/remote.md names those keywords, in the SET table's order.
TEST(NonNumberTable, CoversEveryKeywordThatReadsANumber)
{
    QStringList reading;
    for (const remote::KeywordRow& r : remote::keywordRows())
        if (r.readsNumber)
            reading << r.keyword;
    std::set<QString> cases;
    for (const NumberCase& n : kNumbers)
        cases.insert(QString::fromLatin1(n.keyword));
    EXPECT_EQ(cases, std::set<QString>(reading.begin(), reading.end()));

    ASSERT_GE(reading.size(), 2);
    QStringList quoted;
    for (const QString& k : reading)
        quoted << '`' + k + '`';
    const QString sentence = "The keywords that read a number are " + quoted.mid(0, quoted.size() - 1).join(", ") +
                             " and " + quoted.last() + ", in every state (during a run too).";
    const QString page =
        QString::fromUtf8(testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/../docs/remote.md"))).simplified();
    EXPECT_TRUE(page.contains(sentence)) << "docs/remote.md lacks: " << sentence.toStdString();
}

namespace {

// A keyword that compares its argument with its words: a text none of them is gets "0" with the
// keyword's own failure text, and what its GET shows stays.
struct WordCase {
    QByteArray line;
    QByteArray reason;
    QByteArray get;  // "" when none shows it
};

const WordCase kWords[] = {
    {"SET ALC X", "ALC Parameter Error.", "GET ALC"},
    {"SET BAND X", "Band is not Valid.", "GET BAND"},
    {"SET SCR X", "Screen Change Error.", "GET SCR"},
    {"SET MOD X", "Graph Mode Change Error.", "GET MOD"},
    {"SET SEC X", "Out of Setting Range.", ""},
    {"SET SWP X", "Unknown Parameter", "GET SWP"},
    {"SET STM X", "Out of Setting Range.", "GET STM"},
    {"SET STM 1X", "Out of Setting Range.", "GET STM"},
    {"SET ATM X", "Out of Setting Range.", "GET ATM"},
    {"SET ATM 1X", "Out of Setting Range.", "GET ATM"},
    {"SET UNIT X", "PIM Unit Change Error.", ""},
    {"SET GRAPH X", "Graph Setting Error.", "GET GRAPH"},
    {"SET SDIR X", "Sweep Direction Setting Error.", "GET BAND"},
    {"SET RF X", "RF Switch Parameter Error.", "GET RF"},
    {"SET AGING X", "Aging Parameter Error.", "GET RF"},
};

class ComparedWord : public RunOfKindFixture {
protected:
    ComparedWord() : RunOfKindFixture(24) {}

    script::Task check()
    {
        co_await connect();
        if (!HasFailure())
            co_await commands(mode(true));
        if (HasFailure())
            co_return;
        for (std::size_t i = 0; i < std::size(kWords); ++i) {
            const WordCase& w = kWords[i];
            // A line with no GET asks the identity in its place.
            const QByteArray get = w.get.isEmpty() ? QByteArray("*IDN?") : w.get;
            const QByteArray before = co_await client.ask(get);
            const QByteArray reply = co_await client.ask(w.line);
            EXPECT_EQ(reply, "0") << w.line.constData();
            const QByteArray err = co_await client.ask("GET ERR");
            EXPECT_EQ(err, w.reason) << w.line.constData();
            const QByteArray after = co_await client.ask(get);
            EXPECT_EQ(after, before) << w.line.constData();
        }
    }
};

} // namespace

TEST_F(ComparedWord, KeepsItsOwnFailureText) { play(check(), 120000); }

namespace {

// ALL, the word GET LORDER and GET UORDER answer for the entry of every order, is what SET LORDER
// and SET UORDER take for that entry (as 0), on the user's road, with no run on and during a
// frequency run: what GET then shows is ALL. No other word is taken there, and no other keyword
// that reads a number takes ALL: "Unknown Command.", and what its GET shows stays. (The unit's
// one receive band has no order in receive band 2: its list holds the entry of all orders alone.)
struct AllCase {
    QByteArray before;  // a line answered "1" first ("" none): an order other than all
    QByteArray line;
    bool taken;         // answered "1", and `get` shows ALL; else "Unknown Command."
    QByteArray get;
};

const AllCase kAllCases[] = {
    {"SET LORD 9", "SET LORD ALL", true, "GET LORD"},
    {"SET LORDER 11", "SET LORDER ALL", true, "GET LORDER"},
    {"SET LORD 9", "SET LORD all", true, "GET LORD"},
    {"", "SET UORD ALL", true, "GET UORD"},
    {"", "SET UORDER ALL", true, "GET UORDER"},
    {"SET LORD 9", "SET LORD AL", false, "GET LORD"},
    {"SET LORD 9", "SET LORD ALLX", false, "GET LORD"},
    {"SET LORD 9", "SET LORD 9ALL", false, "GET LORD"},
    {"", "SET UORD ALL.", false, "GET UORD"},
    {"", "SET UORD -ALL", false, "GET UORD"},
    {"", "SET BW ALL", false, "GET BW"},
    {"", "SET ORD ALL", false, "GET STATUS"},
    {"", "SET F1 ALL", false, "GET STATUS"},
    {"", "SET REF ALL", false, "GET STATUS"},
};

class AllOrders : public RunOfKindFixture, public ::testing::WithParamInterface<bool> {
protected:
    AllOrders() : RunOfKindFixture(25) {}

    script::Task check(bool duringRun)
    {
        if (duringRun) {
            co_await startRun(RunKind::Frequency);
        } else {
            co_await connect();
            if (!HasFailure())
                co_await commands(mode(false));
        }
        if (HasFailure())
            co_return;
        // A refusal first: a line answered "Unknown Command." leaves its reason in GET ERR.
        const QByteArray refused = co_await client.ask(duringRun ? "SET F1 2120" : "SET REF 0");
        CO_ASSERT(refused == "0", "the refusal: " << refused.constData());
        const QByteArray reason = co_await client.ask("GET ERR");
        for (const AllCase& a : kAllCases) {
            if (!a.before.isEmpty()) {
                const QByteArray before = co_await client.ask(a.before);
                EXPECT_EQ(before, "1") << a.before.constData();
            }
            const QByteArray shown = co_await client.ask(a.get);
            if (!a.before.isEmpty()) {
                EXPECT_NE(shown, "ALL") << a.before.constData();
            }
            const QByteArray reply = co_await client.ask(a.line);
            EXPECT_EQ(reply, a.taken ? QByteArray("1") : QByteArray("Unknown Command.")) << a.line.constData();
            const QByteArray shows = co_await client.ask(a.get);
            EXPECT_EQ(shows, a.taken ? QByteArray("ALL") : shown) << a.line.constData() << ": " << a.get.constData();
            const QByteArray err = co_await client.ask("GET ERR");
            EXPECT_EQ(err, reason) << a.line.constData();
        }
        if (duringRun) {
            co_await endRun();
            EXPECT_TRUE(carriersOff());
            co_return;
        }
        // In sweep mode ALL is refused as 0 is, with the mode's reason.
        co_await commands(mode(true));
        co_await expectReply(client, "SET LORD ALL", "0");
        co_await expectReply(client, "GET ERR", "Graph is not Frequency or Time Mode.");
        co_await expectReply(client, "SET UORD ALL", "0");
    }
};

} // namespace

TEST_P(AllOrders, IsTheAllOrdersEntryOfLowerAndUpperOrder) { play(check(GetParam()), 300000); }

INSTANTIATE_TEST_SUITE_P(States, AllOrders, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "DuringRun" : "NoRun"; });
