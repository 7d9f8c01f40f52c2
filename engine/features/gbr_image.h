// One loaded Gerber file in memory: its apertures and macros, its levels, the reader's graphics
// state and the filled shapes that draws, arcs, flashes and regions make. Millimetres throughout;
// the shapes keep single-precision points so that painting walks flat memory.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_features.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Kinds of the items of an outline.
inline constexpr int32_t kGbrItemPolygon = 0; // closed, its corners
inline constexpr int32_t kGbrItemCircle = 1;  // centre, (cx + r, cy + r), (cx - r, cy - r)
inline constexpr int32_t kGbrItemArc = 2;     // start, a point on the arc, end
inline constexpr int32_t kGbrItemBegin = 3;   // the items up to the next end form one figure
inline constexpr int32_t kGbrItemEnd = 4;

// Aperture kinds.
inline constexpr int32_t kGbrApUnknown = 0;
inline constexpr int32_t kGbrApCircle = 1;
inline constexpr int32_t kGbrApRectangle = 2;
inline constexpr int32_t kGbrApOval = 3;
inline constexpr int32_t kGbrApPolygon = 4;
inline constexpr int32_t kGbrApMacro = 5;

// Interpolation modes.
inline constexpr int32_t kGbrLinear = 1;
inline constexpr int32_t kGbrClockwise = 2;
inline constexpr int32_t kGbrCounterClockwise = 3;
inline constexpr int32_t kGbrFlashMode = 85;

inline constexpr size_t kGbrModifiersMax = 8;
inline constexpr size_t kGbrNameUnits = 254;     // image and level names
inline constexpr size_t kGbrMacroNameUnits = 62; // what a macro keeps of its name
inline constexpr size_t kGbrFileNameUnits = 259;

// Tolerances of the draw rules.
inline constexpr double kGbrAxisToleranceDeg = 0.1;   // a rectangle sweep this near an axis spans 4 corners
inline constexpr double kGbrArcRadiusTolerance = 1e-4; // the least tolerance of an arc's end on its circle
// An arc's end lies on its circle within this many steps of the file's coordinate grid (rounding
// the start, the end and the centre each to the grid moves the radii up to a step apart).
inline constexpr double kGbrArcResolutionSteps = 2.0;
inline constexpr double kGbrQuadrantSweepSlack = 0.001;
inline constexpr double kGbrFullCircleTolerance = 1e-7;
// A curve drawn from an arc's start to an end off its circle has at most this many segments.
inline constexpr int32_t kGbrSpiralSegmentsMax = 64;
// Step and repeat makes copies only while the image holds fewer points and shapes than these.
inline constexpr size_t kGbrRepeatPointsMax = size_t{8} << 20;
inline constexpr size_t kGbrRepeatShapesMax = size_t{1} << 20;
// Coordinates are held within this many millimetres, so that every shape converts to single
// precision and to pixels without overflow.
inline constexpr double kGbrCoordLimit = 1e9;

// The progress of a long read or render: (0, n) sets the range, (1, 0) steps; true asks to cancel.
using GbrProgress = std::function<bool(int32_t mode, int64_t value)>;

// One item of an outline; items of macro apertures carry the exposure of their primitive.
struct GbrItem {
    int32_t kind = kGbrItemPolygon;
    bool exposure = true;
    std::vector<CGePoint> points;
};
using GbrOutline = std::vector<GbrItem>;

// A rectangle of xmin, ymin, xmax, ymax as the image keeps its extents.
struct GbrRect {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    bool IsZero() const { return xmin == 0.0 && ymin == 0.0 && xmax == 0.0 && ymax == 0.0; }
    CGeRect ToGe() const { return {xmin, ymin, xmax, ymax}; }
};

// A macro: its name and its statements as the file gave them, each with its '*'. Its tokens are
// the statements split at ',', "SOP" before each statement; they are read when an aperture uses
// the macro.
struct CAperMacro {
    std::string name;
    std::string statements;

    // Calls visit with each token in order.
    template <class Visit> void ForEachToken(Visit&& visit) const
    {
        std::string_view rest = statements;
        while (!rest.empty()) {
            const size_t end = std::min(rest.find('*'), rest.size());
            std::string_view statement = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            visit(std::string_view("SOP"));
            for (;;) {
                const size_t comma = statement.find(',');
                visit(statement.substr(0, comma));
                if (comma == std::string_view::npos)
                    break;
                statement.remove_prefix(comma + 1);
            }
        }
    }
};

// Macros by name, the first of a name kept: open addressing over the names' hashes in one flat
// array, so that a file of many macros finds each without a node of its own to reach.
class GbrMacroIndex {
public:
    void Clear();
    // Adds the macro unless a macro of its name is indexed already.
    void Add(const CAperMacro& macro);
    const CAperMacro* Find(std::string_view name) const;

private:
    struct Slot {
        size_t hash = 0;
        const CAperMacro* macro = nullptr; // none: the slot is free
    };
    void Grow();
    std::vector<Slot> slots; // a power of two long, at most half of it used
    size_t count = 0;
};

// What a macro holds that its outline does not show: primitives other than circles and vector
// lines, values given by variables.
struct GbrMacroGaps {
    bool primitives = false;
    bool variables = false;
};
GbrMacroGaps gbrMacroGaps(const CAperMacro& macro);

class CAperture {
public:
    uint64_t dcode = 0;
    int32_t kind = kGbrApUnknown;
    const CAperMacro* macro = nullptr; // kind MACRO only
    int32_t modifierCount = 0;
    std::array<double, kGbrModifiersMax> modifiers{};
    GbrOutline outline;
    size_t outlinePoints = 0; // 0 when the outline could not be built

    // Builds the outline from the kind and modifiers, its sizes in the file's unit (millimetres
    // per unit); false for a kind or modifier count that gives none.
    bool BuildOutline(double unit = 1.0);
    // "D" and the decimal D code.
    std::u16string GetName() const;
    // "CIRCLE" .. "MACRO"; empty for an unknown kind.
    std::u16string_view GetKindName() const;
    // The radius of a circle aperture (of its first circle item); 0 for another kind.
    double CircleRadius() const;
};

struct CLevel {
    std::string name;
    bool dark = true;
};

// One item of a shape: its kind and how many of the shape's points are its own.
struct GbrShapeItem {
    uint32_t points = 0;
    uint8_t kind = kGbrItemPolygon;
};

// One filled shape: its items and the points of all of them, item after item, as two flat
// single-precision arrays (of x and of y) kept in one block.
class CGbrShape {
public:
    int32_t level = -1; // index into the image's levels, -1 for none
    bool exposure = true;
    std::vector<GbrShapeItem> items;
    float xmin = 0.0F;
    float ymin = 0.0F;
    float xmax = 0.0F;
    float ymax = 0.0F;
    float diagonal = 0.0F;

    explicit CGbrShape(std::span<const GbrItem> outline, int32_t shapeLevel = -1);
    void Move(double dx, double dy);
    // Computes the bounds; true when they are not empty in x and y (then they count).
    bool UpdateBounds();
    size_t ItemCount() const { return items.size(); }
    size_t PointCount() const { return coords.size() / 2; }
    std::span<const float> Xs() const { return {coords.data(), PointCount()}; }
    std::span<const float> Ys() const { return {coords.data() + PointCount(), PointCount()}; }

private:
    std::vector<float> coords; // every x, then every y
};

// What a file asks that the image does not show as the file means; told in one note after a load.
enum class GbrNote : uint8_t {
    OffCircleArc,     // an arc whose end is off its circle: drawn as a curve from its start to its end
    MacroPrimitive,   // macro primitives other than circles and vector lines
    MacroExpression,  // macro values given by variables
    ImageTransform,   // image offset, scale, rotation, mirror, axes or justification
    RepeatCut,        // step and repeat beyond the image's size
    ApertureUndrawn,  // draws, arcs and flashes with an aperture (or none) that cannot draw them
    ArcWithoutCentre, // single-quadrant arcs whose centre fits no quadrant
    Count
};
inline constexpr size_t kGbrNoteCount = static_cast<size_t>(GbrNote::Count);

// The reader's number format.
struct GbrFormat {
    bool leadingOmitted = true;
    bool absolute = true;
    bool inch = false;
    int32_t xInteger = 2;
    int32_t xDecimals = 5;
    double xDivisor = 100000.0;
    int32_t yInteger = 2;
    int32_t yDecimals = 5;
    double yDivisor = 100000.0;

    // The step of the coordinate grid in millimetres (the coarser of X and Y).
    double Step() const;
};

// A block of shapes that step and repeat copies when the next SR parameter or the end of the file
// closes it.
struct GbrRepeat {
    size_t firstShape = 0;
    int64_t countX = 1;
    int64_t countY = 1;
    double stepX = 0.0;
    double stepY = 0.0;
};

class CGbrImage : public WndGerberLayer {
public:
    CGbrImage() = default;
    std::u16string_view FileName() const override { return fileName; }

    std::u16string fileName;
    std::string imageName;
    std::vector<std::unique_ptr<CAperMacro>> macros;
    std::vector<std::unique_ptr<CAperture>> apertures;
    std::vector<CLevel> levels;
    std::deque<CGbrShape> shapes; // grows without moving what it holds
    GbrRect extents;

    CAperture* currentAperture = nullptr;
    int32_t currentLevel = -1;
    bool levelOpen = false;
    CGePoint point;
    GbrFormat format;
    bool singleQuadrant = false;
    bool quadrantSet = false; // G74 or G75 was given
    bool negative = false;    // image polarity negative (IPNEG)
    GbrRepeat repeat;
    // Step and repeat copies only while the image holds fewer points and shapes than these (a
    // reset keeps them).
    size_t repeatPointsMax = kGbrRepeatPointsMax;
    size_t repeatShapesMax = kGbrRepeatShapesMax;
    std::array<uint32_t, kGbrNoteCount> notes{};
    bool region = false;
    GbrOutline regionOutline;
    int32_t lastG = 0;
    int32_t dOperation = 0;
    int32_t interpolation = kGbrLinear;
    GbrProgress progress;
    // The image at the layer set's dot size and at three times it.
    std::array<CYqDib, 2> bitmaps;
    YqColour colour = 0xFFFFFF;

    // Empties the image and sets the reader's defaults.
    void Reset();
    // The extents, 0,0-100,100 while all are zero.
    GbrRect GetExtents() const;

    CAperMacro& AddMacro(std::string_view name);
    // A new aperture of that D code; the first of a D code is the one found by it.
    CAperture& AddAperture(uint64_t dcode);
    CLevel& AddLevel();
    // The first macro of that exact name; none when there is none.
    const CAperMacro* FindMacro(std::string_view name) const;
    // The first aperture of that D code; none when there is none.
    CAperture* FindAperture(uint64_t dcode) const;
    // A new shape of the items at the end of the list, on the current level.
    CGbrShape& AddShape(std::span<const GbrItem> items);
    size_t ShapePointCount() const { return shapePoints; }

    // The graphics operations of the reader.
    void DrawLine(const CGePoint& to);
    void DrawArc(const CGePoint& to, double i, double j, bool clockwise);
    // A move (D02): in a region it closes the contour drawn so far, and the next one begins.
    void MoveTo(const CGePoint& to);
    void RegionBegin();
    void RegionEnd();
    void FlashAt(const CGePoint& at);
    void FlashCurrent();
    // Step and repeat: the open block is copied, then a new block starts at the next shape.
    void Repeat(const GbrRepeat& next);
    // After the last block: the open repeat block is copied and a negative image inverted.
    void Finish();

    void Note(GbrNote note) { ++notes[static_cast<size_t>(note)]; }
    // The note to the user of what is not shown as the file means, and of an image without
    // shapes; empty when all is shown.
    std::u16string NoteText() const;

private:
    // The tolerance of an arc's end on its circle at the file's coordinate grid.
    double ArcTolerance() const;
    // The centre of a single-quadrant arc: the candidate that fits, or false.
    bool QuadrantCentre(const CGePoint& s, const CGePoint& to, double i, double j, bool clockwise, CGePoint& centre) const;
    void CopyRepeatBlock();
    // Whether the current aperture flashes; noted when it does not.
    bool Flashes();
    // Each contour of a region is a figure of its own, filled on its own.
    void EndContour();
    CGbrShape& AppendShape(CGbrShape&& shape);
    std::unordered_map<uint64_t, CAperture*> apertureIndex;
    GbrMacroIndex macroIndex;
    size_t shapePoints = 0; // the points of all shapes

    // The shape's bounds join the extents when they count.
    void Extend(CGbrShape& shape);
};

// The polygon a rectangle aperture of half sizes hx, hy sweeps from s to p: 4 corners when the
// direction lies within kGbrAxisToleranceDeg of an axis, else the 6-corner hull.
std::vector<CGePoint> gbrRectSweep(const CGePoint& s, const CGePoint& p, double hx, double hy);
