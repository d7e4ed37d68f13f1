#pragma once
// A saved report's form fields read back with qpdf.
#include <QString>
#include <map>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>

namespace reportreadback {

using Fields = std::map<QString, QString>;

// Every field of a saved report: a text field's value; a picture field "image" when its box
// draws a picture, else "".
inline Fields readBack(const QString& path)
{
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    QPDFAcroFormDocumentHelper form(pdf);
    Fields out;
    for (auto& f : form.getFormFields()) {
        const QString name = QString::fromStdString(f.getFullyQualifiedName());
        if (f.getFieldType() == "/Btn") {
            QString shown;
            for (auto& a : form.getAnnotationsForField(f)) {
                QPDFObjectHandle ap = a.getObjectHandle().getKey("/AP").getKey("/N");
                if (ap.isStream() && ap.getDict().getKey("/Resources").getKey("/XObject").isDictionary())
                    shown = "image";
            }
            out[name] = shown;
        } else {
            out[name] = QString::fromStdString(f.getValueAsString());
        }
    }
    return out;
}

} // namespace reportreadback
