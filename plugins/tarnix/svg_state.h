// The state of one SVG import: the drawing and block being filled, the transform stack, the
// nesting depth and the first failure; and the engine calls the interpreter makes, each checked.
#pragma once

#include "include/zorvik.h"

#include "engine/base/yqlist.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CXmlElement;

// Elements nested deeper than this end the import with an error (the walk recurses).
inline constexpr int kSvgMaxDepth = 200;
// Transforms in force at one element, at most; the engine's shape transform takes no more.
inline constexpr size_t kSvgMaxTransforms = 1000;

// A use element reaches at most this many references deep (a use in what a use draws counts one
// more); deeper ones are left out.
inline constexpr int kSvgMaxUseDepth = 16;
// What one import may make, in entities and polyline vertices together: this many for every byte
// of the file, and never less than the floor. A file drawing more stops the import.
inline constexpr int64_t kSvgBudgetPerByte = 16;
inline constexpr int64_t kSvgBudgetFloor = 100000;

// Curves are drawn in steps whose chords stay this close to the curve, in millimetres of the
// drawing (finer when the drawing's own curve resolution is finer).
inline constexpr double kSvgChordTolerance = 0.01;
// A curve flattened by the import takes at most this many steps.
inline constexpr double kSvgCurveStepsMost = 5000;
// The engine's ellipse takes arcs of at least this sweep (radians) and of at most a whole turn
// less as much; shorter or longer ones would become whole ellipses.
inline constexpr double kSvgEllipseLeastSweep = 0.001;

struct SvgImport {
    ZVHANDLE drawing = 0;
    ZVHANDLE block = 0;
    // The outermost svg element has set the document's size.
    bool rootSeen = false;
    // What was not imported: element names with their counts in the order first met, and the
    // attributes the XML reader left out as too long.
    std::vector<std::pair<std::u16string, int32_t>> notImported;
    int32_t skippedAttributes = 0;
    // svgTransformStack: the CXmlTran items in force, outermost first.
    CYqList transforms;
    size_t transformCount = 0;
    int depth = 0;
    // The visibility inherited by the element being drawn.
    bool visible = true;
    // Every element with an id, the first of each id; the elements a use is drawing now.
    std::unordered_map<std::u16string_view, const CXmlElement*> ids;
    std::vector<const CXmlElement*> instancing;
    // Entities and polyline vertices the import may still make.
    int64_t budget = INT64_MAX;
    // Empty while the import goes well; the first failure's text otherwise.
    std::string error;

    bool Failed() const { return !error.empty(); }
    // Records the failure unless one is recorded already.
    void Fail(std::u16string_view key);
    // A refused engine call: the engine's own error text, or the key's text when it has none.
    void FailEngine(std::u16string_view key);
    void NoteNotImported(std::u16string_view elementName);
    // Takes items from the budget; false, with the import failed, when it is spent.
    bool Charge(int64_t items);
    // The one note on what was not imported; empty when everything was.
    std::u16string Note() const;
};

// The language keys of the import's error texts (the engine's table holds them).
inline constexpr std::u16string_view kSvgErrBrokenXml = u"SVG_ERR_BROKENXML";
inline constexpr std::u16string_view kSvgErrTooDeep = u"SVG_ERR_TOODEEP";
inline constexpr std::u16string_view kSvgErrTooManyTransforms = u"SVG_ERR_TRANSFORMS";
inline constexpr std::u16string_view kSvgErrRange = u"SVG_ERR_RANGE";
inline constexpr std::u16string_view kSvgErrRefused = u"SVG_ERR_REFUSED";
inline constexpr std::u16string_view kSvgErrTooLarge = u"SVG_ERR_TOOLARGE";
// A text of the engine's language table (the plug-in holds none of its own), and an error text as
// the host's error buffer takes it.
std::u16string svgEngineText(std::u16string_view key);
std::string svgErrorText(std::u16string_view key);

// Checked engine calls: each records the failure in the import and returns 0 when the engine
// refuses (or a value is not finite, which is never handed to the engine).
ZVHANDLE svgEngineLine(SvgImport& import, double x1, double y1, double x2, double y2);
ZVHANDLE svgEngineRect(SvgImport& import, double cx, double cy, double width, double height, double angle);
ZVHANDLE svgEngineCircle(SvgImport& import, double cx, double cy, double r);
// A whole ellipse (sweep 0) or an arc of it: rotation of the first axis, start angle (the polar
// angle from that axis) and sweep, in radians.
ZVHANDLE svgEngineEllipse(SvgImport& import, double cx, double cy, double rx, double ry, double rotation = 0,
                          double start = 0, double sweep = 0);
ZVHANDLE svgEngineArc(SvgImport& import, double cx, double cy, double r, double start, double sweep);
// A polyline of the fit type through the points (x0, y0, x1, y1, ...), finished.
ZVHANDLE svgEnginePolyline(SvgImport& import, int32_t fit, bool closed, const double* xy, size_t points);
bool svgEnginePutFloat(SvgImport& import, ZVHANDLE object, int32_t property, double value);
