// The fixture of the block interface's tests: a drawing made through the interface, its model
// space, the add-entity events counted and the host's undo group at hand.
#pragma once

#include "engine/api/api_block.h"
#include "engine/api/api_engine.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_layer.h"
#include "engine/database/tests/db_event_test_support.h"
#include "engine/annotations/ann_register.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// The points of the export list's current polyline (zvExpGetVertex up to its end).
inline std::vector<std::array<double, 2>> ExportedPoints()
{
    std::vector<std::array<double, 2>> out;
    for (double x = 0, y = 0; zvExpGetVertex(&x, &y);)
        out.push_back({x, y});
    return out;
}

class ApiBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        annRegisterClasses();
        ResetEvents();
        apiEngine().globals.walkAllEntities = false;
        zvPlineAddVer(0, 1, 0.0, 0.0);
        hDrw = zvCreateDrawing();
        ASSERT_NE(hDrw, 0u);
        hModel = Model().Handle();
        hLayer = zvDrwAddLayer(hDrw, Z(u"Cut"), Z(u"red"), 0, 25);
        ASSERT_NE(hLayer, 0u);
        dbGetEventRecord(kEventAddEntity)->SetProc(LoggingProc, 0, 0);
    }
    void TearDown() override
    {
        zvDeleteDrawing(hDrw);
        apiEngine().globals.walkAllEntities = false;
        zvPlineAddVer(0, 1, 0.0, 0.0);
        ResetEvents();
    }

    static const ZVCHAR* Z(const char16_t* text) { return reinterpret_cast<const ZVCHAR*>(text); }
    ZvDbDrawing& Drawing() { return *apiFindDrawing(hDrw); }
    ZvDbBlock& Model() { return *Drawing().Blocks().FirstBlock(); }
    template <class T = ZvDbEntity> T* Ent(ZVHANDLE h) { return dynamic_cast<T*>(apiFindEntity(h)); }
    static size_t Added() { return eventLog().seen.size(); }
    int32_t UndoRecords() { return static_cast<int32_t>(Drawing().UndoManager().Records().Count()); }
    bool OnLayer(ZVHANDLE hEnt, ZVHANDLE layer)
    {
        return Ent(hEnt)->SetLayer(static_cast<ZvDbLayer*>(apiFindRecord(layer, CAD_OBJ_LAYER)));
    }
    // The host's bracket of one undo step.
    template <class Body> void Step(Body&& body)
    {
        ASSERT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_BEGIN), 1);
        body();
        ASSERT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_END), 1);
    }

    ZVHANDLE hDrw = 0;
    ZVHANDLE hModel = 0;
    ZVHANDLE hLayer = 0;
};
