#pragma once
// The two places of the main field screen's PIM read-outs: the big one (the unit chosen) and
// the small one (the other unit). The face is built with them and the unit switch swaps the
// read-outs between them.
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbLabel.h"

#include <QFont>
#include <QFontMetrics>

namespace readoutplace {

// The font of `family` at `points`, made smaller where the fonts installed are wider than the
// family named, until `sample` fits widthPx x heightPx.
inline QFont fitted(const QString& family, double points, const QString& sample, int widthPx,
                    int heightPx)
{
    QFont f;
    f.setFamilies({family, "Arial", "Liberation Sans", "DejaVu Sans"});
    f.setBold(true);
    for (double p = points; p > 6; p -= 1) {
        f.setPointSizeF(p);
        const QFontMetrics fm(f);
        if (fm.horizontalAdvance(sample) <= widthPx && fm.height() <= heightPx)
            break;
    }
    return f;
}

// Left 3300, top 1440, 7980 x 2745 twips; Arial 120 pt; RGB(47, 47, 151).
inline void big(VbLabel& l)
{
    l.Move(3300, 1440, 7980, 2745);
    l.setFont(fitted("Arial", 120, "-888.8", twips::toPx(7980) - 4, twips::toPx(2745) + 8));
    l.setForeColor(QColor(47, 47, 151));
}

// Left 10080, top 1080, 1770 x 645 twips; Arial Rounded MT Bold 28 pt; black.
inline void small(VbLabel& l)
{
    l.Move(10080, 1080, 1770, 645);
    l.setFont(
        fitted("Arial Rounded MT Bold", 28, "-188.8", twips::toPx(1770) - 2, twips::toPx(645)));
    l.setForeColor(QColor(0, 0, 0));
}

} // namespace readoutplace
