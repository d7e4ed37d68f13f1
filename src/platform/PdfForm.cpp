/*
 * Fills AcroForm templates through qpdf and draws the look of every changed widget itself. A
 * setter passes a small change to eachWidget, which applies it to each widget of the named field
 * and then calls redraw, which rebuilds the appearance stream from the widget's current entries,
 * the field's value and any remembered picture. Because redraw starts from that state each time,
 * setters can be called in any order once openFile has succeeded. The helpers at the top turn
 * numbers, text, colours and pixels into PDF syntax, and saving writes the changed document to
 * memory first.
 */
#include "platform/PdfForm.h"

#include "platform/TextFile.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QByteArray>
#include <QColor>
#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace {

using Handle = QPDFObjectHandle;

// Helvetica's advance widths (1/1000 em) of the Windows-1252 characters 32 to 255.
constexpr std::array<short, 224> kHelvetica = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, 278,
    556, 556, 222, 556, 333, 1000, 556, 556, 333, 1000, 667, 333, 1000, 556, 611, 556,
    556, 222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500, 333, 944, 556, 500, 667,
    278, 333, 556, 556, 556, 556, 260, 556, 333, 737, 370, 556, 584, 333, 737, 333,
    400, 584, 333, 333, 333, 556, 537, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    667, 667, 667, 667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    556, 556, 556, 556, 556, 556, 889, 500, 556, 556, 556, 556, 278, 278, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 584, 611, 556, 556, 556, 556, 500, 556, 500,
};

constexpr double kCapHeight = 0.718;  // Helvetica's cap height, em
constexpr double kPad = 2.0;          // text inset from the box, points

// A number as a content stream writes it: at most three decimals, no exponent.
QByteArray num(double v)
{
    // 12.500 becomes "12.5" and 10.000 becomes "10": once the point is gone the loop ends, so
    // zeros of the whole part stay. A tiny negative such as -0.0001 shrinks to "-0", which is
    // turned into "0".
    QByteArray s = QByteArray::number(v, 'f', 3);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s == "-0" ? QByteArray("0") : s;
}

// A PDF literal string of Windows-1252 bytes.
QByteArray literal(const QByteArray& bytes)
{
    // Brackets and backslashes would end or alter the string, so they are escaped. Bytes outside
    // printable ASCII become three octal digits, 0xE9 for instance \351; the padding keeps a digit
    // that follows from being read as part of the code.
    QByteArray out = "(";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            out += '\\';
            out += QByteArray::number(c, 8).rightJustified(3, '0');
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// Components run from 0 to 1. The lower-case operator sets the colour for fills and text, the
// upper-case one the colour for lines.
struct Rgb {
    double r = 0, g = 0, b = 0;
    QByteArray fill() const { return num(r) + " " + num(g) + " " + num(b) + " rg"; }
    QByteArray stroke() const { return num(r) + " " + num(g) + " " + num(b) + " RG"; }
};

// A colour array of /MK (gray, RGB or CMYK components); nothing for an empty or missing one.
std::optional<Rgb> colourOf(Handle a)
{
    if (!a.isArray())
        return std::nullopt;
    // Entries that are not numbers are skipped, and the count of the rest picks the colour space.
    // CMYK is converted by simple arithmetic: 0 1 1 0 gives red 1, green 0, blue 0.
    std::vector<double> c;
    for (int i = 0; i < a.getArrayNItems(); ++i)
        if (a.getArrayItem(i).isNumber())
            c.push_back(a.getArrayItem(i).getNumericValue());
    if (c.size() == 1)
        return Rgb{c[0], c[0], c[0]};
    if (c.size() == 3)
        return Rgb{c[0], c[1], c[2]};
    if (c.size() == 4)
        return Rgb{(1 - c[0]) * (1 - c[3]), (1 - c[1]) * (1 - c[3]), (1 - c[2]) * (1 - c[3])};
    return std::nullopt;
}

// Font size and text colour of a default-appearance string ("/Helv 10 Tf 0 g").
struct Appearance {
    // Points.
    double fontSize = 0;  // 0 = fitted to the box
    Rgb colour;
};

Appearance parseDa(const std::string& da)
{
    // Operands stand before their operator, so each operator looks back from its own position: in
    // "/Helv 10 Tf 0 g" the size is the token just before Tf. A missing operand reads as 0, and a
    // later operator overrides an earlier one of its kind. Without any colour operator the text is
    // black.
    Appearance a;
    const QList<QByteArray> t = QByteArray::fromStdString(da).simplified().split(' ');
    auto number = [&t](qsizetype i) { return i >= 0 && i < t.size() ? t[i].toDouble() : 0.0; };
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == "Tf")
            a.fontSize = number(i - 1);
        else if (t[i] == "g")
            a.colour = Rgb{number(i - 1), number(i - 1), number(i - 1)};
        else if (t[i] == "rg")
            a.colour = Rgb{number(i - 3), number(i - 2), number(i - 1)};
        else if (t[i] == "k") {
            const double k = number(i - 1);
            a.colour = Rgb{(1 - number(i - 4)) * (1 - k), (1 - number(i - 3)) * (1 - k),
                           (1 - number(i - 2)) * (1 - k)};
        }
    }
    return a;
}

Handle numberArray(std::initializer_list<double> values)
{
    Handle a = Handle::newArray();
    for (const double v : values)
        a.appendItem(Handle::newReal(v, 3, true));
    return a;
}

// A picture as an image XObject's RGB bytes, transparent parts over white.
std::string rgbBytes(const QImage& image)
{
    // This format holds colours not premultiplied by alpha, which the blending below relies on.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    std::string out;
    out.reserve(size_t(src.width()) * size_t(src.height()) * 3);
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Adding 127 before the division rounds to the nearest value: black at alpha 128 gives
            // (0 + 255 * 127 + 127) / 255 = 127. Alpha 0 gives 255, alpha 255 leaves the colour as
            // it is.
            auto over = [a](int c) { return char((c * a + 255 * (255 - a) + 127) / 255); };
            out += over(qRed(p));
            out += over(qGreen(p));
            out += over(qBlue(p));
        }
    }
    return out;
}

} // namespace

namespace pdfform {

// A box of 100 by 50 and a picture of 200 by 200 give, fitted, a factor of 0.25 and a 50 by 50
// rectangle at 25, 0; at natural size the rectangle starts at -50, -75. Any scaling other than 1
// and 2 counts as natural size. An empty picture gives an empty rectangle.
QRectF imagePlacement(const QSizeF& box, const QSize& image, int scaling)
{
    const double iw = image.width(), ih = image.height();
    if (iw <= 0 || ih <= 0)
        return {};
    if (scaling == 2)
        return QRectF(0, 0, box.width(), box.height());
    double w = iw, h = ih;
    if (scaling == 1) {
        const double s = std::min(box.width() / iw, box.height() / ih);
        w = iw * s;
        h = ih * s;
    }
    return QRectF((box.width() - w) / 2, (box.height() - h) / 2, w, h);
}

double helveticaWidth(const QString& text, double fontSize)
{
    // Sums the table's widths without kerning: "Hi" is 722 + 222 = 944 units, so 9.44 points at
    // size 10. Control characters add nothing, which also keeps the table index from going
    // negative.
    double units = 0;
    for (const char ch : textfile::toCp1252(text)) {
        const auto c = static_cast<unsigned char>(ch);
        units += c >= 32 ? kHelvetica[c - 32] : 0;
    }
    return units * fontSize / 1000.0;
}

} // namespace pdfform

// The state of one open document and the drawing shared by the setters. The form helper refers to
// the QPDF object, so pdf is declared first and thereby destroyed last.
struct PdfForm::Impl {
    std::unique_ptr<QPDF> pdf;
    std::unique_ptr<QPDFAcroFormDocumentHelper> form;
    QString error;
    Handle font;  // Helvetica, WinAnsi: the font of every text appearance

    struct Picture {
        Handle xobject;
        QSize pixels;
        int scaling = 0;
    };
    // Kept for the document's lifetime so that a later change, such as a new border colour, draws
    // the picture again instead of losing it.
    std::map<QPDFObjGen, Picture> pictures;  // by widget

    std::vector<QPDFFormFieldObjectHelper> fieldsNamed(const QString& name)
    {
        std::vector<QPDFFormFieldObjectHelper> out;
        const std::string n = utf8(name);
        // Names are compared exactly, case included. No match gives an empty list, which makes
        // eachWidget succeed without touching a widget.
        for (auto& f : form->getFormFields())
            if (f.getFullyQualifiedName() == n)
                out.push_back(f);
        return out;
    }

    Handle helvetica()
    {
        // Made at first use and then shared by all text appearances. The object belongs to one
        // document, which is why openFile clears the handle.
        if (font.isInitialized() && !font.isNull())
            return font;
        font = pdf->makeIndirectObject(Handle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        return font;
    }

    // The widget's default appearance: its own /DA, else the field's, else the form's.
    Appearance appearanceOf(QPDFFormFieldObjectHelper& field, Handle widget)
    {
        if (widget.getKey("/DA").isString())
            return parseDa(widget.getKey("/DA").getUTF8Value());
        return parseDa(field.getDefaultAppearance());
    }

    static double borderWidth(Handle widget)
    {
        // /BS takes precedence over the older /Border array, whose third element is the width.
        // With neither, the width is 1.
        Handle bs = widget.getKey("/BS");
        if (bs.isDictionary() && bs.getKey("/W").isNumber())
            return bs.getKey("/W").getNumericValue();
        Handle b = widget.getKey("/Border");
        if (b.isArray() && b.getArrayNItems() >= 3 && b.getArrayItem(2).isNumber())
            return b.getArrayItem(2).getNumericValue();
        return 1.0;
    }

    // Draws the widget's appearance again: background, border, then its picture or its text.
    void redraw(QPDFFormFieldObjectHelper& field, QPDFAnnotationObjectHelper& annot)
    {
        Handle widget = annot.getObjectHandle();
        const auto rect = annot.getRect();
        // The two corners may be stored in either order, hence the absolute values. All drawing
        // below uses the box's own coordinates, with 0, 0 at the lower left.
        const double w = std::abs(rect.urx - rect.llx), h = std::abs(rect.ury - rect.lly);
        Handle mk = widget.getKey("/MK");
        const auto border = mk.isDictionary() ? colourOf(mk.getKey("/BC")) : std::nullopt;
        const auto background = mk.isDictionary() ? colourOf(mk.getKey("/BG")) : std::nullopt;
        // Without a border colour no border is drawn, so the content gets the whole box.
        const double bw = border ? borderWidth(widget) : 0.0;

        QByteArray s;
        Handle resources = Handle::newDictionary();
        if (background)
            s += "q " + background->fill() + " 0 0 " + num(w) + " " + num(h) + " re f Q\n";
        // A line is painted half to each side of its path, so the path is moved in by half the
        // width: with width 2 in a box 100 wide it runs from 1 to 99 and the ink covers 0 to 2 and
        // 98 to 100.
        if (border && bw > 0)
            s += "q " + border->stroke() + " " + num(bw) + " w " + num(bw / 2) + " " + num(bw / 2) +
                 " " + num(w - bw) + " " + num(h - bw) + " re S Q\n";
        // Everything else stays inside the border.
        s += "q " + num(bw) + " " + num(bw) + " " + num(w - 2 * bw) + " " + num(h - 2 * bw) +
             " re W n\n";

        // A picture takes precedence: once a widget has one, its text value is no longer drawn.
        const auto pic = pictures.find(widget.getObjGen());
        if (pic != pictures.end()) {
            const QRectF at = pdfform::imagePlacement(QSizeF(w - 2 * bw, h - 2 * bw),
                                                      pic->second.pixels, pic->second.scaling);
            // An image fills the unit square, so the matrix scales it to the placement's width and
            // height and then moves it past the border. The placement is centred or fills the box,
            // so y needs no flipping between top-down and bottom-up coordinates.
            s += "q " + num(at.width()) + " 0 0 " + num(at.height()) + " " + num(bw + at.x()) +
                 " " + num(bw + at.y()) + " cm /Im0 Do Q\n";
            Handle xo = Handle::newDictionary();
            xo.replaceKey("/Im0", pic->second.xobject);
            resources.replaceKey("/XObject", xo);
        } else if (field.isText()) {
            const QString value = QString::fromStdString(field.getValueAsString());
            const Appearance a = appearanceOf(field, widget);
            const double room = w - 2 * bw - 2 * kPad;
            double fs = a.fontSize;
            // Size 0 starts from 70 % of the inner height, held between 4 and 12: an inner height
            // of 18 gives 12.6, so 12. Width grows in proportion to size, so text 200 wide with
            // room for 100 needs one step to 6. At the floor of 4 longer text is clipped.
            if (fs <= 0) {
                fs = std::clamp((h - 2 * bw) * 0.7, 4.0, 12.0);
                const double tw = pdfform::helveticaWidth(value, fs);
                if (tw > room && tw > 0)
                    fs = std::max(4.0, fs * room / tw);
            }
            const double tw = pdfform::helveticaWidth(value, fs);
            // Left aligned unless /Q says 1 for centred or 2 for right aligned.
            double x = bw + kPad;
            const int q = field.getQuadding();
            if (q == 1)
                x = (w - tw) / 2;
            else if (q == 2)
                x = w - bw - kPad - tw;
            // Centres the height of the capitals, not the whole line: height 20 and size 10 give a
            // baseline at (20 - 7.18) / 2 = 6.41.
            const double y = (h - kCapHeight * fs) / 2;
            s += "/Tx BMC\nBT /Helv " + num(fs) + " Tf " + a.colour.fill() + " " + num(x) + " " +
                 num(y) + " Td " + literal(textfile::toCp1252(value)) + " Tj ET\nEMC\n";
            Handle fonts = Handle::newDictionary();
            // The key has to match the font name written after BT.
            fonts.replaceKey("/Helv", helvetica());
            resources.replaceKey("/Font", fonts);
        }
        s += "Q\n";

        Handle stream = pdf->newStream(s.toStdString());
        Handle dict = stream.getDict();
        dict.replaceKey("/Type", Handle::newName("/XObject"));
        dict.replaceKey("/Subtype", Handle::newName("/Form"));
        dict.replaceKey("/BBox", numberArray({0, 0, w, h}));
        dict.replaceKey("/Resources", resources);
        Handle ap = Handle::newDictionary();
        ap.replaceKey("/N", stream);
        // Replaces the whole dictionary, so looks for other mouse states go too. /AS names one of
        // several states, and /N is now a single stream, so that entry is removed.
        widget.replaceKey("/AP", ap);
        widget.removeKey("/AS");
    }

    template <class F>
    bool eachWidget(const QString& name, F change)
    {
        // The change has to come before redraw, which reads what it wrote. A qpdf exception
        // becomes lastError and false; widgets handled before it keep their changes.
        if (!pdf) {
            error = "No document is open.";
            return false;
        }
        try {
            for (auto& field : fieldsNamed(name))
                for (auto& annot : form->getAnnotationsForField(field)) {
                    change(field, annot.getObjectHandle());
                    redraw(field, annot);
                }
            // With the flag on, a viewer may build its own appearances in place of the ones drawn
            // here.
            form->setNeedAppearances(false);
            return true;
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
            return false;
        }
    }
};

PdfForm::PdfForm() : d(std::make_unique<Impl>()) {}
PdfForm::~PdfForm() = default;

bool PdfForm::openFile(const QString& path, const QString& password)
{
    // The helper goes before the document it refers to. Clearing everything first means that a
    // failed open leaves nothing open, even if a document was open before.
    d->form.reset();
    d->pdf.reset();
    d->pictures.clear();
    d->font = Handle();
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        // Without recovery, a broken file structure raises an error instead of being rebuilt by
        // guesswork.
        pdf->setAttemptRecovery(false);
        pdf->processFile(path.toLocal8Bit().constData(), password.toUtf8().constData());
        // Every object is read now, so a damaged template fails here and not at the save.
        pdf->getAllObjects();
        auto form = std::make_unique<QPDFAcroFormDocumentHelper>(*pdf);
        if (!form->hasAcroForm() || form->getFormFields().empty()) {
            d->error = "The file holds no form.";
            return false;
        }
        // Stored only after all checks passed. Moving the pointer leaves the QPDF object where it
        // is, so the helper's reference stays valid.
        d->pdf = std::move(pdf);
        d->form = std::move(form);
        return true;
    } catch (const std::exception& e) {
        d->error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

bool PdfForm::isOpen() const { return d->pdf != nullptr; }

QString PdfForm::lastError() const { return d->error; }

QStringList PdfForm::fieldNames() const
{
    QStringList out;
    if (!d->form)
        return out;
    // An exception ends the listing, and the names gathered so far are returned without setting
    // lastError.
    try {
        for (auto& f : d->form->getFormFields())
            out << QString::fromStdString(f.getFullyQualifiedName());
    } catch (const std::exception&) {
    }
    return out;
}

bool PdfForm::hasField(const QString& name) const { return fieldNames().contains(name); }

bool PdfForm::setField(const QString& name, const QString& value)
{
    return d->eachWidget(name, [&](QPDFFormFieldObjectHelper& field, Handle) {
        // The false keeps qpdf from switching /NeedAppearances on, as redraw supplies the
        // appearance.
        if (field.isText())
            field.setV(Handle::newUnicodeString(utf8(value)), false);
    });
}

bool PdfForm::setImage(const QString& name, const QImage& image, int scaling)
{
    if (image.isNull())
        return true;
    if (!d->pdf) {
        d->error = "No document is open.";
        return false;
    }
    Handle xobject;
    try {
        // One image object is made up front and shared by all widgets of the field, so the pixels
        // are stored once.
        xobject = d->pdf->newStream(rgbBytes(image));
        Handle dict = xobject.getDict();
        dict.replaceKey("/Type", Handle::newName("/XObject"));
        dict.replaceKey("/Subtype", Handle::newName("/Image"));
        dict.replaceKey("/Width", Handle::newInteger(image.width()));
        dict.replaceKey("/Height", Handle::newInteger(image.height()));
        dict.replaceKey("/ColorSpace", Handle::newName("/DeviceRGB"));
        dict.replaceKey("/BitsPerComponent", Handle::newInteger(8));
    } catch (const std::exception& e) {
        d->error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return d->eachWidget(name, [&](QPDFFormFieldObjectHelper&, Handle widget) {
        // Only recorded here; the redraw that follows in eachWidget draws it.
        d->pictures[widget.getObjGen()] = Impl::Picture{xobject, image.size(), scaling};
    });
}

bool PdfForm::setFieldBorderColor(const QString& name, int red, int green, int blue)
{
    return d->eachWidget(name, [&](QPDFFormFieldObjectHelper&, Handle widget) {
        Handle mk = widget.getKey("/MK");
        // A new dictionary is attached before it is filled; the handle refers to the same object,
        // so the colour set next reaches the widget.
        if (!mk.isDictionary()) {
            mk = Handle::newDictionary();
            widget.replaceKey("/MK", mk);
        }
        // Scales 0 to 255 down to 0 to 1 with three decimals, 128 becoming 0.502.
        mk.replaceKey("/BC", numberArray({red / 255.0, green / 255.0, blue / 255.0}));
        if (!widget.getKey("/BS").isDictionary() && !widget.getKey("/Border").isArray())
            widget.replaceKey("/BS", Handle::parse("<< /W 1 /S /S >>"));
    });
}

bool PdfForm::setFieldTextColor(const QString& name, int red, int green, int blue)
{
    return d->eachWidget(name, [&](QPDFFormFieldObjectHelper& field, Handle widget) {
        // The old appearance is read first to keep its size, and a size of 0 stays 0, so fitting
        // to the box still applies. Red at size 10 gives "/Helv 10 Tf 1 0 0 rg". The string goes
        // on the widget, where appearanceOf looks first.
        const Appearance a = d->appearanceOf(field, widget);
        const Rgb c{red / 255.0, green / 255.0, blue / 255.0};
        const QByteArray da = "/Helv " + num(a.fontSize) + " Tf " + c.fill();
        widget.replaceKey("/DA", Handle::newString(da.toStdString()));
    });
}

bool PdfForm::saveToBytes(QByteArray& bytes)
{
    if (!d->pdf) {
        d->error = "No document is open.";
        return false;
    }
    try {
        QPDFWriter w(*d->pdf);
        w.setOutputMemory();
        w.setPreserveEncryption(false);
        w.setCompressStreams(true);
        w.write();
        const auto buffer = w.getBufferSharedPointer();
        // Copies the data, since the buffer is released on return. The caller's array is assigned
        // only after the write succeeded.
        bytes = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                           qsizetype(buffer->getSize()));
        return true;
    } catch (const std::exception& e) {
        d->error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

bool PdfForm::saveFile(const QString& target)
{
    QByteArray bytes;
    // Nothing touches the target until the whole document has been built in memory.
    if (!saveToBytes(bytes))
        return false;
    return textfile::writeBytes(target, bytes, &d->error);
}
