// make_report_templates DIR: writes the program's report files into DIR:
//   "Report Form1.pdf"  history record report      "Report Form2.pdf"  print form report
//   "Report Form3.pdf"  distance-to-PIM report     "Report Form4.pdf"  VSWR line report
//   Logo/logo_eng.jpg   placeholder logo           Zip.ini             five address lines
// Each template is one A4 page of static labels and named form fields (text fields in
// Helvetica, picture fields as push buttons), encrypted so that it opens only with the template
// password: $PIM_TEMPLATE_PASSWORD when set, else the program's default.
#include "platform/QtMessages.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using Handle = QPDFObjectHandle;

constexpr double kPageW = 595, kPageH = 842;   // A4, points
constexpr double kLabel1 = 50, kValue1 = 165;  // left column: label, value field
constexpr double kLabel2 = 318, kValue2 = 433; // right column
// Both columns fit these widths: the left value field ends at 165 + 122 = 287, short of the right
// labels at 318, and the right one ends at 433 + 122 = 555, which is the 40-point margin the rules
// and frames keep.
constexpr double kValueW = 122, kRowH = 16;

// Filled by position in brace lists, so the member order matters. x and y give the lower left
// corner in points; y grows upwards from the bottom of the page.
struct Field {
    std::string name;
    double x, y, w, h;
    enum Kind { Text, Picture } kind = Text;
    int quadding = 0;       // 0 left, 1 centred, 2 right
    double fontSize = 10;
    // Read for text fields only; a picture field ignores it, as it does quadding and fontSize.
    bool bordered = false;
};

// One template: its static drawing (content stream) and its fields.
class Layout {
public:
    // The title is used twice: header() draws it on the page and write() stores it as the
    // document's /Title.
    explicit Layout(std::string title) : m_title(std::move(title)) {}

    void header(bool logoAndAddress)
    {
        if (logoAndAddress) {
            // Four right-aligned lines, Zip1 to Zip4, step down 13 points from y = 800 to 761;
            // their right edge, 325 + 230, meets the margin at 555.
            m_fields.push_back({"Logo", 40, 758, 150, 56, Field::Picture});
            for (int i = 0; i < 4; ++i)
                m_fields.push_back(
                    {"Zip" + std::to_string(i + 1), 325, 800 - 13.0 * i, 230, 12, Field::Text, 2, 8});
        }
        text(m_title, 40, 722, 18, true);
        line(40, 712, kPageW - 40, 712, 1.2);
    }
    void heading(const std::string& t, double y)
    {
        text(t, 40, y, 12, true);
        line(40, y - 5, kPageW - 40, y - 5, 0.5);
    }
    // A label and its value field in the left (column 0) or right (1) column.
    void pair(int column, double y, const std::string& label, const std::string& field,
              double width = kValueW)
    {
        // The label's baseline sits 4 points above the field's bottom edge, so it lines up with
        // text inside the 16-point field.
        text(label, column == 0 ? kLabel1 : kLabel2, y + 4, 10, false);
        m_fields.push_back({field, column == 0 ? kValue1 : kValue2, y, width, kRowH});
        // The underline is static page content, so it shows even while the field is empty.
        underline(column == 0 ? kValue1 : kValue2, y, width);
    }
    // For fields that pair() cannot make: pictures, odd sizes, other alignment or a border. It
    // draws no label or underline, so the caller adds those.
    void add(const Field& f) { m_fields.push_back(f); }
    void frame(double x, double y, double w, double h)
    {
        // q and Q save and restore the graphics state; without them the thin grey pen would carry
        // over into whatever is drawn next.
        m_content += "q 0.5 w 0.6 G " + n(x) + " " + n(y) + " " + n(w) + " " + n(h) + " re S Q\n";
    }
    void text(const std::string& t, double x, double y, double size, bool bold)
    {
        // F1 and F2 must match the font keys that write() puts in the page resources. The text
        // goes unescaped into a PDF literal string, so labels must have no backslash or unbalanced
        // parenthesis. y is the baseline.
        m_content += "BT /" + std::string(bold ? "F2" : "F1") + " " + n(size) + " Tf " + n(x) + " " +
                     n(y) + " Td (" + t + ") Tj ET\n";
    }
    void footer()
    {
        // The footer rule is at y = 56, so a form's rows have to end above it.
        line(40, 56, kPageW - 40, 56, 0.5);
        text("Corvalen  DOV Irederev PIM Analyzer", 40, 42, 8, false);
    }

    // Builds the whole document in memory from the collected content and fields, then encrypts and
    // saves it. qpdf reports errors by throwing, so a return means the file was written and
    // callers need a catch. The layout itself is left unchanged.
    bool write(const QString& path, const std::string& password) const
    {
        QPDF pdf;
        pdf.emptyPDF();
        // Made indirect so that the page resources and the form's default resources can refer to
        // one font object.
        Handle helv = pdf.makeIndirectObject(Handle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        Handle bold = pdf.makeIndirectObject(Handle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"));
        Handle fonts = Handle::newDictionary();
        fonts.replaceKey("/F1", helv);
        fonts.replaceKey("/F2", bold);
        Handle resources = Handle::newDictionary();
        resources.replaceKey("/Font", fonts);

        // The page must be indirect before the loop below, because each widget's /P refers back to
        // it.
        Handle page = pdf.makeIndirectObject(Handle::parse(
            "<< /Type /Page /MediaBox [0 0 " + n(kPageW) + " " + n(kPageH) + "] >>"));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", pdf.newStream(m_content));

        Handle annots = Handle::newArray();
        // Each dictionary is a form field and its page widget merged into one, which PDF allows
        // when a field has a single widget.
        for (const Field& f : m_fields) {
            Handle w = Handle::newDictionary();
            w.replaceKey("/Type", Handle::newName("/Annot"));
            w.replaceKey("/Subtype", Handle::newName("/Widget"));
            // This is the name by which a form filler finds the field, so it must be unique within
            // one template; renaming it breaks the filling.
            w.replaceKey("/T", Handle::newString(f.name));
            // /Rect wants two opposite corners, not a size: the logo at 40, 758 with size 150 by
            // 56 becomes [40 758 190 814].
            w.replaceKey("/Rect", Handle::parse("[" + n(f.x) + " " + n(f.y) + " " + n(f.x + f.w) +
                                                " " + n(f.y + f.h) + "]"));
            w.replaceKey("/F", Handle::newInteger(4));  // printed
            w.replaceKey("/P", page);
            if (f.kind == Field::Picture) {
                w.replaceKey("/FT", Handle::newName("/Btn"));
                w.replaceKey("/Ff", Handle::newInteger(1 << 16));  // push button
                w.replaceKey("/MK", Handle::newDictionary());
            } else {
                w.replaceKey("/FT", Handle::newName("/Tx"));
                w.replaceKey("/V", Handle::newString(""));
                // /Helv is looked up in the form's /DR fonts set up further down, not in the
                // page's F1 and F2, so the two spellings must stay equal.
                w.replaceKey("/DA", Handle::newString("/Helv " + n(f.fontSize) + " Tf 0 g"));
                w.replaceKey("/Q", Handle::newInteger(f.quadding));
                if (f.bordered) {
                    // A solid black border, 2 points wide.
                    w.replaceKey("/MK", Handle::parse("<< /BC [0 0 0] >>"));
                    w.replaceKey("/BS", Handle::parse("<< /W 2 /S /S >>"));
                } else {
                    w.replaceKey("/MK", Handle::newDictionary());
                }
            }
            annots.appendItem(pdf.makeIndirectObject(w));
        }
        page.replaceKey("/Annots", annots);
        pdf.addPage(page, false);

        Handle dr = Handle::newDictionary();
        Handle drFonts = Handle::newDictionary();
        drFonts.replaceKey("/Helv", helv);
        dr.replaceKey("/Font", drFonts);
        Handle acro = Handle::newDictionary();
        // The same list of references serves as the page's /Annots and the form's /Fields; a
        // widget in only one of them would be either not shown or not part of the form.
        acro.replaceKey("/Fields", annots);
        acro.replaceKey("/DR", dr);
        // Fallback for fields without their own /DA; size 0 means that the viewer chooses the
        // size.
        acro.replaceKey("/DA", Handle::newString("/Helv 0 Tf 0 g"));
        acro.replaceKey("/NeedAppearances", Handle::newBool(false));
        pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acro));
        Handle info = pdf.makeIndirectObject(Handle::newDictionary());
        info.replaceKey("/Title", Handle::newString(m_title));
        info.replaceKey("/Creator", Handle::newString("DOV Irederev"));
        pdf.getTrailer().replaceKey("/Info", info);

        // Kept in a named variable so that the bytes outlive the writer, which receives only a
        // pointer to them.
        const QByteArray native = QFile::encodeName(path);
        QPDFWriter writer(pdf, native.constData());
        // AES-256 encryption with the same string as user and owner password. The flags permit
        // accessibility, extraction, assembly, annotation and form filling but not other changes;
        // full printing is allowed and the metadata is encrypted too.
        writer.setR6EncryptionParameters(password.c_str(), password.c_str(), true, true, true, true,
                                         true, false, qpdf_r3p_full, true);
        writer.write();
        return true;
    }

private:
    // Formats a number for PDF syntax, which has no exponent form, with at most two decimals:
    // 12.50 becomes 12.5 and 595.00 becomes 595.
    static std::string n(double v)
    {
        QString s = QString::number(v, 'f', 2);
        // The test for a point stops the stripping once the point is gone; without it 240 would
        // shrink to 24.
        while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
            s.chop(1);
        return s.toStdString();
    }
    void line(double x1, double y1, double x2, double y2, double width)
    {
        m_content += "q " + n(width) + " w " + n(x1) + " " + n(y1) + " m " + n(x2) + " " + n(y2) +
                     " l S Q\n";
    }
    void underline(double x, double y, double w)
    {
        m_content += "q 0.3 w 0.7 G " + n(x) + " " + n(y) + " m " + n(x + w) + " " + n(y) +
                     " l S Q\n";
    }

    std::string m_title;
    // Drawing operators in call order; later ones paint over earlier ones.
    std::string m_content;
    std::vector<Field> m_fields;
};

// y is the heading's baseline; the block reaches down to y - 70. Every template calls it, so these
// five field names are common to all four.
void equipment(Layout& l, double y)
{
    l.heading("Equipment", y);
    l.pair(0, y - 26, "Model", "Model");
    l.pair(1, y - 26, "Serial No.", "Sn");
    l.pair(0, y - 48, "H/W Version", "Hver");
    l.pair(1, y - 48, "S/W Version", "Sver");
    l.pair(0, y - 70, "Calibration", "Cal");
}

// Form1: one record of the site history, with its PASS/FAIL verdict.
Layout historyRecord()
{
    Layout l("Site History Report");
    l.header(true);
    // The forms share one rhythm: the first row is 26 points below its heading, rows are 22 apart,
    // and the next heading is 32 below the last row, as in 690, 664, 642, 610.
    l.heading("Site", 690);
    l.pair(0, 664, "Site", "Site");
    l.pair(1, 664, "Feeder", "Feeder");
    l.pair(0, 642, "Sector", "Sector");
    l.pair(1, 642, "User", "User");
    l.heading("Measurement", 610);
    l.pair(0, 584, "Date", "Date");
    l.pair(1, 584, "Time", "Time");
    l.pair(0, 562, "PIM [dBc]", "Pim1");
    l.pair(1, 562, "PIM [dBm]", "Pim2");
    l.pair(0, 540, "RSSI [dBm]", "Rssi");
    l.pair(1, 540, "IM Freq [MHz]", "Imf");
    l.pair(0, 518, "Freq1 [MHz]", "F1");
    l.pair(1, 518, "Freq2 [MHz]", "F2");
    l.pair(0, 496, "Power1 [dBm]", "Pow1");
    l.pair(1, 496, "Power2 [dBm]", "Pow2");
    l.pair(0, 474, "Filter BW", "Bw");
    l.heading("Result", 442);
    l.pair(0, 410, "Limit [dBc]", "Ref");
    l.text("Verdict", kLabel2, 414, 10, false);
    // The verdict is centred at 20 points in a bordered box from y = 398 to 438, taller than a
    // row, so the equipment block starts lower than usual.
    l.add({"Result", kValue2, 398, kValueW, 40, Field::Text, 1, 20, true});
    equipment(l, 360);
    l.footer();
    return l;
}

// Form2: the print form's measurement with the analyzer graph.
Layout printForm()
{
    Layout l("PIM Measurement Report");
    l.header(true);
    l.heading("Measurement", 690);
    l.pair(0, 664, "Date", "Date");
    l.pair(1, 664, "Time", "Time");
    l.pair(0, 642, "Filter BW", "Bw");
    l.pair(0, 620, "Freq1 [MHz]", "F1");
    l.pair(1, 620, "Freq2 [MHz]", "F2");
    l.pair(0, 598, "Power1 [dBm]", "Pow1");
    l.pair(1, 598, "Power2 [dBm]", "Pow2");
    l.pair(0, 576, "IM Freq [MHz]", "Imf");
    l.heading("Graph", 544);
    l.frame(40, 290, 515, 240);
    // Inset by one point on each side, so a picture filling the field leaves the frame visible.
    l.add({"Pic", 41, 291, 513, 238, Field::Picture});
    equipment(l, 258);
    l.footer();
    return l;
}

// Form3: the distance-to-PIM measurement.
Layout distanceToPim()
{
    Layout l("Distance to PIM Report");
    l.header(true);
    l.heading("Site", 690);
    l.pair(0, 664, "Site", "Site");
    l.pair(1, 664, "Feeder", "Feeder");
    l.pair(0, 642, "Sector", "Sector");
    l.pair(1, 642, "User", "User");
    l.heading("Measurement", 610);
    l.pair(0, 584, "Date", "Date");
    l.pair(1, 584, "Time", "Time");
    l.pair(0, 562, "PIM [dBc]", "Pim1");
    l.pair(1, 562, "PIM [dBm]", "Pim2");
    l.pair(0, 540, "RSSI [dBm]", "Rssi");
    l.heading("Distance to PIM", 508);
    l.pair(0, 482, "Cable", "Cable_name");
    l.pair(1, 482, "Velocity [%]", "Cable_v");
    l.pair(0, 460, "Delay [ns]", "Delay_ave");
    // Narrowed to 80 to make room for the unit: the value ends at 513, Dunit starts at 517 and
    // ends at 555, where a full-width field would.
    l.pair(1, 460, "Distance", "DFP", 80);
    l.add({"Dunit", kValue2 + 84, 460, 38, kRowH});
    equipment(l, 428);
    l.footer();
    return l;
}

// Form4: the VSWR line monitor with its graph; no site, logo or address.
Layout vswrLine()
{
    Layout l("VSWR Line Report");
    l.header(false);
    l.heading("Measurement", 690);
    l.pair(0, 664, "Date", "Date");
    l.pair(1, 664, "Time", "Time");
    l.pair(0, 642, "Cable", "Cable_name");
    l.pair(1, 642, "Velocity [%]", "Cable_v");
    l.pair(0, 620, "Delay [ns]", "Delay_ave");
    l.pair(1, 620, "Distance", "DFP", 80);
    l.add({"Dunit", kValue2 + 84, 620, 38, kRowH});
    l.heading("Return Loss & VSWR", 588);
    l.frame(40, 334, 515, 240);
    l.add({"Vswr", 41, 335, 513, 238, Field::Picture});
    equipment(l, 302);
    l.footer();
    return l;
}

// Draws text, so it needs the QGuiApplication that main creates first. Returns false when the
// image cannot be saved.
bool writeLogo(const QString& path)
{
    QImage logo(360, 120, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 70, 140));
    p.drawRoundedRect(QRectF(6, 14, 92, 92), 14, 14);
    p.setBrush(QColor(255, 192, 0));
    p.drawEllipse(QRectF(30, 38, 44, 44));
    p.setPen(QColor(0, 70, 140));
    QFont f("DejaVu Sans", 30, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(112, 14, 244, 60), Qt::AlignLeft | Qt::AlignVCenter, "CORVALEN");
    p.setFont(QFont("DejaVu Sans", 13));
    p.setPen(QColor(80, 80, 80));
    p.drawText(QRectF(114, 70, 244, 30), Qt::AlignLeft | Qt::AlignVCenter, "PIM Analyzer");
    // The painter has to let go of the image before it is saved.
    p.end();
    return logo.save(path, "JPG", 92);
}

bool writeZip(const QString& path)
{
    QFile f(path);
    // Opened without the Text flag, so the CRLF line ends below are written as they stand on each
    // platform.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray lines = "[Report Address]\r\n"
                             "Corvalen Instruments\r\n"
                             "12 Harbour Road, Lumvane\r\n"
                             "Tel. +00 0000 0000\r\n"
                             "service@corvalen.example\r\n";
    // A failed write returns -1 and a partial one a smaller count; both compare unequal and give
    // false.
    return f.write(lines) == lines.size();
}

} // namespace

int main(int argc, char** argv)
{
    // A build without XDG_RUNTIME_DIR (a console, a container, CI) hears nothing of it from Qt.
    qtmessages::install();
    // Qt takes its own options, such as -platform, out of argc and argv here, so the count below
    // sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_report_templates DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Creates DIR and Logo in one call, and succeeds if they already exist; the PDF files need DIR
    // to be there.
    if (!QDir().mkpath(dir + "/Logo")) {
        std::fprintf(stderr, "make_report_templates: cannot create %s\n", argv[1]);
        return 1;
    }
    const QByteArray fromEnv = qgetenv("PIM_TEMPLATE_PASSWORD");
    // A variable that is set but empty counts as unset. One password serves all four templates.
    const std::string password = fromEnv.isEmpty() ? "mobrask" : fromEnv.toStdString();
    // The first failure ends the run with status 1; templates written before it stay on disk.
    try {
        historyRecord().write(dir + "/Report Form1.pdf", password);
        printForm().write(dir + "/Report Form2.pdf", password);
        distanceToPim().write(dir + "/Report Form3.pdf", password);
        vswrLine().write(dir + "/Report Form4.pdf", password);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_report_templates: %s\n", e.what());
        return 1;
    }
    // A failed logo skips Zip.ini, and the single message covers both.
    if (!writeLogo(dir + "/Logo/logo_eng.jpg") || !writeZip(dir + "/Zip.ini")) {
        std::fprintf(stderr, "make_report_templates: cannot write the logo or Zip.ini\n");
        return 1;
    }
    return 0;
}
