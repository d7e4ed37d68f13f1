#pragma once
// Checks of a finished screen face: every shown control inside its parent and inside its panel,
// no two controls overlapping (one check for every face test), every text fitting its control;
// and pictures of a face for the build folder.
#include "platform/ui/controls/CWButton.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace layoutcheck {

inline QString shownText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const CWButton*>(w))
        return b->Caption();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return {};
}

// A control's name in a report: its program name, else its class.
inline QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

inline void save(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral(PIM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

// A pair of controls that lies one over the other on purpose (a panel over another, a box
// over its edit); such a pair is no overlap.
using OnPurpose = std::function<bool(const QWidget* a, const QWidget* b)>;

// The one overlap check of the faces: every two of `controls` whose rectangles, taken in
// `ref`'s coordinates, intersect ("a overlaps b"), unless `onPurpose` excuses the pair.
inline QStringList overlapsAmong(const QList<QWidget*>& controls, const QWidget* ref,
                                 const OnPurpose& onPurpose = {})
{
    QStringList out;
    auto rectIn = [ref](const QWidget* w) {
        return w->parentWidget() == ref ? w->geometry() : QRect(w->mapTo(ref, QPoint(0, 0)), w->size());
    };
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (rectIn(controls[i]).intersects(rectIn(controls[j])) &&
                !(onPurpose && onPurpose(controls[i], controls[j])))
                out << nameOf(controls[i]) + " overlaps " + nameOf(controls[j]);
    return out;
}

// The shown children of `parent` that are controls of the face (Qt's own parts, named qt_...,
// are not).
inline QList<QWidget*> shownChildren(QWidget* parent, const QWidget* shownIn)
{
    QList<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(shownIn) && !w->objectName().startsWith("qt_"))
            shown << w;
    return shown;
}

// Overlapping shown children of `parent` (its panels' contents apart).
inline QStringList overlapsIn(QWidget* parent, const OnPurpose& onPurpose = {})
{
    return overlapsAmong(shownChildren(parent, parent), parent, onPurpose);
}

// Overlapping siblings anywhere on `form`: the shown children of the form and of each of its
// panels, compared among themselves (the inside of a scroll area is the area's own business).
inline QStringList siblingOverlaps(QWidget* form, const OnPurpose& onPurpose = {})
{
    QStringList out = overlapsIn(form, onPurpose);
    for (QWidget* p : form->findChildren<QWidget*>())
        if (p->isVisibleTo(form) && !p->objectName().startsWith("qt_") && !p->inherits("QAbstractScrollArea"))
            out << overlapsAmong(shownChildren(p, form), p, onPurpose);
    return out;
}

// Problems of the shown controls under `parent`, its panels searched too.
inline QStringList faults(QWidget* parent)
{
    QStringList out;
    const QList<QWidget*> shown = shownChildren(parent, parent);
    out << overlapsAmong(shown, parent);
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* a = shown[i];
        if (!parent->rect().contains(a->geometry()))
            out << a->objectName() + " outside " + parent->objectName();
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

} // namespace layoutcheck
