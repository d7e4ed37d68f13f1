#pragma once
// The files of the PDF reports in the program folder: the templates "Report Form1.pdf" to
// "Report Form4.pdf", the address lines Zip.ini and the logo Logo/logo_eng.jpg, which the
// program ships in the folder report-files beside it and copies into the program folder when
// missing; the template password setting; the default report folder and file name.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace reportfiles {

// Where the shipped report files are: report-files beside the program unless set (tests).
QString shippedDir();
void setShippedDir(const QString& dir);
// Copies every shipped report file the program folder lacks; an existing one is never replaced.
void installMissing();

// The program folder's template of that name.
QString templatePath(const QString& templateName);
// The logo picture of the reports.
QString logoPath();

// The password of all four templates: PIM.ini, section [Report], key "Template Password";
// "mobrask" when it is not set. It is never written to a log or shown.
QString templatePassword();

// Lines 1 to 5 of Zip.ini; nothing when the file cannot be read or has fewer than five lines.
std::optional<QStringList> zipLines();

// The default report folder: the documents folder and "Zelvo_Log".
QString defaultFolder();
// The default report file name: the name part (its "/" and "\" as "_"), " ", the date as
// "yyyy-mm-dd ", " ", hh.nn.ss and ".pdf": "North A 3 2024-12-31  23.59.58.pdf".
QString defaultFileName(const QString& namePart, const QDateTime& now);

} // namespace reportfiles
