#pragma once

#include <QString>

namespace orvane::browse {

// The zoom levels a page steps through, from a quarter to five times its size, as the engine takes them.
inline constexpr double kZoomLevels[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                         1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};

double zoomedIn(double level);  // the next level up; the largest stays
double zoomedOut(double level); // the next level down; the smallest stays
QString zoomText(double level); // "110%"

} // namespace orvane::browse
