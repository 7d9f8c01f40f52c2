// ZvDbClipRect: a numbered, optionally named, turned rectangle of model space that marks a region
// to save or rasterise on its own; and the model-space operations that find, make and remove them.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/entities/ent_turnbox.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CGePolyline;
class ZvDbDrawing;

// Property identifiers (CAD_PROP_CRECT_*).
inline constexpr int32_t kCRectPropId = 5390;
inline constexpr int32_t kCRectPropName = 5391;
inline constexpr int32_t kCRectPropX = 5392;
inline constexpr int32_t kCRectPropY = 5393;
inline constexpr int32_t kCRectPropW = 5394;
inline constexpr int32_t kCRectPropH = 5395;
inline constexpr int32_t kCRectPropAngle = 5396;
inline constexpr int32_t kCRectPropLen = 5398;
inline constexpr int32_t kCRectPropArea = 5399;

// Sides at most this small are refused.
inline constexpr double kCRectMinSize = 0.00001;
// The name keeps at most this many characters.
inline constexpr size_t kCRectNameMax = 15;
// Centre x and y, width, height, angle.
inline constexpr int32_t kCRectSnapshotSize = 56;
// Corners and edge middles from the left-bottom corner up the left edge.
inline constexpr size_t kCRectOutlinePoints = kEntBoxFramePoints;
inline constexpr int32_t kCRectGripCentre = kEntBoxGripCentre;
inline constexpr int32_t kCRectGripRotate = kEntBoxGripRotate;
inline constexpr int32_t kCRectGripLast = kEntBoxGripLast;

class ZvDbClipRect : public ZvDbEntity {
public:
    // Number 0, no name, 1 x 1 about the origin, angle 0, never filled.
    explicit ZvDbClipRect(ZvDbBlock* block, uint64_t entityId = 0);

    std::u16string_view GetTypeName() const override { return u"ClipRect"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    // The copy keeps number 0 and no name.
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList&, CYqList*, const CGeXform*) override { return 0; }
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kCRectSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    bool Explode(int32_t*, ZvDbEntity**) override { return false; }
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    const DbPropClass* PropClass() const override;

    uint32_t Number() const { return number; }
    const std::u16string& Name() const { return name; }
    const CGePoint& Centre() const { return centre; }
    double Width() const { return width; }
    double Height() const { return height; }
    double Angle() const { return angle; }
    // The label: the name, or the number when the name is empty.
    std::u16string Label() const;
    // The rectangle before turning: centre minus and plus half the sides.
    CGeRect Box() const;

    // Corners at even positions, edge middles at odd ones, turned and moved.
    void GetOutlinePoints(std::span<CGePoint, kCRectOutlinePoints> points) const;
    // Left-bottom, left-top, right-top, right-bottom and left-bottom again.
    void GetCorners(std::span<CGePoint, 5> points) const;
    void GetOutline(CGePolyline& outline) const;

    // Sides only when above kCRectMinSize, the angle as given; then the changes are reported.
    void SetParams(const CGePoint& centrePoint, double w, double h, double a);
    // Keeps at most 15 characters; reported.
    bool SetName(std::u16string_view text);
    // Reported; false when unchanged.
    bool SetNumber(uint32_t n);
    // The host's numbering right after creation: no report.
    void StoreNumber(uint32_t n) { number = n; }
    bool SetCentre(const CGePoint& p);
    bool SetCentreX(double x);
    bool SetCentreY(double y);
    // False, nothing changed, at most kCRectMinSize.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // Normalised; false when that is the stored angle.
    bool SetAngle(double a);
    // Reports each of centre, sides and angle that differs from the snapshot.
    void NotifyChanged(std::span<const uint8_t, kCRectSnapshotSize> snapshot);

    // The next live clipping rectangle after this one in its block; null at the end.
    ZvDbClipRect* GetNext() const;

private:
    std::array<uint8_t, kCRectSnapshotSize> Snapshot() const;
    EntTurnedBox TurnedBox() const { return {centre, width, height, angle}; }
    void ResizeByCorner(int32_t grip, const CGePoint& p);
    void ResizeByEdge(int32_t grip, const CGePoint& p);
    void AddLabel(CYqList& items) const;

    std::u16string name;
    uint32_t number = 0;
    CGePoint centre;
    double width = 1.0;
    double height = 1.0;
    double angle = 0.0;
};

// The entity as a clipping rectangle (its type code and class), or null.
ZvDbClipRect* annAsClipRect(ZvDbEntity* entity);
const ZvDbClipRect* annAsClipRect(const ZvDbEntity* entity);

// Model-space operations. A live rectangle is one not flagged deleted.
// A rectangle numbered one above the highest, in the drawing's clipping-rectangle colour, on
// layer "0" with lineweight 0, unreported; null outside model space.
ZvDbClipRect* annNewClipRect(ZvDbBlock& block);
// The same placed and reported as added.
ZvDbClipRect* annAddClipRect(ZvDbBlock& block, const CGePoint& centre, double width, double height, double angle);
// The most rectangles one divide makes: each is an entity of the drawing.
inline constexpr int64_t kAnnClipRectDivideMax = 65536;
// Whether columns x rows (counted in 64 bits) is a grid a divide makes: 1 to kAnnClipRectDivideMax.
bool annClipRectGridFits(int32_t columns, int32_t rows);
// Covers the block's extents with columns x rows rectangles (reported); how many were made. A grid
// that does not fit makes none.
int32_t annDivideClipRects(ZvDbBlock& block, int32_t columns, int32_t rows);
// Destroys every live rectangle of the block through the freeing hook; deleted ones stay.
// How many went.
int32_t annClearClipRects(ZvDbBlock& block);
// Destroys a rectangle of the block; false for another entity or one not in the block.
bool annDeleteClipRect(ZvDbBlock& block, ZvDbEntity& rect);
// Highest number of the live rectangles (unsigned); 0 when none.
uint32_t annGetMaxClipRectNumber(const ZvDbBlock& block);
ZvDbClipRect* annGetFirstClipRect(const ZvDbBlock& block);
ZvDbClipRect* annFindClipRect(const ZvDbBlock& block, uint32_t number);
// The source block's polylines clipped to the rectangle (turned by its angle, in its axes),
// each made a polyline of the target drawing's model space. False when nothing was inside.
bool annCopyClippedTo(const ZvDbEntity& rect, const ZvDbBlock& source, ZvDbDrawing& target);
// True when the selection is not empty and holds only lines, polylines, circles, arcs, ellipses
// and rectangles.
bool annSelectionIsCurvesOnly(const ZvDbBlock& block);

void annRegisterClipRect();
