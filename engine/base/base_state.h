// Process-wide state of the base library: the output-line buffer and list, the random-identifier
// seeds, the unpacked double-byte code-page tables, the answerer of questions to the user and the
// glyph flattening tables.
#pragma once

#include "engine/base/codepage_tables.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqglyphplace.h"
#include "engine/base/yqlist.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr size_t kOutLineUnits = 2048; // the output-line buffer, terminator included

struct BaseState {
    // One line of a text export, zero-terminated UTF-16; yqOutLineAdd appends a copy of it.
    std::array<char16_t, kOutLineUnits> outLineBuffer{};
    // The output lines (CYqStr items) in the order they were added.
    CYqList outLines;

    // The seeds of yqRandomId64, kept between calls, and the state of its generator.
    uint32_t randomSeedA = 0;
    uint32_t randomSeedB = 0;
    uint32_t randomState = 1;

    // Double-byte code-page tables, unpacked on first use (empty until then, or when unpacking
    // failed); in the order of kDoubleByteTables.
    std::array<std::vector<uint16_t>, kDoubleByteTableCount> doubleByteTables;
    std::array<bool, kDoubleByteTableCount> doubleByteTried{};

    // Message boxes, popup menus and dialogs ask the installed answerer (not owned; a test or a
    // host installs it with yqSetAnswers) or, when none is installed, the platform's, made on
    // first use.
    IYqAnswers* answers = nullptr;
    std::unique_ptr<IYqAnswers> platformAnswers;

    // Glyph flattening writes into these instead of allocating: one table for polylines, one for
    // point arrays, and the run of control points of the quadratic piece being flattened.
    std::array<CGePoint, kGlyphFlatMax> glyphPolylineTable{};
    std::array<CGePoint, kGlyphFlatMax> glyphPointsTable{};
    std::array<CGePoint, kGlyphRunMax + 2> glyphRun{};
    // Set when a contour gave more points than a flattening table, the run or the caller's array
    // holds, so that its outline came out short. Whoever flattens clears it first.
    bool glyphCut = false;
    // While a text builds its path: the CItemPoint list that receives the ends (tags 1 and 3) and
    // midpoints (tag 2, the direction as parameter) of every straight glyph segment; null otherwise.
    CYqList* glyphPathPoints = nullptr;
};

BaseState& baseState();
