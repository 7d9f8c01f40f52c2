// The process-wide triangulated terrain model: its points, triangles, line crossings, boundary and
// display settings, and the editing of points and triangles.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_features.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CGePolyline;
class CTinTriangulator;
class TinTrianGrid;

inline constexpr uint16_t kTinObjectKind = 2206;
inline constexpr uint16_t kTinPointFamily = 11351;
inline constexpr uint16_t kTinTrianFamily = 11352;
// Marks written into an item's identifier by the bulk deletions.
inline constexpr uint64_t kTinDeleteMark = 1234554321;
inline constexpr uint64_t kTinDuplicateMark = 1773691324;

inline constexpr size_t kTinPointColours = 30;
inline constexpr size_t kTinNameMax = 99;        // longer names leave the point without one
inline constexpr size_t kTinImageFolderKept = 128;
inline constexpr size_t kTinAttrLines = 10;
inline constexpr size_t kTinAttrLineMax = 31;
inline constexpr uint32_t kTinColourUnknown = 0x0000FF;
// Points nearer each other than this in X and in Y are one place for the boundary, and a point
// this near a boundary side lies on it.
inline constexpr double kTinPlaceTol = 0.00001;

// The display flags in the order the file stores them.
enum TinView : size_t {
    kTinViewPoints = 0,
    kTinViewNames,
    kTinViewStored,
    kTinViewNumbers,
    kTinViewZ,
    kTinViewTriangles,
    kTinViewTriNumbers,
    kTinViewFill,
    kTinViewVectors,
    kTinViewIsolines,
    kTinViewBoundary,
    kTinViewBndNumbers,
    kTinViewCount
};

// The ten colours in the order the file stores them (RGB, red in the low byte).
enum TinColour : size_t {
    kTinColTriangle = 0,
    kTinColFill,
    kTinColTriNumber,
    kTinColVector,
    kTinColIsoline,
    kTinColIsoBold,
    kTinColBoundary,
    kTinColBndNumber,
    kTinColStepFront,
    kTinColStepSecond,
    kTinColourCount
};

// The texts of a point, kept apart from it: most points of a survey have none.
struct TinPointTexts {
    std::u16string name;
    std::u16string description;
    std::u16string imageFile;
    std::u16string attributes;
};

class CTinPoint : public CYqObject {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::TerrainPoint;
    using HandleClass = CTinPoint;

    CTinPoint() : CYqObject(0, kTinObjectKind, kTinPointFamily) {}
    CTinPoint* NextPoint() const { return static_cast<CTinPoint*>(Next()); }
    ApiHandle Handle() { return handleReg.Acquire(this); }

    const std::u16string& Name() const { return texts ? texts->name : NoText(); }
    const std::u16string& Description() const { return texts ? texts->description : NoText(); }
    const std::u16string& ImageFile() const { return texts ? texts->imageFile : NoText(); }
    const std::u16string& Attributes() const { return texts ? texts->attributes : NoText(); }
    // Names of 1 to 99 characters are kept; any other leaves the point without a name.
    void SetName(std::u16string_view text);
    void SetDescription(std::u16string_view text);
    void SetImageFile(std::u16string_view text);
    // Kept only when it has two or more characters.
    void SetAttributeText(std::u16string_view text);
    // The ten attribute lines; none when a line reaches 32 characters or a line feed ends the
    // tenth line. A point without attributes has ten empty lines.
    std::optional<std::array<std::u16string, kTinAttrLines>> SplitAttributes() const;
    void JoinAttributes(const std::array<std::u16string, kTinAttrLines>& lines);
    bool SetAttribute(size_t line, std::u16string_view text);
    // Every field but the links and the handle.
    void CopyFrom(const CTinPoint& other);

    int32_t number = 0;
    uint8_t mark = 0;
    uint8_t colourIndex = 0;
    int8_t triClass = 0; // 0 not taken, 1 boundary vertex, 2 inner point

private:
    // Here, so that it takes the space before the coordinates: a model holds millions of points.
    ApiHandleReg handleReg;

public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

private:
    static const std::u16string& NoText();
    // The texts, made when one is first set.
    std::u16string& Text(std::u16string TinPointTexts::*field);

    std::unique_ptr<TinPointTexts> texts;
};

// One isoline segment of a triangle.
struct TinIsoSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool bold = false;
    double level = 0.0;
};
inline constexpr size_t kTinIsoSegmentsMax = 50;

// What follows from a triangle's corners, computed when asked, so that it always matches them.
struct TinTrianPlane {
    double a = 0, b = 0, c = 0, d = 0; // the plane a x + b y + c z = d
    double nx = 0, ny = 0, nz = 0;     // its unit normal; zero for a triangle of no area
    double xc = 0, yc = 0, zc = 0;     // the centroid
    bool flat = false;                 // all corners at one height
};

struct TinTrianBox {
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
};

class CTinTrian : public CYqObject {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::TerrainTriangle;
    using HandleClass = CTinTrian;

    CTinTrian() : CYqObject(0, kTinObjectKind, kTinTrianFamily) {}
    CTinTrian* NextTrian() const { return static_cast<CTinTrian*>(Next()); }
    ApiHandle Handle() { return handleReg.Acquire(this); }

    TinTrianBox Box() const;
    TinTrianPlane Plane() const;
    // Strictly inside, in X and Y.
    bool Contains(double px, double py) const;
    bool HasPoint(const CTinPoint* p) const { return p && (pt[0] == p || pt[1] == p || pt[2] == p); }
    // The crossing segment of the level; false (and a zero segment) when there is none.
    bool LevelSegment(double level, TinIsoSegment& out) const;
    // The isoline segments of the triangle, at most kTinIsoSegmentsMax.
    std::vector<TinIsoSegment> Isolines(int32_t boldInterval, double step) const;

    int32_t number = 0;
    uint8_t flags = 0; // bit 0: the mark
    uint8_t paintMarks = 0; // kWndTinMark*, written by the last paint

private:
    // Here, so that it takes the space before the corners: a model holds millions of triangles.
    ApiHandleReg handleReg;

public:
    std::array<CTinPoint*, 3> pt{};
};

// One crossing of a line with a triangle edge.
class CInterPnt : public CYqObject {
public:
    CTinPoint* p1 = nullptr;
    CTinPoint* p2 = nullptr;
    double x = 0, y = 0, z = 0;
    double distance = 0;
};

// Everything of the model that is a plain value: what a file read replaces as a whole.
struct TinSettings {
    std::u16string fileName;
    std::u16string imageFolder;
    uint32_t fileVersion = 0;
    std::u16string note1; // empty: none
    std::u16string note2;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0, zmin = 0, zmax = 0;
    uint32_t nextPoint = 0;
    uint32_t nextTriangle = 0;
    double isoStep = 1.0;
    double isoBase = 0.0;
    int32_t isoBold = 5;
    std::array<double, 4> storedRect{}; // left, bottom, right, top
    std::array<bool, kTinViewCount> view{true, true, false, true, true, true, true, false, false, true, true, true};
    bool stepOption = false;
    int32_t storedInt = 10;
    double vectorScale = 30.0;
    std::array<uint32_t, kTinPointColours> pointColours = FilledColours();
    uint32_t pointColourCount = 1;
    std::array<uint32_t, kTinColourCount> colours{0xFF0000, 0x646464, 0xFF0000, 0xFF0000, 0x009B00,
                                                  0x00FF00, 0x00FFFF, 0x32C8C8, 0xFF00FF, 0x0000FF};
    double bndDistance = 0.0;

private:
    static std::array<uint32_t, kTinPointColours> FilledColours()
    {
        std::array<uint32_t, kTinPointColours> c{};
        c.fill(kTinColourUnknown);
        return c;
    }
};

// The progress of a triangulation: non-zero goes on, 0 cancels.
using TinProgress = int (*)(intptr_t user, const CTinTriangulator& triangulator);

class CTinModel : public TinSettings, public WndTerrainModel {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::TerrainModel;
    using HandleClass = CTinModel;

    CTinModel();
    ~CTinModel() override;
    CTinModel(const CTinModel&) = delete;
    CTinModel& operator=(const CTinModel&) = delete;

    uint32_t Validity() const override { return validity; }
    // The model's handle, taken when it first leaves the engine.
    ApiHandle Handle() { return handleReg.Acquire(this); }
    CGeRect Extents() const override { return {xmin, ymin, xmax, ymax}; }
    bool TriangleAt(const CGePoint& p) const override { return FindTriangle(p.x, p.y) != nullptr; }
    // The window's menu offers the boundary's commands while the boundary is shown and no step
    // run is under way.
    bool Editing() const override { return view[kTinViewBoundary] && boundary.size() >= 3 && !stepRunning; }
    // What the painter reads (tin_paintview.cpp).
    WndTinDisplay Display() const override;
    void VisitPoints(const std::function<void(const WndTinPaintPoint&)>& visit) const override;
    void VisitTriangles(const std::function<void(WndTinPaintTriangle&, const std::vector<WndTinContour>&)>& visit,
                        bool contours) override;
    std::vector<CGePoint> BoundaryRing() const override;
    WndTinRun RunUnderWay() const override;

    CTinPoint* FirstPoint() const { return static_cast<CTinPoint*>(points.First()); }
    CTinTrian* FirstTrian() const { return static_cast<CTinTrian*>(triangles.First()); }
    size_t PointCount() const override { return pointCount; }
    size_t TrianCount() const { return trianCount; }
    bool OwnsPoint(const CTinPoint* p) const { return points.Contains(p); }
    bool OwnsTrian(const CTinTrian* t) const { return triangles.Contains(t); }

    void Clear();
    CTinPoint* AddPoint(double px, double py, double pz);
    CTinPoint* AddPointEx(std::u16string_view pname, uint8_t colour, std::u16string_view descr, double px,
                          double py, double pz);
    // Appends a point made elsewhere (a file read); its number is kept.
    CTinPoint* AdoptPoint(std::unique_ptr<CTinPoint> p);
    CTinTrian* AddTriangle(CTinPoint* p0, CTinPoint* p1, CTinPoint* p2, bool check);
    bool DeletePoint(CTinPoint* p);
    bool DeleteTriangle(CTinTrian* t);
    int32_t DeleteDupPoints(double delta);
    // Deletes the triangles whose flags carry the mark; returns how many.
    int32_t DeleteMarkedTriangles();
    void RenumberPoints();
    void RenumberTriangles();
    // The points' numbers become their positions; the next point number stays (a file save).
    void NumberPointsByPosition();
    void UpdateExtents();
    void UpdateAll();
    int32_t UpdatePointTriangles(CTinPoint* p);
    void SetNote1(std::u16string_view text) { note1 = text; }
    void SetNote2(std::u16string_view text) { note2 = text; }
    void SetImageFolder(std::u16string_view text) { imageFolder = text.substr(0, kTinImageFolderKept); }
    bool SetIsoStep(double value);
    uint32_t GetPointColor(uint32_t index) const override
    {
        return index < pointColourCount && index < kTinPointColours ? pointColours[index] : kTinColourUnknown;
    }

    // False when a point lies too far out for the exact tests: the boundary and the
    // triangulation refuse such a model before any work.
    bool CoordinatesInRange() const;

    // Boundary.
    const std::vector<CTinPoint*>& Boundary() const { return boundary; }
    bool BoundaryValid() const { return bndValid; }
    void ClearBoundary();
    bool BndAuto(double distance);
    bool BndSegmentCrosses(const CTinPoint& from, const CTinPoint& to) const;
    bool BndFromPath(const CGePolyline& path);
    bool BndPolygon(CGePolyline& out) const;
    bool BndContains(double px, double py) const;
    bool BndInsideRect(double left, double bottom, double right, double top) const;
    int32_t DeletePointsInBoundary();
    int32_t DeleteTrianglesInBoundary();
    // Sets the boundary from points of this model (a file read, a copy), of any length.
    bool StoreBoundary(std::vector<CTinPoint*> ring, bool valid, double distance);

    // Triangulation.
    bool Triangulate(uint32_t* pointsOut, uint32_t* trianglesOut, TinProgress progress = nullptr,
                     intptr_t user = 0);
    // Gives the triangulator the points inside the boundary (their classes, in point-list order,
    // 1 boundary vertex, 2 inner point, 0 not taken) and the boundary's edges as its front.
    bool PrepareTriangulator(CTinTriangulator& t, std::vector<int32_t>& classes) const;
    bool StepStart();
    // One step, or the end of the run (false) when it is over or a point it holds has gone; the
    // end then makes no triangle.
    bool StepOne();
    // Commits the run's triangles; false, committing nothing, when a point of the run has gone.
    bool StepFinish();
    bool StepRunning() const { return stepRunning; }
    const CTinTriangulator* StepTriangulator() const { return stepper.get(); }
    uint32_t stepVertexCount = 0;
    uint32_t stepTriangleCount = 0;
    // The window's cross-cursor and selection switches, kept while the step mode runs.
    bool savedCursorCross = true;
    bool savedSelect = true;

    // Queries.
    // Counts a change of the triangles or of the points' places, after which FindTriangle
    // makes its grid again.
    void Edited() { ++edits; }
    CTinTrian* FindTriangle(double px, double py) const;
    // The height of the surface: on the plane of the triangle that holds the position, at a
    // vertex its height, on an edge between its ends' heights; false off the triangles.
    bool GetZ(double px, double py, double* zOut, CTinTrian** trianOut) const;
    CTinPoint* NearestPoint(double px, double py) const;
    CTinPoint* FindPointInBox(double left, double bottom, double right, double top) const;
    int32_t InterLine(double x0, double y0, double x1, double y1);
    const CYqList& InterList() const { return interList; }
    int32_t InterCount() const { return interCount; }
    bool FindEdgeInBox(double left, double bottom, double right, double top, CTinPoint** start, CTinPoint** end,
                       CTinTrian** trian, CTinTrian** other) const;
    bool SwapDiagonal(CTinTrian* t1, CTinTrian* t2);
    void NormTriangles();

    // Takes the settings, points, triangles and boundary of a model read from a file: the
    // settings replace these, the points and triangles are appended.
    void TakeLoaded(CTinModel& loaded);
    // Copies the part of the source inside its valid boundary into the target, which it clears.
    static bool CopyPart(CTinModel& target, const CTinModel& source);

private:
    void DeleteTrianglesOf(const CTinPoint* p);
    bool IsBoundaryPoint(const CTinPoint* p) const;
    void CommitTriangles(const CTinTriangulator& t, bool check);
    // The triangles by place, made again after a change.
    const TinTrianGrid& Grid() const;

    uint32_t validity = kTinModelValidity;
    ApiHandleReg handleReg;
    CYqList points;
    CYqList triangles;
    size_t pointCount = 0;
    size_t trianCount = 0;
    std::vector<CTinPoint*> boundary;
    bool bndValid = false;
    CYqList interList;
    int32_t interCount = 0;
    bool stepRunning = false;
    std::unique_ptr<CTinTriangulator> stepper;
    std::vector<int32_t> stepClasses;
    // The step run's points by handle, in vertex order: the model may change between two steps.
    std::vector<ApiHandle> stepHandles;
    bool StepPointsLive() const;
    void StepAbandon();
    uint64_t edits = 0;
    mutable uint64_t gridEdits = 0;
    mutable uint64_t gridAsked = ~uint64_t{0};
    mutable std::unique_ptr<TinTrianGrid> trianGrid;
};

// The one model of the process.
CTinModel& tinModel();
// Puts the model into the drawing windows' registry (engine start).
void tinInstallWindowHooks();
