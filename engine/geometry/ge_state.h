// Process-wide state of the geometry kernel: the point tolerance, the arc table and arc buffer,
// the cosine and sine caches, the clip buffer, the vertex merge switch, the fit buffer and the
// intersection buffer with its tangency tolerance. One copy for the whole library, used from the
// user-interface thread only.
#pragma once

#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>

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

// The fitted curve that the polyline entity collects. Its fill count belongs to the caller; a
// write that would pass the capacity writes nothing and sets the cut flag, so that whoever
// builds a curve can tell that it came out short. The builder clears the flag when it starts.
struct GeFitBuffer {
    std::array<CGePoint, kGeFitBufferPoints> points{};
    bool cut = false;
};

// The points of the last intersection that was not given an array of its own. A point that
// finds the buffer full is not stored and sets the cut flag, so that the caller can tell that
// the intersection had more points than it was given.
struct GeInterBuffer {
    std::array<CGePoint, kGeInterPointsMax> points{};
    int count = 0;
    bool cut = false;

    // Every kernel call starts with an empty buffer.
    void Clear()
    {
        count = 0;
        cut = false;
    }
    // False, and the cut flag set, when the buffer is full.
    bool Add(const CGePoint& p)
    {
        if (count >= kGeInterPointsMax) {
            cut = true;
            return false;
        }
        points[static_cast<size_t>(count++)] = p;
        return true;
    }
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
    GeFitBuffer geFitBuffer;
    GeInterBuffer geInterPoints;
    // A line touches a circle, and two circles touch, when their distances agree within this.
    // Change it only through CGeInterTolScope.
    double geInterTol = kGeInterTolStart;
};

GeState& geState();

// True when the points coincide under gePointTol.
bool geCoincide(const CGePoint& a, const CGePoint& b);

// Sets the intersections' tangency tolerance for the life of the scope and then restores the
// value it found, so that no intersection depends on what ran before it.
class CGeInterTolScope {
public:
    explicit CGeInterTolScope(double tolerance);
    ~CGeInterTolScope();
    CGeInterTolScope(const CGeInterTolScope&) = delete;
    CGeInterTolScope& operator=(const CGeInterTolScope&) = delete;

private:
    double saved;
};
