// ZvDbXref: an entity that places the model space of another drawing file, shared through the
// external-drawing list, at an insertion point with scales and rotation.
#pragma once

#include "engine/database/db_entity.h"

#include <string>

class ZvXrefDrw;

inline constexpr int32_t kXrefPropFileName = 5841;
inline constexpr int32_t kXrefPropFName = 5842;
inline constexpr int32_t kXrefPropPath = 5843;
inline constexpr int32_t kXrefPropX = 5844;
inline constexpr int32_t kXrefPropY = 5845;
inline constexpr int32_t kXrefPropScaleX = 5846;
inline constexpr int32_t kXrefPropScaleY = 5847;
inline constexpr int32_t kXrefPropAngle = 5848;
inline constexpr int32_t kXrefSnapshotSize = 40;
inline constexpr int32_t kXrefGripCount = 10;

class ZvDbXref : public ZvDbEntity {
public:
    explicit ZvDbXref(ZvDbBlock* ownerBlock);
    // Gives back its use of the record when the record is still in the list.
    ~ZvDbXref() override;

    std::u16string_view GetTypeName() const override { return u"External Reference"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& target) const override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insidePolygons, double step) const override;
    int32_t GetSnapshotSize() const override { return kXrefSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    const DbPropClass* PropClass() const override;

    // Binds the entity to the record of the file (made unloaded when new) and counts one use;
    // the file is not read.
    bool Bind(std::u16string_view file);
    // Takes the entity off its record, counting the use back.
    void Detach();

    ZvXrefDrw* Record() const { return record; }
    const std::u16string& FileName() const { return fileName; }
    const CGePoint& Position() const { return position; }
    double ScaleX() const { return scaleX; }
    double ScaleY() const { return scaleY; }
    double Angle() const { return angle; }
    // The loaded drawing of the record, or null (unloaded, or the record left the list).
    ZvDbDrawing* ExternalDrawing() const;
    // Nothing happens, false, when the point equals the current one exactly.
    bool SetPosition(const CGePoint& point);
    bool SetX(double x);
    bool SetY(double y);
    bool SetScaleXY(double sx, double sy);
    bool SetScaleX(double s) { return SetScaleXY(s, scaleY); }
    bool SetScaleY(double s) { return SetScaleXY(scaleX, s); }
    bool SetAngle(double value);
    // Reports each of insertion x and y, the scales and the angle that differs from the snapshot.
    void NotifyChanged(std::span<const uint8_t> snapshot);

private:
    ZvXrefDrw* record = nullptr;
    std::u16string fileName;
    CGePoint position;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
};

struct DbEntityClass;
DbEntityClass dbXrefClass();
