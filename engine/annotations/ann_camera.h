// ZvDbCamera: an axis-parallel frame of a drawing in which the window shows the picture of the
// connected video camera. Dragging a corner keeps the frame's width-to-height ratio.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <span>

// Property identifiers (CAD_PROP_CAMERA_*).
inline constexpr int32_t kCameraPropX = 5601;
inline constexpr int32_t kCameraPropY = 5602;
inline constexpr int32_t kCameraPropW = 5603;
inline constexpr int32_t kCameraPropH = 5604;

// The rectangle: left, bottom, right, top.
inline constexpr int32_t kCameraSnapshotSize = 32;
// Grips 0 to 3 are the corners from the left-bottom one clockwise, 4 the centre.
inline constexpr int32_t kCameraGripCentre = 4;

class ZvDbCamera : public ZvDbEntity {
public:
    // 100 by 70 from the origin.
    explicit ZvDbCamera(ZvDbBlock* block, uint64_t entityId = 0);

    std::u16string_view GetTypeName() const override { return u"Camera"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList&, CYqList*, const CGeXform*) override { return 0; }
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery&) const override { return false; }
    int32_t GetSnapshotSize() const override { return kCameraSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    // A corner dragged onto or across the fixed corner changes nothing and answers false.
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint&, const CGePoint&) override {}
    bool Explode(int32_t*, ZvDbEntity**) override { return false; }
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    void Displace(const CGePoint& vector) override { Move(vector); }
    const DbPropClass* PropClass() const override;

    // Left, bottom, right, top; left <= right and bottom <= top.
    const CGeRect& Frame() const { return frame; }
    double Width() const { return frame.right - frame.left; }
    double Height() const { return frame.top - frame.bottom; }

    // Reporting setters (5601 to 5604, each that changed). The rectangle's corners are ordered;
    // all four values 0 are ignored, as is a value that is not finite.
    void SetRect(double left, double bottom, double right, double top);
    // The frame moved so that its left (bottom) edge is there; the size kept.
    void SetLeft(double x);
    void SetBottom(double y);
    // False unless above 0 and not the size it has.
    bool SetWidth(double w);
    bool SetHeight(double h);

private:
    std::array<uint8_t, kCameraSnapshotSize> Snapshot() const;
    // Reports left, bottom, width and height in that order where they differ from the snapshot.
    void NotifyChanged(std::span<const uint8_t, kCameraSnapshotSize> before);
    void OrderFrame();

    CGeRect frame{0.0, 0.0, 100.0, 70.0};
};

ZvDbCamera* annAsCamera(ZvDbEntity* entity);

// A frame with its defaults, unreported.
ZvDbCamera* annNewCamera(ZvDbBlock& block);
// A frame from its left-bottom corner and sizes, both above 0, reported as added; null otherwise.
ZvDbCamera* annAddCamview(ZvDbBlock& block, double left, double bottom, double width, double height);

void annRegisterCamera();
