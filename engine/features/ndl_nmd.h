// The needle-machine definition file (".nmd"): a header line, then one bar or needle a line, read
// into a drawing's needle plan.
#pragma once

#include <cstddef>
#include <string_view>

class ZvNeedlePlan;

inline constexpr std::string_view kNdlHeader = "<needle plan>";
// A line is read in pieces of at most this many characters; the rest of a longer line is read as a
// line of its own.
inline constexpr size_t kNdlLineMax = 249;

// What a read left out: bar lines past the plan's bars, needle lines past a bar's needles (and
// those of a bar that was left out).
struct NdlReadNotes {
    uint32_t ignoredLines = 0;
};

// Reads the definition from the bytes of a file whose name the plan keeps. True when it is a
// needle plan with at least one bar and two needles on bar 0; only then is the plan replaced,
// else it stays as it was. Bars and needles past the plan's room are ignored and counted in the
// notes.
bool ndlParseDefinition(std::string_view bytes, std::u16string_view fileName, ZvNeedlePlan& plan,
                        NdlReadNotes* notes = nullptr);
// The same from a file, read a piece at a time; false when it cannot be read.
bool ndlLoadFile(std::u16string_view fileName, ZvNeedlePlan& plan, NdlReadNotes* notes = nullptr);
