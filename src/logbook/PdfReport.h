#pragma once
// The report procedure every PDF report follows (the print form's, the history record's and the
// two fault-location reports): open the routine's template with the template password, fill its
// fields in their order, ask for the file through the save dialog and save the filled form.
//
//   - Zip.ini missing or shorter than five lines, or the document failing while the fields are
//     filled: "PDF File Save Fail!!" (style 48, "Save Fail"), nothing saved.
//   - A template that does not open (missing, damaged, wrong password, no form): "PDF Output
//     Fail!" (style 48, "Fail") and the routine ends: no dialog, no save.
//   - Cancel in the dialog: nothing saved, no message.
//   - A save that fails: "PDF File Save Fail!!", no file of that name left behind.
//   - Saved: "PDF File Save Complete!" (style 0, "Complete").
// A missing logo or a field the template lacks is passed over without a message.
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace logbook {

struct ReportField {
    enum class Kind {
        Text,   // `text` with setField
        Image,  // `image` with setImage and `scaling`
        Logo,   // the logo picture, scaling 1
        Zip,    // line `zipLine` (2 to 5) of Zip.ini
        Failed, // a value the routine could not take: the fill fails here
    };
    Kind kind = Kind::Text;
    QString name;
    QString text;
    QImage image;
    int scaling = 0;
    int zipLine = 0;
    std::optional<QColor> colour;  // border and text colour, set before the text

    static ReportField make(Kind kind, const QString& name)
    {
        ReportField f;
        f.kind = kind;
        f.name = name;
        return f;
    }
    static ReportField textField(const QString& name, const QString& text)
    {
        ReportField f = make(Kind::Text, name);
        f.text = text;
        return f;
    }
    static ReportField coloured(const QString& name, const QString& text, const QColor& c)
    {
        ReportField f = textField(name, text);
        f.colour = c;
        return f;
    }
    static ReportField imageField(const QString& name, const QImage& image, int scaling)
    {
        ReportField f = make(Kind::Image, name);
        f.image = image;
        f.scaling = scaling;
        return f;
    }
    static ReportField logo() { return make(Kind::Logo, "Logo"); }
    static ReportField failed(const QString& name) { return make(Kind::Failed, name); }
    static ReportField zip(int n)
    {
        ReportField f = make(Kind::Zip, "Zip" + QString::number(n));
        f.zipLine = n + 1;
        return f;
    }
};

// "Logo", then "Zip1" to "Zip4": the address block of every report but the VSWR report.
QList<ReportField> addressBlock();

struct ReportJob {
    QString templateName;              // "Report Form1.pdf" ... in the program folder
    QList<ReportField> fields;         // in the routine's order
    bool readsZip = true;              // Zip.ini is read first (all but the VSWR report)
    QString namePart;                  // of the default file name: Site_Title
    // The routine's remembered start folder (kept after a save); null: always the default folder.
    QString* keptFolder = nullptr;
    // The save dialog: start folder and proposed name in, the chosen path out ("" = cancel).
    std::function<QString(const QString& startDir, const QString& fileName)> askFile;
};

enum class ReportOutcome {
    Saved,
    Cancelled,
    FillFailed,      // "PDF File Save Fail!!" before the dialog
    TemplateFailed,  // "PDF Output Fail!"
    SaveFailed,      // "PDF File Save Fail!!" at the save
};

ReportOutcome runReport(const ReportJob& job);

// The save dialog's filter.
inline const char* kPdfFilter = "Adobe PDF File (*.pdf)";

} // namespace logbook
