// A box entity of the reference tests that regenerates to a known outline (a square about its
// centre, through the transform chain it is given), the scope that lets the reader make it, and
// a log of the property reports of entities.
#pragma once

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_event.h"
#include "engine/database/db_factory.h"
#include "engine/database/tests/db_event_test_support.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_transform.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

class CBoxEnt final : public ZvDbEntity {
public:
    static constexpr uint16_t kType = 4243; // a code no entity class of the engine has

    explicit CBoxEnt(ZvDbBlock* home) : ZvDbEntity(kType, home) {}

    std::u16string_view GetTypeName() const override { return u"Box"; }
    bool Save(CYqStream& stream) const override
    {
        if (!SaveCommon(stream))
            return false;
        stream.WriteDouble(centre.x);
        stream.WriteDouble(centre.y);
        stream.WriteDouble(half);
        return !stream.Error();
    }
    bool Load(CYqStream& stream) override
    {
        if (!LoadCommon(stream))
            return false;
        centre.x = stream.ReadDouble();
        centre.y = stream.ReadDouble();
        half = stream.ReadDouble();
        Update();
        return !stream.Error();
    }
    ZvDbEntity* Clone(ZvDbBlock& target) const override
    {
        auto copy = std::make_unique<CBoxEnt>(&target);
        copy->centre = centre;
        copy->half = half;
        return target.AddEntity(std::move(copy));
    }
    void Update() override { SetExtents({centre.x - half, centre.y - half, centre.x + half, centre.y + half}); }
    std::array<CGePoint, 4> Corners() const
    {
        return {{{centre.x - half, centre.y - half},
                 {centre.x + half, centre.y - half},
                 {centre.x + half, centre.y + half},
                 {centre.x - half, centre.y + half}}};
    }
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const override
    {
        std::array<CGePoint, 4> corners = Corners();
        for (CGePoint& p : corners)
            geXformPoint(p, xform);
        gePlineListAddPoints(items, corners, true, itemTag);
    }
    // Inside the rectangle, or in crossing mode with an edge through it.
    bool HitRect(const CGeRect& rect, bool crossing, bool insidePolygons, double step) const override
    {
        if (ZvDbEntity::HitRect(rect, crossing, insidePolygons, step))
            return true;
        if (!crossing)
            return false;
        CYqList items;
        gePlineListAddPoints(items, Corners(), true, 0);
        return gePlineListCrossesRect(items, rect);
    }
    // Its corners as end points, the nearest within the aperture.
    bool Osnap(ZvSnapQuery& query) const override
    {
        if (!(query.modes & kOsnapEndpoint))
            return false;
        bool found = false;
        for (const CGePoint& p : Corners()) {
            const double d = std::hypot(p.x - query.point.x, p.y - query.point.y);
            if (d <= query.aperture && (!found || d < query.resultDistance)) {
                query.resultMode = kOsnapEndpoint;
                query.resultPoint = p;
                query.resultDistance = d;
                found = true;
            }
        }
        return found;
    }
    int32_t GetPath(CYqList& items, CYqList*, const CGeXform* xform) override
    {
        Regen(items, xform, {});
        return 1;
    }
    void Move(const CGePoint& v) override
    {
        centre = centre + v;
        Update();
    }

    CGePoint centre;
    double half = 1.0;
    // The tag of the regenerated outline (a filled outline carries the mark).
    int32_t itemTag = 0;
};

inline CBoxEnt* AddBox(ZvDbBlock& block, double x, double y, double half = 1.0)
{
    auto* e = static_cast<CBoxEnt*>(block.AddEntity(std::make_unique<CBoxEnt>(&block)));
    if (e) {
        e->centre = {x, y};
        e->half = half;
        e->Update();
    }
    return e;
}

class BoxEntClassScope {
public:
    BoxEntClassScope()
        : previous(dbSetEntityClass(CBoxEnt::kType, {.make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> {
              return std::make_unique<CBoxEnt>(&b);
          }}))
    {
    }
    ~BoxEntClassScope() { dbSetEntityClass(CBoxEnt::kType, previous); }
    BoxEntClassScope(const BoxEntClassScope&) = delete;
    BoxEntClassScope& operator=(const BoxEntClassScope&) = delete;

private:
    DbEntityClass previous;
};

// Records the ids of the property reports of every entity while it lives.
class PropReports {
public:
    PropReports()
    {
        ResetEvents();
        dbGetEventRecord(kEventEntProp)->SetProc(LoggingProc, 0, 0);
    }
    ~PropReports() { ResetEvents(); }
    PropReports(const PropReports&) = delete;
    PropReports& operator=(const PropReports&) = delete;

    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const SeenEvent& e : eventLog().seen)
            ids.push_back(e.payload.ints[0]);
        return ids;
    }
    void Clear() { eventLog().seen.clear(); }
};
