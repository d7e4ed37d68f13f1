/*
 * Writes one ini file full of odd lines and looks up a table of section and key pairs in it,
 * comparing each answer with the expected text. The lookups share that file and change nothing in
 * it, so their order does not matter. The last two go to a file that does not exist.
 */
#include "common/TestSupport.h"
#include "platform/Ini.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Ini, ReadsValuesAsWindowsDoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PIM.ini");
    // CRLF and bare LF are mixed on purpose. In the last value the blank after `\x80` also ends
    // the hex escape, and the byte is read as Windows-1252, which gives the euro sign.
    testsupport::writeAll(path,
                          "key0=before any section\r\n"
                          "[Main]\r\n"
                          "Last Path = C:\\Data\\ \t\r\n"
                          "Empty=\r\n"
                          "  Indented = yes\r\n"
                          ";Commented=no\r\n"
                          "   ; Spaced=no\r\n"
                          "Quoted=\"  spaced  \"\r\n"
                          "Single='x'\r\n"
                          "Half=\"open\r\n"
                          "Mixed=\"a'\r\n"
                          "Inline=1 ;not a comment\r\n"
                          "Equals=a=b\r\n"
                          "dup=first\r\n"
                          "DUP=second\r\n"
                          "NoEquals\r\n"
                          "[ ports ]\n"
                          "COM1=/dev/ttyUSB0\n"
                          "[Broken\n"
                          "COM2=/dev/ttyS9\n"
                          "[main]\r\n"
                          "Other=in the second Main\r\n"
                          "[Euro]\r\n"
                          "Sign=\x80 5\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        QString value;
    };
    // Blanks around names, values and defaults are cut and case is ignored. One matching pair of
    // quotes is removed and protects the blanks inside, while `"open` and `"a'` stay whole. An
    // empty value wins over the default, a line without `=` counts as missing, and of two equal
    // keys the first answers.
    const Case cases[] = {
        {"Main", "Last Path", "C:\\", "C:\\Data\\"},
        {"MAIN", "last path", "", "C:\\Data\\"},
        {" Main ", " Last Path ", "", "C:\\Data\\"},
        {"Main", "Empty", "def", ""},
        {"Main", "Indented", "", "yes"},
        {"Main", "Commented", "d", "d"},
        {"Main", "; Spaced", "d", "d"},
        {"Main", "Quoted", "", "  spaced  "},
        {"Main", "Single", "", "x"},
        {"Main", "Half", "", "\"open"},
        {"Main", "Mixed", "", "\"a'"},
        {"Main", "Inline", "", "1 ;not a comment"},
        {"Main", "Equals", "", "a=b"},
        {"Main", "dup", "", "first"},
        {"Main", "NoEquals", "d", "d"},
        {"Main", "Missing", "dflt  ", "dflt"},
        {"Main", "Other", "d", "d"},  // only the first [Main] is searched
        {"Ports", "COM1", "", "/dev/ttyUSB0"},
        {"Ports", "COM2", "none", "/dev/ttyS9"},  // a line "[Broken" starts no section
        {"Missing", "COM1", "d", "d"},
        {"Euro", "Sign", "", QString::fromUtf8("\xE2\x82\xAC 5")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini::readValue(path, c.section, c.key, c.defaultValue), c.value) << c.section << "/" << c.key;

    // A missing file behaves like a missing key: the default comes back, or an empty text when
    // none is given.
    EXPECT_EQ(ini::readValue(dir.filePath("none.ini"), "Main", "Last Path", "C:\\"), "C:\\");
    EXPECT_EQ(ini::readValue(dir.filePath("none.ini"), "Main", "Last Path"), "");
}
