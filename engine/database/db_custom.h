// ZvDbCustom: an entity whose type code no class of the engine claims, kept byte for byte through
// a load and save of the drawing file under the code it was read with.
#pragma once

#include "engine/database/db_entity.h"

#include <cstdint>
#include <vector>

inline constexpr uint16_t kDbEntCustom = 1000;

class ZvDbCustom : public ZvDbEntity {
public:
    ZvDbCustom(ZvDbBlock* ownerBlock, uint16_t typeCode = kDbEntCustom) : ZvDbEntity(typeCode, ownerBlock) {}

    std::u16string_view GetTypeName() const override { return u"Custom"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    // Nothing is copied: the engine does not know what the data means.
    ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
    void Update() override {}
    bool HitRect(const CGeRect&, bool, bool, double) const override { return false; }
    bool Explode(int32_t*, ZvDbEntity**) override { return false; }
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    void Move(const CGePoint&) override {}
    void Scale(const CGePoint&, double, double) override {}
    void Rotate(const CGePoint&, double) override {}
    void Mirror(const CGePoint&, const CGePoint&) override {}
    void Displace(const CGePoint&) override {}

    const std::vector<uint8_t>& Data() const { return data; }

private:
    std::vector<uint8_t> data;
};

// While it lives, the custom entity is the factory's answer to a code no class claims, unless
// the host set a maker of its own.
class DbCustomEntitiesScope {
public:
    DbCustomEntitiesScope();
    ~DbCustomEntitiesScope();
    DbCustomEntitiesScope(const DbCustomEntitiesScope&) = delete;
    DbCustomEntitiesScope& operator=(const DbCustomEntitiesScope&) = delete;

private:
    bool set = false;
};
