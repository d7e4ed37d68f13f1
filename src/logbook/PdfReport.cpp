/*
 * Runs one PDF report from template to saved file and tells the user how it ended. runReport fills
 * the form in memory before asking for a path, so a form that cannot be filled never reaches the
 * dialog. The fields arrive ready made in the job; only the logo and the address lines are fetched
 * here. The caller's start folder, if given, is read and updated through a pointer, which must
 * stay valid during the call.
 */
#include "logbook/PdfReport.h"

#include "core/util/Folders.h"
#include "core/util/MessageBox.h"
#include "logbook/ReportFiles.h"
#include "platform/Clock.h"
#include "platform/PdfForm.h"

#include <QFileInfo>
#include <QImageReader>

namespace logbook {

namespace {

// Hands the outcome back unchanged, so a caller can show the message and return in one statement.
ReportOutcome saveFailed(ReportOutcome r)
{
    Message_Box("PDF File Save Fail!!", msgstyle::Warning, "Save Fail");
    return r;
}

// Fills the fields in their order; false when the document fails.
bool fill(PdfForm& doc, const QList<ReportField>& fields, const QStringList& zip)
{
    // The first call that fails ends the loop, leaving the later fields unfilled; the caller then
    // drops the document.
    for (const ReportField& f : fields) {
        switch (f.kind) {
        case ReportField::Kind::Text:
            if (f.colour) {
                const QColor& c = *f.colour;
                if (!doc.setFieldBorderColor(f.name, c.red(), c.green(), c.blue()) ||
                    !doc.setFieldTextColor(f.name, c.red(), c.green(), c.blue()))
                    return false;
            }
            if (!doc.setField(f.name, f.text))
                return false;
            break;
        case ReportField::Kind::Image:
            if (!doc.setImage(f.name, f.image, f.scaling))
                return false;
            break;
        case ReportField::Kind::Logo: {
            // A logo that is missing or cannot be read leaves the field empty.
            QImageReader reader(reportfiles::logoPath());
            if (!doc.setImage(f.name, reader.read(), 1))
                return false;
            break;
        }
        case ReportField::Kind::Zip:
            // zipLine counts from 1, so "Zip1" with zipLine 2 reads zip[1]. A line past the end
            // gives an empty text, as does a job that did not read the list.
            if (!doc.setField(f.name, f.zipLine - 1 < zip.size() ? zip[f.zipLine - 1] : QString()))
                return false;
            break;
        case ReportField::Kind::Failed:
            return false;
        }
    }
    return true;
}

} // namespace

QList<ReportField> addressBlock()
{
    return {ReportField::logo(), ReportField::zip(1), ReportField::zip(2), ReportField::zip(3),
            ReportField::zip(4)};
}

ReportOutcome runReport(const ReportJob& job)
{
    reportfiles::installMissing();
    QStringList zip;
    // Read before the template is opened, so when both are unusable the user sees the message for
    // the address lines.
    if (job.readsZip) {
        const auto lines = reportfiles::zipLines();
        if (!lines)
            return saveFailed(ReportOutcome::FillFailed);
        zip = *lines;
    }
    PdfForm doc;
    if (!doc.openFile(reportfiles::templatePath(job.templateName), reportfiles::templatePassword())) {
        Message_Box("PDF Output Fail!", msgstyle::Warning, "Fail");
        return ReportOutcome::TemplateFailed;
    }
    if (!fill(doc, job.fields, zip))
        return saveFailed(ReportOutcome::FillFailed);

    QString startDir = job.keptFolder ? *job.keptFolder : QString();
    // An empty kept folder counts as none. The default is created and remembered at once, so it
    // stays remembered even if the dialog is cancelled.
    if (startDir.isEmpty()) {
        startDir = reportfiles::defaultFolder();
        Make_Path(startDir);
        if (job.keptFolder)
            *job.keptFolder = startDir;
    }
    // A job without a dialog callback ends as a cancel.
    const QString chosen =
        job.askFile ? job.askFile(startDir, reportfiles::defaultFileName(job.namePart, clk::Now()))
                    : QString();
    if (chosen.isEmpty())
        return ReportOutcome::Cancelled;
    // The next dialog of the routine starts where this file went.
    if (job.keptFolder)
        *job.keptFolder = QFileInfo(chosen).absolutePath();
    // The start folder was already updated from the chosen path, so a failing save does not put
    // the earlier one back.
    if (!doc.saveFile(chosen))
        return saveFailed(ReportOutcome::SaveFailed);
    Message_Box("PDF File Save Complete!", msgstyle::OkOnly, "Complete");
    return ReportOutcome::Saved;
}

} // namespace logbook
