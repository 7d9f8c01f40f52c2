// Process-wide state of the geometry kernel: the point tolerance, the arc table and arc buffer,
// the cosine and sine caches, the clip buffer, the vertex merge switch and the regeneration
// target with its pixel size. One copy for the whole library, used from the user-interface
// thread only.
#pragma once

#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>

class CRegenBuffer;

// The last angle with its cosine and sine; the two always belong to the angle.
struct GeTrigCache {
    double angle = 0.0;
    double cosine = 1.0;
    double sine = 0.0;
};

// Flags of clip buffer entries.
inline constexpr uint8_t kGeClipSeparator = 0; // ends a run; its point is not used
inline constexpr uint8_t kGeClipMade = 1;      // a point made by clipping
inline constexpr uint8_t kGeClipVertex = 2;    // a vertex of the polyline
inline constexpr uint8_t kGeClipMoved = 100;   // an entry moved behind the closing run

struct CGeClipEntry {
    CGePoint point;
    uint8_t flag = kGeClipSeparator;
};

struct GeClipBuffer {
    std::array<CGeClipEntry, kGeClipCapacity> entries{};
    int count = 0;
    // True when the last clip stopped at kGeClipBound and left segments out.
    bool cut = false;
    int walk = 0; // position of geClipNextRun
};

// One entry of the arc table: the cosine and sine of k 2 pi / 512, the index k + 1 and the
// angle of the next entry in degrees and radians, rounded as the table has always been; the
// last entry holds an angle a little beyond the full turn so that walks over the table stop.
struct CGeSinCos {
    double cosine = 0.0;
    double sine = 0.0;
    int32_t next = 0;
    double nextDegrees = 0.0;
    double nextRadians = 0.0;
};

struct CGeSinCosTable {
    CGeSinCosTable();

    std::array<CGeSinCos, kGeArcTableSteps> entries;
    CGePoint closing{1.0, 0.0}; // the closing point of a full turn, entry 512

    // The point of entry k, 0 to 512.
    CGePoint PointOf(int k) const;
    // The angle of entry k in radians as the table holds it: 0 for entry 0, else the previous
    // entry's next angle.
    double AngleOf(int k) const;
};

struct GeState {
    double gePointTol = kGePointTolStart;
    // The arc table, built once by its own rule; every arc, circle and ellipse is tabulated
    // from it.
    const CGeSinCosTable geSinCosTable;
    // CGeArc::ToPolyline tabulates into this buffer.
    std::array<CGePoint, kGeArcBufferPoints> arcBuffer{};
    GeTrigCache polarCache;   // of the polar and rotation functions
    GeTrigCache inverseCache; // of geXformPointInverse: cosine and sine of the negated angle
    GeClipBuffer clipBuffer;
    // While on, appending a point that coincides with a polyline's last vertex appends nothing.
    bool geMergeVertices = true;
    // The buffer the regeneration adders write into (not owned); null while nobody regenerates.
    CRegenBuffer* geRegenTarget = nullptr;
    // The drawing size of one device pixel of the regeneration under way; 0 or less for none.
    double geRegenStep = 0.0;
};

GeState& geState();

// True when the points coincide under gePointTol.
bool geCoincide(const CGePoint& a, const CGePoint& b);
