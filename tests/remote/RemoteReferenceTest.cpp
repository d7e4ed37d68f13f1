// docs/remote.md against the command tables: the same keywords with the same short forms in its
// SET and GET tables, the same run rule for every SET keyword in "During a run", and the same
// texts: every reply text of the interpreters is in the reference, and every text its list of
// failure texts names is one the program answers with.
#include "remote/RemoteCommands.h"

#include "common/TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(PIM_TESTS_DIR "/../src/");

QString reference() { return QString::fromUtf8(testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/../docs/remote.md"))); }

// The lines of the section "## <title>", up to the next "## ".
QStringList section(const QString& doc, const QString& title)
{
    QStringList out;
    bool in = false;
    for (const QString& line : doc.split('\n')) {
        if (line.startsWith("## ")) {
            in = line == "## " + title;
            continue;
        }
        if (in)
            out << line;
    }
    return out;
}

// The cells of a table row "| a | b | ... |" (trimmed); empty for any other line and the rule.
QStringList cells(const QString& line)
{
    if (!line.startsWith("| ") || line.startsWith("|---"))
        return {};
    QStringList c = line.mid(1, line.size() - 2).split(" | ");
    for (QString& s : c)
        s = s.trimmed();
    return c;
}

// "`ORD`" -> "ORD", "—" -> "".
QString code(const QString& cell) { return cell == QStringLiteral("—") ? QString() : QString(cell).remove('`'); }

// "keyword/short" of every row of a keyword table of the reference (the header row left out).
QStringList documentedKeywords(const QString& title)
{
    QStringList out;
    for (const QString& line : section(reference(), title)) {
        const QStringList c = cells(line);
        if (c.size() >= 2 && c[0].startsWith('`'))
            out << code(c[0]) + "/" + code(c[1]);
    }
    return out;
}

QStringList tableKeywords(const QString& command)
{
    QStringList out;
    for (const remote::KeywordRow& r : remote::keywordRows())
        if (r.command == command)
            out << r.keyword + "/" + r.shortForm;
    return out;
}

// The string literals of a source file, its comments left out.
QStringList literals(const QString& path)
{
    QString text = QString::fromUtf8(testsupport::readAll(path));
    text.remove(QRegularExpression(R"((^|\s)//[^\n]*)"));
    QStringList out;
    const QRegularExpression literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (auto it = literal.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The texts a client may read from the interpreters: literals that are words for a person
// (beginning with a capital or a digit, with a blank in them or a final period), not include
// paths.
QStringList replyTexts()
{
    QStringList out;
    for (const char* file : {"remote/RemoteCommands.cpp", "remote/RemoteCommands.h", "remote/RemoteRows.h",
                              "remote/RemoteSetRows.cpp", "remote/RemoteGetRows.cpp"})
        for (const QString& s : literals(kSource + file)) {
            const bool sentence = !s.isEmpty() && (s[0].isUpper() || s[0].isDigit()) &&
                                  (s.contains(' ') || s.endsWith('.')) && !s.contains('/');
            if (sentence)
                out << s.trimmed();
        }
    out.removeDuplicates();
    return out;
}

// A list as a failure shows it: one entry a line.
std::string lines(const QStringList& list) { return list.join('\n').toStdString(); }

TEST(RemoteReference, ListsEveryKeywordOfTheTablesWithItsShortForm)
{
    EXPECT_EQ(lines(documentedKeywords("SET commands")), lines(tableKeywords("SET")));
    EXPECT_EQ(lines(documentedKeywords("GET commands")), lines(tableKeywords("GET")));
}

// "During a run": per SET keyword the kinds of run it is taken during and its refusal.
TEST(RemoteReference, SaysWhatEverySetDoesDuringWhichRun)
{
    const QStringList everyRun{"measure", "sweep", "aging", "distance", "vswr", "self-test"};
    QStringList documented, tables;
    for (const QString& line : section(reference(), "During a run")) {
        const QStringList c = cells(line);
        if (c.size() != 3 || !c[0].startsWith('`'))
            continue;
        QString busy = c[2] == QStringLiteral("—") ? QString() : c[2];
        busy.remove('"');
        documented << code(c[0]) + ": " + c[1] + ": " + busy;
    }
    for (const remote::KeywordRow& r : remote::keywordRows()) {
        if (r.command != "SET")
            continue;
        const QString during = r.takenDuring.isEmpty()        ? QStringLiteral("no run")
                               : r.takenDuring == everyRun ? QStringLiteral("every run")
                                                           : r.takenDuring.join(", ");
        tables << r.keyword + ": " + during + ": " + r.busy;
    }
    EXPECT_EQ(lines(documented), lines(tables));
}

TEST(RemoteReference, HoldsEveryReplyTextOfTheInterpreters)
{
    const QString doc = reference();
    const QStringList texts = replyTexts();
    ASSERT_TRUE(texts.contains("F1 Value is Out of Range.")) << texts.join(" | ").toStdString();
    for (const QString& t : texts)
        EXPECT_TRUE(doc.contains(t)) << "not in docs/remote.md: \"" << t.toStdString() << "\"";
}

// Each failure text the reference lists is a literal of the program's remote road: the
// interpreters, the dispatcher, the close and restart, the picture transfer.
TEST(RemoteReference, ListsOnlyTextsTheProgramAnswers)
{
    QSet<QString> known;
    for (const char* file : {"remote/RemoteCommands.cpp", "remote/RemoteCommands.h", "remote/RemoteRows.h",
                              "remote/RemoteSetRows.cpp", "remote/RemoteGetRows.cpp", "remote/Dispatcher.cpp",
                                "core/state/Leaving.cpp", "core/ui/frmMDI_capture.cpp"})
        for (const QString& s : literals(kSource + file))
            known << QString(s).remove("\\r\\n").trimmed();
    QStringList listed;
    for (const QString& line : section(reference(), "Failure texts"))
        if (line.startsWith("- \"") && line.endsWith('"'))
            listed << line.mid(3, line.size() - 4);
    ASSERT_GE(listed.size(), 20);
    for (const QString& t : listed)
        EXPECT_TRUE(known.contains(t)) << "the program has no such text: \"" << t.toStdString() << "\"";
    // Every failure text of the interpreters is in that list.
    for (const QString& t : replyTexts()) {
        const bool failure = t.endsWith("Error.") || t.endsWith("Range.") || t.endsWith("Valid.") ||
                             t.endsWith("Failed.") || t.endsWith("Mode.") || t.endsWith("State.");
        EXPECT_TRUE(!failure || listed.contains(t)) << "not in the failure texts: \"" << t.toStdString() << "\"";
    }
}

} // namespace
