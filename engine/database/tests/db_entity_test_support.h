// A small entity class of the tests (a segment between two points) and a drawing that holds the
// records entities refer to.
#pragma once

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_kinds.h"
#include "engine/geometry/ge_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

inline constexpr uint16_t kTestEntType = 101;

// Registers one class record under each of the codes for the lifetime of the scope and puts back
// the ones registered before. The record's maker makes nothing: the tests make their entities by
// hand and only the record's other entries matter.
class DbClassRecordScope {
public:
    DbClassRecordScope(std::initializer_list<uint16_t> codes, DbEntityClass cls)
    {
        cls.make = [](ZvDbBlock&) -> std::unique_ptr<ZvDbEntity> { return nullptr; };
        for (const uint16_t code : codes)
            previous.emplace_back(code, dbSetEntityClass(code, cls));
    }
    ~DbClassRecordScope()
    {
        for (auto it = previous.rbegin(); it != previous.rend(); ++it)
            dbSetEntityClass(it->first, it->second);
    }
    DbClassRecordScope(const DbClassRecordScope&) = delete;
    DbClassRecordScope& operator=(const DbClassRecordScope&) = delete;

private:
    std::vector<std::pair<uint16_t, DbEntityClass>> previous;
};

class TestEnt : public ZvDbEntity {
public:
    explicit TestEnt(ZvDbBlock* ownerBlock, uint16_t typeCode = kTestEntType) : ZvDbEntity(typeCode, ownerBlock) {}

    std::u16string_view GetTypeName() const override { return u"Test"; }
    bool Save(CYqStream& stream) const override
    {
        if (!SaveCommon(stream))
            return false;
        for (const CGePoint& p : {start, end}) {
            stream.WriteDouble(p.x);
            stream.WriteDouble(p.y);
        }
        return !stream.Error();
    }
    bool Load(CYqStream& stream) override
    {
        if (!LoadCommon(stream))
            return false;
        for (CGePoint* p : {&start, &end}) {
            p->x = stream.ReadDouble();
            p->y = stream.ReadDouble();
        }
        return !stream.Error();
    }
    ZvDbEntity* Clone(ZvDbBlock& target) const override
    {
        auto copy = std::make_unique<TestEnt>(&target, kind);
        copy->start = start;
        copy->end = end;
        return target.AddEntity(std::move(copy));
    }
    void Update() override
    {
        SetExtents({std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
                    std::max(start.y, end.y)});
    }
    void Move(const CGePoint& v) override
    {
        start = start + v;
        end = end + v;
        Update();
    }
    void Scale(const CGePoint& base, double sx, double sy) override
    {
        for (CGePoint* p : {&start, &end})
            *p = {base.x + (p->x - base.x) * sx, base.y + (p->y - base.y) * sy};
        Update();
    }
    void Rotate(const CGePoint& base, double angle) override
    {
        geRotatePoint(start, base, angle);
        geRotatePoint(end, base, angle);
        Update();
    }

    CGePoint start{0.0, 0.0};
    CGePoint end{1.0, 1.0};
};

// A drawing with model space, two layers, two linetypes and the fillings "none" and "solid".
struct EntityDrawing {
    EntityDrawing()
    {
        model = drw.Blocks().AddModelSpace();
        layer0 = drw.Layers().AddLayer(u"0");
        cut = drw.Layers().AddLayer(u"Cut");
        continuous = drw.Linetypes().AddLinetype(u"Continuous");
        dashed = drw.Linetypes().AddLinetype(u"Dashed");
        none = drw.Fillings().Add(u"none", kFillTypeNone);
        solid = drw.Fillings().Add(u"solid", kFillTypeSolid);
    }

    // An entity of model space on layer "0", Continuous, without filling; the drawing unmodified.
    TestEnt* Add(uint16_t typeCode = kTestEntType)
    {
        auto* ent = static_cast<TestEnt*>(model->AddEntity(std::make_unique<TestEnt>(model, typeCode)));
        ent->StoreLayer(layer0);
        ent->StoreLinetype(continuous);
        ent->SetFilling(none);
        ent->Update();
        drw.modified = false;
        return ent;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbLayer* layer0 = nullptr;
    ZvDbLayer* cut = nullptr;
    ZvDbLinetype* continuous = nullptr;
    ZvDbLinetype* dashed = nullptr;
    ZvDbFilling* none = nullptr;
    ZvDbFilling* solid = nullptr;
};

// Writes through a memory stream; the bytes written.
inline std::vector<uint8_t> SaveEntity(const ZvDbEntity& ent)
{
    std::vector<uint8_t> bytes(1 << 16);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    EXPECT_TRUE(ent.Save(out));
    bytes.resize(out.Close());
    return bytes;
}
