#pragma once
// The cable table Cable.dat: one cable a line, name TAB velocity factor TAB attenuation, CR LF,
// Windows-1252. The cable editor adds to it; the fault-location screens read it, delete from it
// and rewrite it. Every reader and writer of the file goes through this class.
//
// Reading: a missing file is an empty table; a line whose name is empty after trimming blanks
// (a blank line among them) holds no cable and is skipped, so the cables after it are kept; a
// line gives at most three fields, a missing one reads as empty text.
// Writing: through a temporary file and a rename, so a failed write leaves the old file whole;
// rows up to the first one whose trimmed name is empty.
#include <QString>
#include <span>
#include <vector>

class CableFile {
public:
    struct Row {
        QString name;         // as typed, not trimmed
        QString velocity;     // velocity factor as a fraction ("0.66")
        QString attenuation;  // dB/m at 1000 MHz, as typed
        bool operator==(const Row&) const = default;
    };

    explicit CableFile(QString path);
    // Cable.dat in the program folder.
    static CableFile programFile();

    const QString& path() const { return m_path; }

    // The rows of the file. False (with the reason in *error) only for a file that exists and
    // cannot be read; a missing file gives an empty table.
    bool read(std::vector<Row>& rows, QString* error = nullptr) const;
    // Replaces the file with the rows, up to the first whose trimmed name is empty. False with
    // the reason when the file could not be written; the old file then stays as it was.
    bool write(const std::vector<Row>& rows, QString* error = nullptr) const;
    // Reads the file afresh, adds the row, sorts by name and writes the file. Nothing is written
    // when the file cannot be read.
    bool add(const Row& row, QString* error = nullptr) const;

    // A cable of the texts typed in the editor: the velocity text of the percentage, every TAB
    // (and line break) stored as a blank so the row stays one line of three fields.
    static Row fromTyped(const QString& name, const QString& velocityPercent,
                         const QString& attenuation);
    // A typed field as a row stores it: every TAB (and line break) a blank.
    static QString fieldText(const QString& typed);
    // The velocity factor text of a typed percentage: its leading numeric value (0 without
    // one) / 100 with the pattern "0.###", blanks trimmed: "66" gives "0.66", "100" gives "1.".
    static QString velocityText(const QString& percent);
    // True when no row's name equals the name, both with blanks trimmed, case counting.
    static bool nameFree(std::span<const Row> rows, const QString& name);
    // Ascending by name, character code by character code (" RG" < "RG" < "rg"); rows with
    // equal names keep their order.
    static void sortByName(std::vector<Row>& rows);

    // The warning of a failed write (style 48): what failed, the path and the reason.
    static QString saveFailedText(const QString& path, const QString& reason);
    static QString saveFailedTitle() { return QStringLiteral("Cable Data Save Error"); }

private:
    QString m_path;
};
