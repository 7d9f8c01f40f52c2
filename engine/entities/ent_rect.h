// ZvDbRect: the rectangle of a drawing, given by its centre, sides and angle, with sharp, rounded
// or cut corners, the order in which its outline runs and an optional grid of cells.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/database/db_intersect.h"
#include "engine/entities/ent_turnbox.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CGePointGrid;
class CGePolyline;
class CYqList;

// Property identifiers (CAD_PROP_RECT_*).
inline constexpr int32_t kRectPropX = 5371;
inline constexpr int32_t kRectPropY = 5372;
inline constexpr int32_t kRectPropW = 5374;
inline constexpr int32_t kRectPropH = 5375;
inline constexpr int32_t kRectPropAngle = 5376;
inline constexpr int32_t kRectPropR = 5377;
inline constexpr int32_t kRectPropChamfer = 5378;
inline constexpr int32_t kRectPropDirCw = 5379;
inline constexpr int32_t kRectPropStart = 5380;
inline constexpr int32_t kRectPropLen = 5381;
inline constexpr int32_t kRectPropArea = 5382;
inline constexpr int32_t kRectPropResol = 5383;
inline constexpr int32_t kRectPropGrid = 5384;
inline constexpr int32_t kRectPropGrnW = 5385;
inline constexpr int32_t kRectPropGrnH = 5386;
inline constexpr int32_t kRectPropGrdW = 5387;
inline constexpr int32_t kRectPropGrdH = 5388;

// Sides and radii at most this small count as none.
inline constexpr double kRectMinSize = 0.00001;
// Grid cells along a side.
inline constexpr int32_t kRectGridMin = 2;
inline constexpr int32_t kRectGridMax = 100;
inline constexpr int32_t kRectGridDefault = 3;
// The geometry snapshot: centre x and y, width, height, angle, radius, then the chamfer byte.
inline constexpr int32_t kRectSnapshotSize = 49;
// The longest outline: four corners of 65 points each.
inline constexpr size_t kRectOutlineMax = 260;
// The eight frame points: corners and side middles, from corner 0 clockwise.
inline constexpr size_t kRectFramePoints = kEntBoxFramePoints;
// Grips: centre, rotation, then corners and side middles alternating from corner 0.
inline constexpr int32_t kRectGripCentre = kEntBoxGripCentre;
inline constexpr int32_t kRectGripRotate = kEntBoxGripRotate;
inline constexpr int32_t kRectGripLast = kEntBoxGripLast;
// Resolutions of the outline's uses: the finest, the one no corner is tabulated beyond, and those
// of the snap, the signed distance and the inside test.
inline constexpr int32_t kRectFinestResolution = 512;
inline constexpr int32_t kRectMaxResolution = 256;
inline constexpr int32_t kRectSnapResolution = 256;
inline constexpr int32_t kRectDistanceResolution = 128;
inline constexpr int32_t kRectInsideResolution = 32;
// The bulge of a quarter circle, negative clockwise.
inline constexpr double kRectQuarterBulge = 0.41421356;

using ZvRectOutline = std::array<CGePoint, kRectOutlineMax>;

class ZvDbRect : public ZvDbEntity {
public:
    // 1 x 1 about the origin, angle 0, sharp corners, clockwise from corner 0, grid off, 3 x 3.
    explicit ZvDbRect(ZvDbBlock* block, uint64_t entityId = 0);

    // A new rectangle with the defaults for the block, not appended to it.
    static std::unique_ptr<ZvDbRect> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Rectangle"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kRectSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    // Maps the centre and sides through a list of 2 x 3 affine transforms, as a shape member is placed;
    // without reports or Update. The sides follow the images of the two side directions, as an
    // ellipse's axes.
    void TransformPoints(const CYqList& transforms);
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    const DbPropClass* PropClass() const override;
    // Positive outside a clockwise outline; false on the outline.
    bool SignedDistance(const CGePoint& point, double& out) const override;

    // The closed outline as a vertex list, the first vertex repeated at the end.
    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const;

    // Values.
    const CGePoint& Centre() const { return centre; }
    double Width() const { return width; }
    double Height() const { return height; }
    double Angle() const { return angle; }
    double Radius() const { return radius; }
    bool IsChamfered() const { return chamfer; }
    bool IsClockwise() const { return clockwise; }
    uint8_t StartCorner() const { return startCorner; }
    bool HasGrid() const { return grid; }
    int32_t GridColumns() const { return gridColumns; }
    int32_t GridRows() const { return gridRows; }
    double CellWidth() const { return width / gridColumns; }
    double CellHeight() const { return height / gridRows; }
    double GetPerimeter() const;
    double GetArea() const;
    // Corners and side middles from corner 0 clockwise, as drawing points.
    void GetFramePoints(std::span<CGePoint, kRectFramePoints> points) const;
    // A point of the rectangle's own frame as a drawing point.
    CGePoint FrameToDrawing(const CGePoint& p) const;

    // Reporting setters (each false for a refused or unchanged value, where noted).
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    bool SetCenter(const CGePoint& p);
    // False at most kRectMinSize; true and no report for the stored value. The radius then
    // shrinks to fit, reported after the side.
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetRadius(double r);
    bool SetAngle(double a);
    bool SetChamfer(bool on);
    // Not reported; false above 3.
    bool SetStartCorner(uint32_t n);
    // One of -1, 0, 16, 32 ... 512.
    bool SetResolution(int32_t n);
    bool SetCellWidth(double c);
    bool SetCellHeight(double c);
    // The radius at most half the shorter side; unreported.
    void ClampRadius();
    // Sides and a radius of at most kRectMinSize keep the stored ones; the angle is stored as
    // given. Reported as one compound edit when asked.
    void SetParams(const CGePoint& centrePoint, double w, double h, double r, double a, bool isChamfer, bool report);

    // The undo manager's width, height or radius: the recorded value, reported, without the
    // limit one puts on the other, since the group restores each of them. False for another id
    // and for an equal value.
    bool RestoreShape(int32_t propId, double value);

    // Stored without a report.
    void StoreClockwise(bool on) { clockwise = on; }
    void StoreGrid(bool on) { grid = on; }
    // False, nothing stored, outside 2 to 100.
    bool StoreGridColumns(int32_t n);
    bool StoreGridRows(int32_t n);

    // Reports each defining value that differs from the snapshot, then updates the hatches.
    void NotifyChanged(std::span<const uint8_t, kRectSnapshotSize> snapshot);

    // The outline from the start corner in the outline's direction, as drawing points; its point
    // count: 0 when a corner arc cannot be made or the outline does not fit into the span
    // (kRectOutlineMax points always do).
    int32_t MakeOutline(std::span<CGePoint> points, bool cornerPoints, int32_t resolution) const;
    // The outline replaces the polyline's vertices, closed by its flag or by a repeated first
    // point; an empty outline leaves the polyline as it was.
    void OutlineToPolyline(CGePolyline& polyline, bool closed, int32_t resolution) const;
    // The outline as the vertex list of intersections and trims.
    void AddOutlineTo(CGePolyline& polyline) const;
    bool ContainsPoint(const CGePoint& p) const;
    // The grid's nodes row by row from corner 0; their number, 0 with the grid off.
    int32_t MakeGridLines(CGePointGrid& nodes) const;

private:
    std::array<uint8_t, kRectSnapshotSize> Snapshot() const;
    void EndCompoundEdit(const std::array<uint8_t, kRectSnapshotSize>& before);
    void UpdateHatches();
    bool SetSide(double& field, double value, int32_t propId);
    // The resolution of the display: by the entity's, the drawing's and the step on screen.
    int32_t RegenResolution(const CGeXform* xform, double step) const;
    EntTurnedBox TurnedBox() const { return {centre, width, height, angle}; }
    // The resize of a corner or side grip; a refused size changes nothing.
    void ResizeByCorner(int32_t grip, const CGePoint& p);
    void ResizeBySide(int32_t grip, const CGePoint& p);

    CGePoint centre;
    double width = 1.0;
    double height = 1.0;
    double angle = 0.0;
    double radius = 0.0;
    bool chamfer = false;
    bool clockwise = true;
    uint8_t startCorner = 0;
    bool grid = false;
    uint16_t gridColumns = kRectGridDefault;
    uint16_t gridRows = kRectGridDefault;
};

// The offset's copy or the factory's rectangle, unreported: for the class's own operations.
ZvDbRect* entAddRectUnreported(ZvDbBlock& block, const CGePoint& centre, double width, double height, double radius,
                               double angle, bool chamfer);

// A rectangle with its defaults, unreported; and one of those values (sides and a radius of at
// most 0.00001 keep the defaults, the radius limited to half the shorter side), reported.
ZvDbRect* entNewRect(ZvDbBlock& block);
ZvDbRect* entAddRect(ZvDbBlock& block, const CGePoint& centre, double width, double height, double radius,
                     double angle, bool chamfer);
