// An event procedure of the tests that keeps a copy of every record it was called with, and a
// fixture that leaves no procedure registered and events switched on.
#pragma once

#include "db_entity_test_support.h"

#include "engine/database/db_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct SeenEvent {
    int32_t kind = 0;
    int32_t appParam1 = 0;
    ZvEventPayload payload;
};

struct EventLog {
    std::vector<SeenEvent> seen;
    // Run inside the procedure after the copy is taken, with the record.
    std::function<void(ZvEventRec&)> during;
};

inline EventLog& eventLog()
{
    static EventLog log;
    return log;
}

inline void LoggingProc(ApiHandle handle)
{
    ZvEventRec* rec = dbEventRecordFromHandle(handle);
    ASSERT_NE(rec, nullptr);
    eventLog().seen.push_back({rec->Kind(), rec->AppParam1(), rec->payload});
    if (eventLog().during)
        eventLog().during(*rec);
}

inline void ResetEvents()
{
    for (auto& rec : dbEventState().records) {
        rec->SetProc(nullptr, 0, 0);
        rec->payload = {};
    }
    dbEventState().enabled = true;
    dbEventState().returnCode = 0;
    dbEventState().focusWindow = 0;
    eventLog().seen.clear();
    eventLog().during = nullptr;
}

class EventFixture : public ::testing::Test, public EntityDrawing {
protected:
    EventFixture() { ResetEvents(); }
    ~EventFixture() override { ResetEvents(); }

    static void Listen(int32_t eventId, int32_t param1 = 0)
    {
        ASSERT_NE(dbGetEventRecord(eventId), nullptr);
        dbGetEventRecord(eventId)->SetProc(LoggingProc, param1, 0);
    }
    static const std::vector<SeenEvent>& Seen() { return eventLog().seen; }
};
