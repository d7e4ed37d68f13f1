#pragma once
// The folder-selection dialog. `start` and `root` are each a folder path (Windows form allowed,
// see Folders.h) or a special-folder number (0 desktop, 5 documents, 17 the computer); a
// missing start opens at the root, a missing root is the desktop. The dialog opens at the start
// folder; it cannot be confined to the root. Returns the chosen folder, or an empty text on Cancel.
#include <QString>
#include <QVariant>

class QWidget;

QString Browse_Folder(QWidget* owner, const QString& title, const QVariant& start = QVariant(),
                      const QVariant& root = QVariant());
