#include "remote/RemoteCommands.h"

#include "core/state/Leaving.h"
#include "platform/Paths.h"
#include "remote/RemoteRows.h"

#include <algorithm>
#include <utility>

namespace remote {

using namespace detail;

void CommandIo::replyRows(const RowSnapshot& rows, const QString& closing)
{
    for (qsizetype i = 0; i < rows.count; ++i)
        reply(rows.row(i));
    reply(closing);
}

QString numText(double value) { return vb::Str(value).trimmed(); }
QString numText(int value) { return vb::Str(value).trimmed(); }
QString numText(float value) { return vb::Str(value).trimmed(); }

QString upperLine(const QString& line)
{
    QString out = line;
    for (QChar& ch : out) {
        const QChar up = ch.toUpper();
        // Only characters that stay in the one-byte character set change.
        if (up.unicode() <= 0xFF || up.unicode() == 0x0178 || up.unicode() == 0x0160 ||
            up.unicode() == 0x0152 || up.unicode() == 0x017D)
            ch = up;
    }
    return out;
}

QString capturePathFor(const QString& argument, const QString& captureFolder)
{
    const int cut = std::max(argument.lastIndexOf('\\'), argument.lastIndexOf('/'));
    const QString name = argument.mid(cut + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return QString();
    for (const QChar ch : name)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QString();
    return paths::join(captureFolder, name);
}

void Remote_Get(const QStringList& words, RemoteTarget& target, CommandIo& io)
{
    const Cmd c{words, target, io};
    const Row* r = rowOf(getRows(), words);
    if (!r)
        return c.unknown();
    r->run(c);
}

void Remote_Other_Cmd(const QStringList& words, RemoteTarget& target, CommandIo& io)
{
    const QString first = words.isEmpty() ? QString() : vb::Trim(words[0]);
    if (first == "*IDN?") {
        io.reply("Corvalen Co., Ltd., Portable DOV Irederev " + G.Model_Code + ", S/N:" + G.Serial_No);
        return;
    }
    if (first == "*RST") {
        // It reaches the unit and the screens: not while the program leaves.
        if (leaving::active()) {
            G.Remote_Err = leaving::reason();
            io.reply(QStringLiteral("0"));
            return;
        }
        // A frequency or time run ends first, its carriers off when the switch-off returns. Any
        // other run is not reset under: a sweep ends only at its cycle's end, an aging run and
        // the fault-location measurements and the self-test are ended by their own commands.
        const std::optional<run::Kind> kind = target.runOn();
        if (kind && *kind != run::Kind::Measure) {
            G.Remote_Err = kRfNotOff;
            io.reply(QStringLiteral("0"));
            return;
        }
        // A run the client started itself answers with its closing "1", as SET RF OFF's does: one
        // reply, and the client's next command keeps its place.
        bool answered = false;
        if (target.rfSwitchOn()) {
            target.switchRfOff();
            answered = io.awaitRunEnd();
        }
        // The switch-off was refused (the stop did not take): nothing is reset under the run.
        // A run whose carriers went off and whose loop still unwinds is over.
        if (target.rfSwitchOn()) {
            if (!answered) {
                G.Remote_Err = kRfNotOff;
                io.reply(QStringLiteral("0"));
            }
            return;
        }
        target.setFreq(1, G.Tx_Start[1]);
        target.setFreq(2, G.Tx_Stop[1]);
        target.setLevel(1, 30);
        target.setLevel(2, 30);
        G.Tx_Level[0] = 30;
        G.Tx_Level[1] = 30;
        target.setAlc(true);
        G.Band_Width = 2;
        if (!answered)
            io.reply(QStringLiteral("1"));
        return;
    }
    io.reply(kUnknown);
}

QList<KeywordRow> keywordRows()
{
    static const std::pair<run::Kind, const char*> kinds[] = {
        {run::Kind::Measure, "measure"}, {run::Kind::Sweep, "sweep"},       {run::Kind::Aging, "aging"},
        {run::Kind::Distance, "distance"}, {run::Kind::Vswr, "vswr"}, {run::Kind::SelfTest, "self-test"}};
    QList<KeywordRow> out;
    for (const Row& r : setRows()) {
        KeywordRow k{"SET", r.keyword, r.shortForm, {}, {}, r.arg != Arg::Word};
        for (const auto& [kind, name] : kinds)
            if (r.during & bit(kind))
                k.takenDuring << name;
        if ((r.during & kEveryRun) != kEveryRun)
            k.busy = QString::fromLatin1(r.busy);
        out << k;
    }
    for (const Row& r : getRows())
        out << KeywordRow{"GET", r.keyword, r.shortForm, {}, {}, false};
    return out;
}

Command commandOf(const QString& line)
{
    Command c{upperLine(line).split(' '), Remote_Other_Cmd};
    const QString first = vb::Trim(c.words[0]);
    if (first == "SET")
        c.interpreter = Remote_Set;
    else if (first == "GET")
        c.interpreter = Remote_Get;
    return c;
}

void runLine(const QString& line, RemoteTarget& target, CommandIo& io)
{
    const Command c = commandOf(line);
    c.interpreter(c.words, target, io);
}

} // namespace remote
