// ZvDbXref: an entity that places the model space of another drawing file, shared through the
// external-drawing list, at an insertion point with scales and rotation.
#pragma once

#include "engine/database/db_entity.h"

#include <string>

class ZvXrefDrw;

inline constexpr int32_t kXrefPropX = 5844;
inline constexpr int32_t kXrefPropY = 5845;
inline constexpr int32_t kXrefPropScaleX = 5846;
inline constexpr int32_t kXrefPropScaleY = 5847;
inline constexpr int32_t kXrefPropAngle = 5848;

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
    void Move(const CGePoint& vector) override;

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
    bool SetScaleXY(double sx, double sy);
    bool SetAngle(double value);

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
