// A small entity class of the block tests (a marked point) and the scope that lets the file
// reader make it.
#pragma once

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"

#include <cmath>
#include <memory>

class CTestEnt final : public ZvDbEntity {
public:
    static constexpr uint16_t kType = 4242; // a code no entity class of the engine has

    explicit CTestEnt(ZvDbBlock* home) : ZvDbEntity(kType, home) {}

    std::u16string_view GetTypeName() const override { return u"Test"; }
    bool Save(CYqStream& stream) const override
    {
        if (!SaveCommon(stream))
            return false;
        stream.WriteDouble(at.x);
        stream.WriteDouble(at.y);
        return !stream.Error();
    }
    bool Load(CYqStream& stream) override
    {
        if (!LoadCommon(stream))
            return false;
        at.x = stream.ReadDouble();
        at.y = stream.ReadDouble();
        Update();
        return !stream.Error();
    }
    ZvDbEntity* Clone(ZvDbBlock& target) const override
    {
        auto copy = std::make_unique<CTestEnt>(&target);
        copy->at = at;
        return target.AddEntity(std::move(copy));
    }
    void Update() override { SetExtents({at.x - 1, at.y - 1, at.x + 1, at.y + 1}); }
    void Move(const CGePoint& v) override
    {
        at = at + v;
        Update();
    }
    void Scale(const CGePoint& base, double sx, double sy) override
    {
        at = {base.x + (at.x - base.x) * sx, base.y + (at.y - base.y) * sy};
        Update();
    }
    void Rotate(const CGePoint& base, double angle) override
    {
        const CGePoint d = at - base;
        at = {base.x + d.x * std::cos(angle) - d.y * std::sin(angle), base.y + d.x * std::sin(angle) + d.y * std::cos(angle)};
        Update();
    }

    CGePoint at;
};

// Appends a test entity at (x, y) to the block.
inline CTestEnt* AddTestEnt(ZvDbBlock& block, double x, double y)
{
    auto* e = static_cast<CTestEnt*>(block.AddEntity(std::make_unique<CTestEnt>(&block)));
    if (e) {
        e->at = {x, y};
        e->Update();
    }
    return e;
}

// Registers the test class with the reader for the lifetime of the scope.
class TestEntClassScope {
public:
    TestEntClassScope()
        : previous(dbSetEntityClass(CTestEnt::kType, {.make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> {
              return std::make_unique<CTestEnt>(&b);
          }}))
    {
    }
    ~TestEntClassScope() { dbSetEntityClass(CTestEnt::kType, previous); }
    TestEntClassScope(const TestEntClassScope&) = delete;
    TestEntClassScope& operator=(const TestEntClassScope&) = delete;

private:
    DbEntityClass previous;
};
