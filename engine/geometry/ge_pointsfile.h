// Point-list text files: one point a line, its x, y and optional z as the line's first numbers.
#pragma once

#include "engine/geometry/ge_pointgrid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// A line is read in pieces of at most this many characters; a longer one goes on as the next.
inline constexpr size_t kPointsFileLineChars = 254;

// The numbers of one line, in order: a number is a run of '-', '.' and digits, with an exponent
// ('e' or 'E', an optional sign and digits) when one follows right behind; anything else
// separates. A run that is no valid number gives its valid beginning ("1-2" gives 1), or 0.
// Returns how many numbers the line holds; at most max of them are stored.
size_t geScanPointLine(std::string_view line, double* values, size_t max);

// The reader tells its progress every this many points.
inline constexpr int32_t kPointsFileStepPoints = 1000;
// Told the number of points read so far, each time it reaches a multiple of kPointsFileStepPoints.
using GePointsFileStep = std::function<void(int32_t pointsRead)>;

// Appends a CItemPoint (x, y, tag 0, z as the parameter; z is 0 on lines of two numbers) for
// every line of at least two numbers to the grid's list; other lines are skipped. The extents
// are computed when a point was read. Returns the number of points read, 0 when the file
// cannot be opened. The step, when given, follows the reading.
int32_t yqLoadPointsFile(std::u16string_view fileName, CGePointGrid& target, const GePointsFileStep& step = {});
