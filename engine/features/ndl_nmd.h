// The needle-machine definition file (".nmd"): a header line, then one bar or needle a line, read
// into a drawing's needle plan.
#pragma once

#include <cstddef>
#include <string_view>

class ZvNeedlePlan;

inline constexpr std::string_view kNdlHeader = "<needle plan>";
// A line holds at most this many characters (its line end not counted).
inline constexpr size_t kNdlLineMax = 249;
// A definition file is small: 10 bars of 100 needles, one line each.
inline constexpr size_t kNdlFileBytesMax = 1u << 20;

// Reads the definition from the bytes of a file whose name the plan keeps. True when it is a
// needle plan with at least one bar and two needles on bar 0; only then is the plan replaced. A
// missing header, an eleventh bar, a 101st needle of a bar or a line longer than kNdlLineMax refuse
// the file and leave the plan as it was.
bool ndlParseDefinition(std::string_view bytes, std::u16string_view fileName, ZvNeedlePlan& plan);
// The same from a file; false when it cannot be read or is larger than kNdlFileBytesMax.
bool ndlLoadFile(std::u16string_view fileName, ZvNeedlePlan& plan);
