#include "core/util/FrameLayout.h"

#include <cmath>

namespace {

int px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Whether the window's own area includes its border: on Windows it does, and the documents
// folder's name tells the layout apart; a window-manager frame lies outside the window.
#if defined(Q_OS_WIN)
constexpr bool kBorderInWindow = true;
#else
constexpr bool kBorderInWindow = false;
#endif

} // namespace

namespace framelayout {

bool wideLayout(const QString& docFolder)
{
    return kBorderInWindow && docFolder != QLatin1String("My Documents");
}

QRect frameTwips(bool wide)
{
    return wide ? QRect(-100, 0, 15560, 9000) : QRect(0, 0, 15360, 9000);
}

QRect framePixels(bool wide)
{
    const QRect t = frameTwips(wide);
    return {px(t.left()), px(t.top()), px(t.width()), px(t.height())};
}

QRect captureRect(CaptureArea area, bool wide, int widthTwips, int heightTwips)
{
    switch (area) {
    case CaptureArea::Screen:
        if (!wide)
            return {0, 0, px(widthTwips), px(heightTwips)};
        return {7, 0, static_cast<int>(std::lround(widthTwips / 15.0 - 14)),
                static_cast<int>(std::lround(heightTwips / 15.0 - 10))};
    case CaptureArea::Graph:
        return wide ? QRect(206, 196, 884, 410) : QRect(200, 196, 884, 400);
    case CaptureArea::Vswr:
        return wide ? QRect(14, 92, 897, 409) : QRect(17, 91, 897, 409);
    }
    return {};
}

} // namespace framelayout
