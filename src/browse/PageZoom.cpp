#include "browse/PageZoom.h"

#include <cmath>
#include <iterator>

namespace orvane::browse {

namespace {
// The engine hands back a level as a close approximation of the one it was given.
constexpr double kSame = 0.005;
} // namespace

double zoomedIn(double level)
{
    for (const double step : kZoomLevels) {
        if (step > level + kSame)
            return step;
    }
    return std::end(kZoomLevels)[-1];
}

double zoomedOut(double level)
{
    for (auto step = std::rbegin(kZoomLevels); step != std::rend(kZoomLevels); ++step) {
        if (*step < level - kSame)
            return *step;
    }
    return kZoomLevels[0];
}

QString zoomText(double level)
{
    return QStringLiteral("%1%").arg(std::lround(level * 100));
}

} // namespace orvane::browse
