#pragma once
// The two places of the main field screen's PIM read-outs: the big one (the unit chosen) and
// the small one (the other unit). The layout is built with them and the unit switch swaps the
// read-outs between them.
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbLabel.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace readoutplace {

// The font of `family` at `points`, made smaller a point at a time where the fonts installed are
// wider than the family named, until `sample` fits widthPx x heightPx (at most down to 7 points).
// Every size measured loads a font of its own, so the measure at `points` gives the size where
// the search starts (text grows with the size): it checks there and walks to the largest size
// that fits, the size the walk down from `points` stops at.
inline QFont fitted(const QString& family, double points, const QString& sample, int widthPx,
                    int heightPx)
{
    QFont f;
    f.setFamilies({family, "Arial", "Liberation Sans", "DejaVu Sans"});
    f.setBold(true);
    auto fitsAt = [&](double p) {
        f.setPointSizeF(p);
        const QFontMetrics fm(f);
        return fm.horizontalAdvance(sample) <= widthPx && fm.height() <= heightPx;
    };
    if (points <= 6 || fitsAt(points))
        return f;
    // The sizes tried are points - k; the smallest of them above 6 is the last resort.
    const int lastStep = static_cast<int>(std::ceil(points - 6)) - 1;
    if (lastStep < 1)
        return f;
    const QFontMetrics full(f);
    const double scale = std::min(widthPx / std::max(1.0, double(full.horizontalAdvance(sample))),
                                  heightPx / std::max(1.0, double(full.height())));
    int k = std::clamp(static_cast<int>(std::ceil(points * (1 - scale))), 1, lastStep);
    if (fitsAt(points - k)) {
        while (k > 1 && fitsAt(points - (k - 1)))
            --k;
    } else {
        while (k < lastStep && !fitsAt(points - (k + 1)))
            ++k;
        if (k < lastStep)
            ++k;
    }
    f.setPointSizeF(points - k);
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
