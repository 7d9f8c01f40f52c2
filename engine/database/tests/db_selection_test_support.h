// A segment entity of the selection tests that has grips: its two ends, and its midpoint as a
// rotation grip that carries the length and a tag; and a drawing that makes such segments.
#pragma once

#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/database/tests/db_entity_test_support.h"

#include <cmath>

class GripEnt : public TestEnt {
public:
    static constexpr int32_t kTag = 77;

    using TestEnt::TestEnt;

    bool GetGrip(int32_t n, ZvGrip& grip) const override
    {
        switch (n) {
        case 0: grip.Init(nullptr, n, start, kGripPoint); return true;
        case 1: grip.Init(nullptr, n, end, kGripPoint); return true;
        case 2:
            grip.Init(nullptr, n, Mid(), kGripCenRot);
            grip.angle = std::atan2(end.y - start.y, end.x - start.x);
            grip.further = std::hypot(end.x - start.x, end.y - start.y);
            grip.tag = kTag;
            return true;
        default: return false;
        }
    }
    bool PutGrip(int32_t n, const CGePoint& point, double, int32_t) override
    {
        switch (n) {
        case 0: start = point; break;
        case 1: end = point; break;
        case 2: Move(point - Mid()); return true;
        default: return false;
        }
        Update();
        return true;
    }

    CGePoint Mid() const { return {(start.x + end.x) / 2.0, (start.y + end.y) / 2.0}; }
};

// Answers every grip number: a faulty class the grip builder must not follow for ever.
class EndlessGripEnt : public TestEnt {
public:
    using TestEnt::TestEnt;

    bool GetGrip(int32_t n, ZvGrip& grip) const override
    {
        grip.Init(nullptr, n, start, kGripPoint);
        return true;
    }
};

struct SelectionDrawing : EntityDrawing {
    template <class T = GripEnt>
    T* AddSegment(const CGePoint& a, const CGePoint& b, uint16_t typeCode = kTestEntType)
    {
        auto* ent = static_cast<T*>(model->AddEntity(std::make_unique<T>(model, typeCode)));
        ent->StoreLayer(layer0);
        ent->start = a;
        ent->end = b;
        ent->Update();
        return ent;
    }

    ZvDbSelection& Sel() { return model->Selection(); }
};
