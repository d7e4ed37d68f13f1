#pragma once
// The file-save, file-open and folder dialogs, behind the dialog gate: with a responder
// installed (tests) the responder answers and no dialog opens.
#include "platform/Dialogs.h"

class QWidget;

namespace dialogs {

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startDir,
                        const QString& filter, const QString& fileName = {});
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startDir,
                        const QString& filter);
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startDir);

} // namespace dialogs
