#pragma once
// Checks of a finished screen face: every shown control inside its parent and inside its panel,
// no two siblings overlapping, every text fitting its control; and pictures of a face for the
// build folder.
#include "platform/ui/controls/CWButton.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace facecheck {

inline QString shownText(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<CWButton*>(w))
        return b->Caption();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

inline void save(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral(PIM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

// Problems of the shown controls under `parent`, its panels searched too.
inline QStringList faults(QWidget* parent)
{
    QStringList out;
    QList<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(parent) && !w->objectName().startsWith("qt_"))
            shown << w;
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* a = shown[i];
        if (!parent->rect().contains(a->geometry()))
            out << a->objectName() + " outside " + parent->objectName();
        for (int j = i + 1; j < shown.size(); ++j)
            if (a->geometry().intersects(shown[j]->geometry()))
                out << a->objectName() + " / " + shown[j]->objectName();
        const QString text = shownText(a);
        if (!text.isEmpty()) {
            const QFontMetrics fm(a->font());
            if (fm.horizontalAdvance(text) > a->width() - 4 || fm.height() > a->height())
                out << a->objectName() + " clips \"" + text + "\"";
        }
        if (qobject_cast<QLabel*>(a) == nullptr && qobject_cast<CWButton*>(a) == nullptr &&
            qobject_cast<QLineEdit*>(a) == nullptr)
            out << faults(a);
    }
    return out;
}

} // namespace facecheck
