// The PDF form kit against the templates the build makes: opening with the password, the field
// names of the four templates, filling, pictures and colours, and saving.
#include "logbook/LogbookFixture.h"
#include "platform/PdfForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/Buffer.hh>

namespace {

// Files saved by PdfForm are read back here with qpdf directly, so a mistake in the form kit
// cannot hide itself by reading its own output. Poppler serves as a second reader where it is
// installed.
class PdfFormTest : public LogbookFixture {
protected:
    // Takes n from 1 to 4 and points at the build's own copy in the shipped folder, not at one in
    // the program folder, so a test must not write to this path.
    QString form(int n) const { return shippedDir() + QStringLiteral("/Report Form%1.pdf").arg(n); }

    // The saved file's widget of a field, read back with qpdf.
    struct Widget {
        std::string appearance;  // the normal appearance stream's content
        std::string mkBorder;    // /MK /BC unparsed
        std::string da;
    };
    // Walks the form's fields until the full name matches and takes the first widget of that
    // field. An unknown name or a field without widgets gives an empty Widget, so a search in its
    // appearance then fails the test. The file is opened without a password, so this suits saved
    // reports but not the templates.
    static Widget widgetOf(const QString& path, const std::string& name)
    {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        QPDFAcroFormDocumentHelper form(pdf);
        for (auto& f : form.getFormFields()) {
            if (f.getFullyQualifiedName() != name)
                continue;
            auto annots = form.getAnnotationsForField(f);
            if (annots.empty())
                break;
            QPDFObjectHandle w = annots[0].getObjectHandle();
            Widget out;
            QPDFObjectHandle ap = w.getKey("/AP").getKey("/N");
            // /N may also be a dictionary of states, as check boxes have it. Only a stream has
            // content to compare.
            if (ap.isStream()) {
                // getStreamData undoes the stream's compression, which lets the tests search for
                // drawing operators as plain text.
                const auto data = ap.getStreamData();
                out.appearance =
                    std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            }
            if (w.getKey("/MK").isDictionary() && w.getKey("/MK").hasKey("/BC"))
                out.mkBorder = w.getKey("/MK").getKey("/BC").unparse();
            if (w.getKey("/DA").isString())
                out.da = w.getKey("/DA").getUTF8Value();
            return out;
        }
        return {};
    }
    // A true /NeedAppearances asks the viewer to draw the fields anew, which would make the stored
    // appearance streams that the tests examine irrelevant to what is shown.
    static bool needAppearances(const QString& path)
    {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        return QPDFAcroFormDocumentHelper(pdf).getNeedAppearances();
    }
};

// Each row gives box, image, mode and the expected rectangle relative to the box. Fitting 200x50
// into 100x50 takes the smaller ratio, min(100/200, 50/50) = 0.5, giving 100x25 with (50 - 25) / 2
// = 12.5 above it. Fitting also enlarges: 10x10 grows by min(10, 5) = 5 to 50x50, set in by 25. An
// image without width must give an empty rectangle, not a division by zero.
TEST(PdfPlacement, ScalingModes)
{
    struct Case {
        QSizeF box;
        QSize image;
        int scaling;
        QRectF at;
    };
    const Case cases[] = {
        {{100, 50}, {200, 50}, 0, {-50, 0, 200, 50}},  // natural size, reaching past the box
        {{100, 50}, {200, 50}, 1, {0, 12.5, 100, 25}}, // fitted, aspect kept, centred
        {{100, 50}, {200, 50}, 2, {0, 0, 100, 50}},    // stretched
        {{100, 50}, {20, 10}, 0, {40, 20, 20, 10}},
        {{100, 50}, {20, 10}, 1, {0, 0, 100, 50}},
        {{100, 50}, {10, 10}, 1, {25, 0, 50, 50}},
        {{100, 50}, {10, 10}, 2, {0, 0, 100, 50}},
        {{100, 50}, {0, 10}, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pdfform::imagePlacement(c.box, c.image, c.scaling), c.at)
            << c.image.width() << "x" << c.image.height() << " mode " << c.scaling;
}

// Font widths are thousandths of the font size. The four 667s of PASS make 2668, which at size 10
// is 26.68. Size 1000 in the second check makes the result the plain sum of the table's entries,
// 2168.
TEST(PdfPlacement, HelveticaWidths)
{
    EXPECT_DOUBLE_EQ(pdfform::helveticaWidth("PASS", 10), (667 + 667 + 667 + 667) / 100.0);
    EXPECT_DOUBLE_EQ(pdfform::helveticaWidth("1.2 k", 1000), 556 + 278 + 556 + 278 + 500);
    EXPECT_DOUBLE_EQ(pdfform::helveticaWidth("", 12), 0);
}

TEST_F(PdfFormTest, TheTemplatesOpenOnlyWithTheirPasswordAndCarryTheirFields)
{
    // These two groups are shared between templates. The fourth has the equipment fields but no
    // logo or address lines, so anything filling it must not count on them.
    const QStringList address = {"Logo", "Zip1", "Zip2", "Zip3", "Zip4"};
    const QStringList equipment = {"Sn", "Sver", "Hver", "Cal", "Date", "Time", "Model"};
    const QStringList expected[4] = {
        QStringList{"Site", "Feeder", "Pim1", "Pim2", "Rssi", "F1", "F2", "Imf", "Pow1", "Pow2",
                    "Bw", "User", "Result", "Sector", "Ref"} + equipment + address,
        QStringList{"F1", "F2", "Imf", "Pow1", "Pow2", "Bw", "Pic"} + equipment + address,
        QStringList{"Site", "Feeder", "Sector", "Pim1", "Pim2", "Rssi", "Cable_name", "Cable_v",
                    "Delay_ave", "DFP", "User", "Dunit"} + equipment + address,
        QStringList{"Cable_name", "Cable_v", "Delay_ave", "DFP", "Dunit", "Vswr"} + equipment,
    };
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        PdfForm doc;
        // The two refused attempts use the same object as the good one below, so a failed open
        // must leave PdfForm fit for another try.
        EXPECT_FALSE(doc.openFile(form(n), ""));
        EXPECT_FALSE(doc.openFile(form(n), "mobrasc"));
        // The error text may reach a message or a log, so it must not repeat the password that was
        // tried.
        EXPECT_FALSE(doc.lastError().contains("mobrasc"));
        ASSERT_TRUE(doc.openFile(form(n), "mobrask")) << doc.lastError().toStdString();
        QStringList names = doc.fieldNames();
        QStringList want = expected[n - 1];
        // Both lists are sorted because the order inside the PDF does not matter. A missing, extra
        // or doubled field still makes them differ.
        names.sort();
        want.sort();
        EXPECT_EQ(names, want);
        if (pdftools::available()) {
            EXPECT_TRUE(pdftools::info(form(n)).isEmpty());  // needs the password
        }
    }
}

TEST_F(PdfFormTest, MissingDamagedAndFormlessFilesDoNotOpen)
{
    const QString damaged = box.file("damaged.pdf");
    QByteArray bytes = testsupport::readAll(form(1));
    // A PDF ends with the pointer to its cross-reference table, and the first half of the file has
    // lost it.
    testsupport::writeAll(damaged, bytes.left(bytes.size() / 2));
    const QString junk = box.file("junk.pdf");
    testsupport::writeAll(junk, "%PDF-1.4\nnot really\n");
    const QString formless = box.file("formless.pdf");
    {
        // This file is a valid PDF with one page, but it has no /AcroForm. Being readable is not
        // enough for openFile.
        QPDF pdf;
        pdf.emptyPDF();
        pdf.addPage(pdf.makeIndirectObject(QPDFObjectHandle::parse(
                        "<< /Type /Page /MediaBox [0 0 10 10] >>")),
                    false);
        QPDFWriter w(pdf, formless.toLocal8Bit().constData());
        w.write();
    }
    for (const QString& path : {box.file("missing.pdf"), damaged, junk, formless}) {
        SCOPED_TRACE(path.toStdString());
        PdfForm doc;
        EXPECT_FALSE(doc.openFile(path, "mobrask")) << path.toStdString();
        EXPECT_FALSE(doc.lastError().isEmpty());
        // False here means that no document is open. An unknown name on an open document gives
        // true instead, as the test of filled fields shows with NoSuchField.
        EXPECT_FALSE(doc.setField("Site", "x"));
        EXPECT_FALSE(doc.saveFile(box.file("out.pdf")));
    }
    EXPECT_FALSE(QFileInfo::exists(box.file("out.pdf")));
}

TEST_F(PdfFormTest, FilledFieldsHaveAppearancesThatPopplerShows)
{
    const QByteArray before = testsupport::readAll(form(1));
    PdfForm doc;
    ASSERT_TRUE(doc.openFile(form(1), "mobrask"));
    // The name has a letter outside ASCII and a pair of parentheses, which delimit strings in PDF
    // content and therefore need escaping.
    EXPECT_TRUE(doc.setField("Site", QString::fromUtf8("Måst (North)")));
    EXPECT_TRUE(doc.setField("Pim1", "-103.6"));
    EXPECT_TRUE(doc.setField("NoSuchField", "x"));  // passed over
    // The colours are set before the text, so the appearance made for FAIL has to pick up both of
    // them.
    EXPECT_TRUE(doc.setFieldBorderColor("Result", 255, 0, 0));
    EXPECT_TRUE(doc.setFieldTextColor("Result", 255, 0, 0));
    EXPECT_TRUE(doc.setField("Result", "FAIL"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(0, 70, 140));
    EXPECT_TRUE(doc.setImage("Logo", logo, 1));
    const QString out = box.file("out.pdf");
    ASSERT_TRUE(doc.saveFile(out)) << doc.lastError().toStdString();
    EXPECT_EQ(testsupport::readAll(form(1)), before);  // the template is never changed

    // The checks from here to the poppler part need only qpdf and run on every machine.
    EXPECT_FALSE(needAppearances(out));
    const Widget result = widgetOf(out, "Result");
    // PDF colour components run from 0 to 1, so 255, 0, 0 is stored as 1 0 0.
    EXPECT_EQ(result.mkBorder, "[ 1 0 0 ]");
    // The operators differ by case alone: RG sets the stroke colour and rg the fill colour, so the
    // two searches must stay case-sensitive.
    EXPECT_NE(result.appearance.find("1 0 0 RG"), std::string::npos);  // border
    EXPECT_NE(result.appearance.find("1 0 0 rg"), std::string::npos);  // text
    EXPECT_NE(result.appearance.find("(FAIL) Tj"), std::string::npos);
    // The å is byte 0xE5, written as the octal escape \345 (3*64 + 4*8 + 5 = 229), and each
    // parenthesis has a backslash before it.
    EXPECT_NE(widgetOf(out, "Site").appearance.find("(M\\345st \\(North\\)) Tj"),
              std::string::npos);
    EXPECT_NE(widgetOf(out, "Logo").appearance.find("/Im0 Do"), std::string::npos);

    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(pdftools::info(out).contains("Form:            AcroForm"));
    // The template is encrypted but the saved report is not, so it can be opened without a
    // password. widgetOf depends on this too.
    EXPECT_TRUE(pdftools::info(out).contains("Encrypted:       no"));
    const QString text = pdftools::text(out);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Måst (North)"))) << text.toStdString();
    EXPECT_TRUE(text.contains("-103.6"));
    EXPECT_TRUE(text.contains("FAIL"));
}

TEST_F(PdfFormTest, AFailedSaveLeavesNoFile)
{
    PdfForm doc;
    ASSERT_TRUE(doc.openFile(form(2), "mobrask"));
    // saveFile does not create missing folders, so the caller must make sure that the parent
    // exists.
    EXPECT_FALSE(doc.saveFile(box.file("no/such/folder/out.pdf")));
    EXPECT_FALSE(QFileInfo::exists(box.file("no/such/folder/out.pdf")));
    // A folder bearing the target's name must make the save fail and must survive it.
    QDir().mkpath(box.file("a folder.pdf"));
    EXPECT_FALSE(doc.saveFile(box.file("a folder.pdf")));
    EXPECT_TRUE(QFileInfo(box.file("a folder.pdf")).isDir());
    // An existing file is replaced whole; no temporary file stays beside it.
    testsupport::writeAll(box.file("old.pdf"), "old");
    // The same document has already failed to save twice, so a failed save must not use it up.
    EXPECT_TRUE(doc.saveFile(box.file("old.pdf")));
    EXPECT_TRUE(testsupport::readAll(box.file("old.pdf")).startsWith("%PDF-"));
    // The trailing star in the pattern also catches temporary names such as old.pdf with something
    // appended. QDir::Files leaves out the folder made above.
    EXPECT_EQ(QDir(box.programDir()).entryList({"*.pdf*"}, QDir::Files),
              QStringList({"old.pdf"}));
}

} // namespace
