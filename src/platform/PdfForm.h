#pragma once
// The PDF form kit: opens a PDF form template (an AcroForm, ISO 32000) with a password, fills
// its named text fields, places pictures into the boxes of named fields, colours a field's
// border and text, and saves the filled form to a new file. The template file is never changed.
//
// Every field it changes gets an appearance of its own (text in Helvetica with the WinAnsi
// encoding, aligned as the field's /Q says; pictures drawn into the field's box and clipped to
// it), and the form's /NeedAppearances is false, so any viewer shows the values as written.
// A field name the template lacks changes nothing. The saved file is not encrypted.
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class PdfForm {
public:
    PdfForm();
    ~PdfForm();
    PdfForm(const PdfForm&) = delete;
    PdfForm& operator=(const PdfForm&) = delete;

    // Opens the template. False (and lastError) when the file is missing or damaged, the
    // password does not open it, or it holds no form.
    bool openFile(const QString& path, const QString& password);
    bool isOpen() const;
    // What the last failed call found (never holds the password).
    QString lastError() const;

    // The fully qualified names of the form's fields.
    QStringList fieldNames() const;
    bool hasField(const QString& name) const;

    // Each returns false only when the document fails (lastError); a missing field is no failure.
    // A text field's value, shown with the field's font size and text colour.
    bool setField(const QString& name, const QString& value);
    // A picture into the field's box: scaling 0 natural size (a pixel a point) centred, 1 fitted
    // keeping its aspect ratio and centred, 2 stretched to the box. The picture's pixels are
    // copied at once. A null picture changes nothing.
    bool setImage(const QString& name, const QImage& image, int scaling);
    // Border colour and text colour of the field, 0 to 255 each.
    bool setFieldBorderColor(const QString& name, int red, int green, int blue);
    bool setFieldTextColor(const QString& name, int red, int green, int blue);

    // Writes the filled form to the target through a temporary file and a rename: on failure
    // no file of that name is left, an existing one stays as it was.
    bool saveFile(const QString& target);
    // The filled form as bytes (what saveFile writes).
    bool saveToBytes(QByteArray& bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace pdfform {

// Where a picture of `image` pixels lands in a box of `box` points with the scaling (0, 1, 2);
// the box's origin is 0, 0. Natural size may reach beyond the box (the drawing is clipped).
QRectF imagePlacement(const QSizeF& box, const QSize& image, int scaling);

// Width of a text in Helvetica at the font size, in points (Windows-1252 characters).
double helveticaWidth(const QString& text, double fontSize);

} // namespace pdfform
