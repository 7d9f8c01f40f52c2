// The export frame, the property dispatch, the event exports, the extended-data cursor and the
// drawing exports, through the exported functions themselves.
#include "engine/api/api_frame.h"
#include "engine/api/api_text.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_event.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/tests/db_entity_test_support.h"
#include "engine/runtime/api_state.h"
#include "engine/api/tests/api_text_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Drives the exported functions through handles, as a host program would, and compares what they
// return with the engine's own objects. The fixture makes a drawing with one test entity and takes
// the handles of its layer and model block. A property call picks its target by handle and id,
// while values, result text, the error code and the extended-data cursor pass through the shared
// apiState(). That state outlives a test, so tests set the parts they depend on and the fixture
// resets others. Event procedures run inside the put that raises the event, so their effects can
// be checked on the next line.
std::u16string Str(const ZVCHAR* s)
{
    return std::u16string(apiText(s));
}

ZvDbDrawing* DrawingOf(ZVHANDLE h)
{
    return apiFindDrawing(h);
}

// A seed of the extended-data cursor's fuzz target, when a folder is named for them: the number
// of steps, the starting cursor, one byte per step (the value's type in the two low bits, bit 2
// for a write, the written text's length above) and the buffer.
void WriteXDataSeed(const char* name, const std::vector<uint8_t>& steps, const std::vector<uint8_t>& buffer)
{
    // Without the variable nothing is written, so an ordinary run leaves no seed files behind.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / "xdata";
    std::filesystem::create_directories(folder);
    // The step count is stored in one byte, which limits a seed to 255 steps. The second byte
    // starts the cursor at 0. Eight steps with a 64-byte buffer make a file of 2 + 8 + 64 = 74
    // bytes.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(steps.size()), 0};
    bytes.insert(bytes.end(), steps.begin(), steps.end());
    bytes.insert(bytes.end(), buffer.begin(), buffer.end());
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
}

class ApiProps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error code and its text belong to the process, not to the drawing, so a value left
        // by an earlier test would otherwise show up here.
        apiState().errorCode = 0;
        apiState().customErrorText.clear();
        dbEventsEnable(true);
        hDrw = zvCreateDrawing();
        ASSERT_NE(hDrw, 0u);
        hLayer = zvPropGetHandle(hDrw, kDrwPropLayer);
        hModel = zvPropGetHandle(hDrw, kDrwPropBlockModel);
        ASSERT_NE(hLayer, 0u);
        ASSERT_NE(hModel, 0u);
        auto* model = static_cast<ZvDbBlock*>(apiFindRecord(hModel, kDbKindBlock));
        ASSERT_NE(model, nullptr);
        // The block takes ownership of the entity. The raw pointer kept here is valid only while
        // the drawing exists.
        entity = model->AddEntity(std::make_unique<TestEnt>(model));
        ASSERT_NE(entity, nullptr);
        hEnt = entity->Handle();
    }
    void TearDown() override
    {
        // Procedures are registered per event kind rather than per drawing, so one left in place
        // would be called by later tests. A test that registers another kind has to add it here or
        // clear it itself.
        for (int32_t kind : {CAD_EVENT_LAYERS, CAD_EVENT_DRWPROP, CAD_EVENT_ENTPROP})
            zvEventSetProc(kind, nullptr, 0, 0);
        dbEventsEnable(true);
        // A test that deletes the drawing itself sets hDrw to 0 to skip this.
        if (hDrw)
            zvDeleteDrawing(hDrw);
        // The buffer is a local vector of the test, so the pointer must not outlive it.
        apiState().xdataBuffer = nullptr;
        apiState().xdataSize = 0;
        apiState().xdataCursor = 0;
    }

    ZVHANDLE hDrw = 0;
    ZVHANDLE hLayer = 0;
    ZVHANDLE hModel = 0;
    ZVHANDLE hEnt = 0;
    ZvDbEntity* entity = nullptr;
};

// The reporting checks: code 1 and its text on every failing handle, 0 on a passing one.
TEST_F(ApiProps, ReportingChecksRefuseZeroDeletedForgedAndWrongKindHandles)
{
    const ZVHANDLE other = zvCreateDrawing();
    const ZVHANDLE deleted = zvCreateDrawing();
    ASSERT_EQ(zvDeleteDrawing(deleted), 1);
    // The mask flips bits in the upper half only, so the low 16 bits still match those of a live
    // handle. The check must therefore compare more than the low part.
    const ZVHANDLE forged = hDrw ^ 0x5A5A0000u;
    struct Case {
        const char* name;
        bool (*check)(ZVHANDLE);
        ZVHANDLE handle;
        bool passes;
    };
    // These lambdas capture nothing, which lets them convert to the plain function pointer in
    // Case.
    const auto drawing = [](ZVHANDLE h) { return apiCheckDrawing(h) != nullptr; };
    const auto anyRecord = [](ZVHANDLE h) { return apiCheckRecord(h) != nullptr; };
    const auto block = [](ZVHANDLE h) { return apiCheckRecord(h, kDbKindBlock) != nullptr; };
    const auto anyEntity = [](ZVHANDLE h) { return apiCheckEntity(h) != nullptr; };
    const auto testEnt = [](ZVHANDLE h) { return apiCheckEntity(h, kTestEntType) != nullptr; };
    // The entity exists but its type is not 102, so the lookup has to compare the type as well as
    // the handle.
    const auto otherEnt = [](ZVHANDLE h) { return apiCheckEntity(h, 102) != nullptr; };
    const Case cases[] = {
        {"drawing", drawing, hDrw, true},
        {"another drawing", drawing, other, true},
        {"drawing 0", drawing, 0, false},
        {"deleted drawing", drawing, deleted, false},
        {"forged drawing", drawing, forged, false},
        {"layer as drawing", drawing, hLayer, false},
        {"layer as record", anyRecord, hLayer, true},
        {"block as block", block, hModel, true},
        {"layer as block", block, hLayer, false},
        {"drawing as record", anyRecord, hDrw, false},
        {"record 0", anyRecord, 0, false},
        {"entity", anyEntity, hEnt, true},
        {"entity of its class", testEnt, hEnt, true},
        {"entity of another class", otherEnt, hEnt, false},
        {"layer as entity", anyEntity, hLayer, false},
        {"forged entity", anyEntity, hEnt + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 7 shows that a passing check actively sets the code to 0 and does not
        // merely leave it alone.
        apiState().errorCode = 7;
        EXPECT_EQ(c.check(c.handle), c.passes);
        EXPECT_EQ(zvGetErrorCode(), c.passes ? 0 : CAD_ERR_OBJTYPE);
        EXPECT_EQ(Str(zvGetErrorStr()), c.passes ? u"" : u"Wrong type of object");
    }
    // The quiet lookups leave the code standing.
    apiState().errorCode = 7;
    EXPECT_EQ(apiFindEntity(hEnt, 102), nullptr);
    EXPECT_EQ(apiFindDrawing(deleted), nullptr);
    EXPECT_EQ(zvGetErrorCode(), 7);
    EXPECT_EQ(zvDeleteDrawing(other), 1);
}

TEST_F(ApiProps, DeletedDrawingsHandlesAndTheirRecordsAreRefusedAndCodeOneStored)
{
    const ZVHANDLE h = zvCreateDrawing();
    // Taken while the drawing lives, to show below that the handle stops resolving once its owner
    // is gone.
    const ZVHANDLE layer = zvPropGetHandle(h, kDrwPropLayer);
    ASSERT_NE(layer, 0u);
    ASSERT_EQ(zvDeleteDrawing(h), 1);
    EXPECT_EQ(zvDeleteDrawing(h), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    // The stale layer handle reads as 0 and refuses the write, so a host that kept it cannot reach
    // the deleted record.
    EXPECT_EQ(zvPropGetInt(layer, kLayerPropColor), 0);
    EXPECT_EQ(zvPropPutInt(layer, kLayerPropColor, 3), 0);
    EXPECT_EQ(zvPropGetStr2(h, kDrwPropFileName), 0);
}

TEST_F(ApiProps, PutsLoadTheirRegisterBeforeDispatchAndReadsClearThemFirst)
{
    // A reference to the shared registers, so each put can be inspected right after the call.
    ApiValueRegisters& r = apiState().apiValueRegisters;
    // Handle 0 has no object and the put fails, yet the value has already been loaded. The 5 is
    // reduced to true, and the integer register gets 1 rather than 5.
    EXPECT_EQ(zvPropPutBool(0, 1, 5), 0);
    EXPECT_TRUE(r.boolean);
    EXPECT_EQ(r.integer, 1);
    zvPropPutInt(0, 1, -17);
    EXPECT_EQ(r.integer, -17);
    zvPropPutHandle(0, 1, 0x1234);
    EXPECT_EQ(r.handle, 0x1234u);
    zvPropPutFloat(0, 1, 2.5);
    EXPECT_EQ(r.real, 2.5);
    zvPropPutInt64(0, 1, INT64_C(0x123456789ABC));
    EXPECT_EQ(r.integer64, INT64_C(0x123456789ABC));

    // A failed read of each type gives the empty value, whatever the registers held.
    EXPECT_EQ(zvPropGetBool(hDrw, 3300), 0);
    // The registers are filled again before each read, because the previous read may have cleared
    // them and a leftover value would then go unnoticed.
    r = {true, 9, 9, 9.0, 9};
    EXPECT_EQ(zvPropGetInt(hDrw, 3300), 0);
    r = {true, 9, 9, 9.0, 9};
    EXPECT_EQ(zvPropGetHandle(hDrw, 3300), 0u);
    r = {true, 9, 9, 9.0, 9};
    EXPECT_EQ(zvPropGetFloat(hDrw, 3300), 0.0);
    r = {true, 9, 9, 9.0, 9};
    EXPECT_EQ(zvPropGetInt64(hDrw, 3300), 0);
    apiSetResultText(u"left over");
    EXPECT_EQ(Str(zvPropGetStr(hDrw, 3300)), u"");
    apiSetResultText(u"left over");
    EXPECT_EQ(zvPropGetStr2(hDrw, 3300), 0);
    // The failed read also emptied the shared text buffer, so its first unit is the terminator.
    EXPECT_EQ(zvPropGetChar(0), 0);
}

TEST_F(ApiProps, ScratchTextAndUnitsOfTheBufferWithTheirLimits)
{
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_STR, Z(u"abc")), 1);
    // The return value is the length without the terminator. The text stays in the result buffer,
    // where zvPropGetChar reads single units counted from 0, so index 1 is 'b'.
    EXPECT_EQ(zvPropGetStr2(0, CAD_PROP_G_STR), 3);
    EXPECT_EQ(zvPropGetChar(1), u'b');
    EXPECT_EQ(Str(zvPropGetStr(0, CAD_PROP_G_STR)), u"abc");
    // The buffer holds 8192 units, so -1 and 8192 are the nearest indices outside it.
    for (int32_t i : {-1, 8192, INT32_MIN, INT32_MAX})
        EXPECT_EQ(zvPropGetChar(i), 0) << i;

    // A null text is accepted and stored as an empty one.
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_STR, nullptr), 1);
    EXPECT_EQ(zvPropGetStr2(0, CAD_PROP_G_STR), 0);

    // An over-long text reaches the handler cut to what the buffer holds.
    const std::u16string longText(9000, u'x');
    EXPECT_EQ(zvPropPutStr(hDrw, kDrwPropDescription, Z(longText.c_str())), 1);
    // Of the 9000 units 8191 are kept, at indices 0 to 8190, and the last place goes to the
    // terminator.
    EXPECT_EQ(zvPropGetStr2(hDrw, kDrwPropDescription), 8191);
    EXPECT_EQ(zvPropGetChar(8190), u'x');
    EXPECT_EQ(zvPropGetChar(8191), 0);
}

TEST_F(ApiProps, RangesRouteToTheirObjectsAndRefuseOthers)
{
    // Each id is read with every handle; only its own kind answers.
    struct Case {
        int32_t id;
        // The handles for which the id gives a value. 0 means that no handle does.
        ZVHANDLE answers;
        ZVHANDLE alsoAnswers = 0;
    };
    // Registering a null procedure still returns the handle of the kind's event record, which is
    // needed here as an object of its own.
    ZVHANDLE hEvent = zvEventSetProc(CAD_EVENT_LAYERS, nullptr, 0, 0);
    ASSERT_NE(hEvent, 0u);
    const Case cases[] = {
        {3000, 0},         {kDrwPropUid, hDrw}, {3299, 0}, {3300, 0},  {3999, 0},
        {kRecPropName, hLayer, hModel}, {4999, 0},      {5000, 0}, {kEntPropId, hEnt}, {9998, 0},
        {9999, 0},         {12000, 0},          {CAD_PROP_EVENT_TYPE, hEvent}, {12999, 0}, {13000, 0},
    };
    const ZVHANDLE handles[] = {hDrw, hLayer, hModel, hEnt, hEvent, 0, 0xFFFFFFFFu};
    for (const Case& c : cases) {
        for (ZVHANDLE h : handles) {
            SCOPED_TRACE(testing::Message() << "id " << c.id << " handle " << h);
            // Handle 0 is excluded first, since it would otherwise match the rows whose answers
            // field is 0.
            const bool expected = h != 0 && (h == c.answers || h == c.alsoAnswers);
            // An id counts as answered when its text, integer or 64-bit read is not empty. A row
            // added here therefore needs a property whose value is not zero.
            EXPECT_EQ(zvPropGetStr2(h, c.id) > 0 || zvPropGetInt(h, c.id) != 0 || zvPropGetInt64(h, c.id) != 0,
                      expected);
        }
    }
    // Read and write through the dispatch: drawing, layer, block, entity.
    EXPECT_EQ(zvPropPutStr(hDrw, kDrwPropDescription, Z(u"note")), 1);
    EXPECT_EQ(Str(zvPropGetStr(hDrw, kDrwPropDescription)), u"note");
    EXPECT_EQ(zvPropPutInt(hLayer, kLayerPropColorIndex, 3), 1);
    EXPECT_EQ(zvPropGetInt(hLayer, kLayerPropColorIndex), 3);
    EXPECT_EQ(Str(zvPropGetStr(hLayer, kRecPropName)), u"0");
    EXPECT_GT(zvPropGetStr2(hModel, kRecPropName), 0);
    EXPECT_EQ(zvPropPutHandle(hEnt, kEntPropLayer, hLayer), 1);
    EXPECT_EQ(zvPropGetHandle(hEnt, kEntPropLayer), hLayer);
    // An address-valued property never leaves as a cut handle.
    EXPECT_EQ(zvPropGetHandle(hDrw, kDrwPropXData), 0u);
    // 64-bit identifiers reach the host whole.
    EXPECT_EQ(static_cast<uint64_t>(zvPropGetInt64(hEnt, kEntPropId)), entity->id);

    // A record of another drawing is refused as a put value.
    const ZVHANDLE other = zvCreateDrawing();
    const ZVHANDLE otherLayer = zvPropGetHandle(other, kDrwPropLayer);
    // The layer handle is valid in itself, but its record belongs to another drawing. Both puts
    // are refused and the earlier layer stays in place.
    EXPECT_EQ(zvPropPutHandle(hEnt, kEntPropLayer, otherLayer), 0);
    EXPECT_EQ(zvPropPutHandle(hDrw, kDrwPropLayer, otherLayer), 0);
    EXPECT_EQ(zvPropGetHandle(hEnt, kEntPropLayer), hLayer);
    EXPECT_EQ(zvPropGetHandle(hDrw, kDrwPropLayer), hLayer);
    zvDeleteDrawing(other);
}

TEST_F(ApiProps, PropertyExportsNeverTouchTheErrorCode)
{
    // A failing read, a failing write and a successful read follow, and none may change the 5. A
    // host cannot learn from the error code whether a property call worked.
    apiState().errorCode = 5;
    zvPropGetInt(0xDEAD, kDrwPropUid);
    zvPropPutInt(0, kDrwPropLwMode, 1);
    zvPropGetInt(hDrw, kDrwPropLwMode);
    EXPECT_EQ(zvGetErrorCode(), 5);
}

// Events --------------------------------------------------------------------------------------

struct Seen {
    int32_t kind = 0;
    ZVHANDLE drawing = 0;
    int32_t propId = 0;
    int32_t calls = 0;
    std::u16string str2;
};
// Global because a procedure receives only the event's handle and has no other way to hand results
// to the test. Each test resets it before registering.
Seen seen;

void ZVCALL Record(ZVHANDLE hEvent)
{
    // The event's values are read through its handle during the call and copied out, so the test
    // need not read the record later.
    seen.kind = zvPropGetInt(hEvent, CAD_PROP_EVENT_TYPE);
    seen.drawing = zvPropGetHandle(hEvent, CAD_PROP_EVENT_DRW);
    seen.propId = zvPropGetInt(hEvent, CAD_PROP_EVENT_INT1);
    ++seen.calls;
}

void ZVCALL Other(ZVHANDLE)
{
    // Adding 100 rather than 1 lets the total show which procedure ran: one call of each gives
    // 101.
    seen.calls += 100;
}

TEST_F(ApiProps, ProceduresAreSetReplacedAndClearedAndUnknownKindsRefused)
{
    seen = {};
    const ZVHANDLE rec = zvEventSetProc(CAD_EVENT_LAYERS, Record, 11, 0xABCD);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(zvPropGetInt(rec, CAD_PROP_EVENT_APPPRM1), 11);
    EXPECT_EQ(zvPropGetHandle(rec, CAD_PROP_EVENT_APPPRM2), 0xABCDu);
    // The put raises the event before it returns, so the record is already filled on the next
    // line.
    EXPECT_EQ(zvPropPutBool(hLayer, kLayerPropVisible, 0), 1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.kind, CAD_EVENT_LAYERS);
    EXPECT_EQ(seen.drawing, hDrw);
    EXPECT_EQ(seen.propId, kLayerPropVisible);

    // Replacing the procedure returns the same handle, as the record belongs to the kind and not
    // to the procedure.
    EXPECT_EQ(zvEventSetProc(CAD_EVENT_LAYERS, Other, 0, 0), rec);
    zvPropPutBool(hLayer, kLayerPropVisible, 1);
    EXPECT_EQ(seen.calls, 101);
    EXPECT_EQ(zvEventSetProc(CAD_EVENT_LAYERS, nullptr, 0, 0), rec);
    zvPropPutBool(hLayer, kLayerPropVisible, 0);
    // The property did change, but with no procedure set the count stays at 101.
    EXPECT_EQ(seen.calls, 101);

    for (int32_t kind : {0, 100, 104, 304, -1})
        EXPECT_EQ(zvEventSetProc(kind, Record, 0, 0), 0u) << kind;
}

TEST_F(ApiProps, TheSwitchGivesItsPreviousStateAndStopsDelivery)
{
    seen = {};
    zvEventSetProc(CAD_EVENT_DRWPROP, Record, 0, 0);
    zvEventSetProc(CAD_EVENT_ENTPROP, Record, 0, 0);
    // The return value is the state before the call: 1 the first time, because the fixture
    // switched events on, then 0.
    EXPECT_EQ(zvEventsEnable(0), 1);
    EXPECT_EQ(zvEventsEnable(0), 0);
    // With events off the put still succeeds and only the delivery is dropped.
    EXPECT_EQ(zvPropPutInt(hDrw, kDrwPropLwMode, 2), 1);
    EXPECT_EQ(seen.calls, 0);
    // Any nonzero value here switches events on. The next call reports the earlier state as 1, not
    // as the 7 that was passed.
    EXPECT_EQ(zvEventsEnable(7), 0);
    EXPECT_EQ(zvEventsEnable(1), 1);

    EXPECT_EQ(zvPropPutInt(hDrw, kDrwPropLwMode, 1), 1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.kind, CAD_EVENT_DRWPROP);
    EXPECT_EQ(seen.drawing, hDrw);
    EXPECT_EQ(seen.propId, kDrwPropLwMode);

    EXPECT_EQ(zvPropPutInt(hEnt, kEntPropColorIndex, 2), 1);
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.kind, CAD_EVENT_ENTPROP);
    // An entity event names the drawing that owns the entity, although the put was made on the
    // entity's handle.
    EXPECT_EQ(seen.drawing, hDrw);

    EXPECT_EQ(zvEventReturnCode(42), 42);
    EXPECT_EQ(dbEventState().returnCode, 42);
}

TEST_F(ApiProps, RecordFieldsReadByTypeAndOnlyIntegersAndRealsWritten)
{
    // The record is taken directly and filled by hand, so its fields can be checked without
    // raising an event.
    ZvEventRec* rec = dbGetEventRecord(CAD_EVENT_GRIPDRAG);
    ASSERT_NE(rec, nullptr);
    const ZVHANDLE h = rec->Handle();
    rec->SetProc(nullptr, 0, 0);
    // A reference, so the puts further down can be checked in the payload itself.
    ZvEventPayload& p = rec->payload;
    p.window = 21;
    p.drawing = hDrw;
    p.block = hModel;
    p.entity = hEnt;
    p.command = 25;
    p.deviceContext = 26;
    p.mode = 27;
    // Every slot gets a different number, so an id mapped to the wrong slot would read a wrong
    // value: INT1 gives 100 and INT6 gives 105.
    for (size_t i = 0; i < kEventValues; ++i) {
        p.ints[i] = static_cast<int32_t>(100 + i);
        p.reals[i] = 0.5 + static_cast<double>(i);
    }
    rec->SetString1(u"old");
    rec->SetString2(u"new");
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_EVENT_TYPE), CAD_EVENT_GRIPDRAG);
    EXPECT_EQ(zvPropGetHandle(h, CAD_PROP_EVENT_WND), 21u);
    EXPECT_EQ(zvPropGetHandle(h, CAD_PROP_EVENT_DRW), hDrw);
    EXPECT_EQ(zvPropGetHandle(h, CAD_PROP_EVENT_BLOCK), hModel);
    EXPECT_EQ(zvPropGetHandle(h, CAD_PROP_EVENT_ENTITY), hEnt);
    EXPECT_EQ(zvPropGetHandle(h, CAD_PROP_EVENT_HCMD), 25u);
    EXPECT_EQ(zvPropGetHandle(h, CAD_PROP_EVENT_HDC), 26u);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_EVENT_MODE), 27);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(zvPropGetInt(h, CAD_PROP_EVENT_INT1 + i), 100 + i);
        EXPECT_EQ(zvPropGetFloat(h, CAD_PROP_EVENT_FLOAT1 + i), 0.5 + i);
    }
    EXPECT_EQ(Str(zvPropGetStr(h, CAD_PROP_EVENT_STR1)), u"old");
    EXPECT_EQ(Str(zvPropGetStr(h, CAD_PROP_EVENT_STR2)), u"new");
    // These ids lie among the event ids but hold no field, so they read as 0 instead of a
    // neighbouring value.
    EXPECT_EQ(zvPropGetInt(h, 12011), 0);
    EXPECT_EQ(zvPropGetInt(h, 12027), 0);
    EXPECT_EQ(zvPropGetInt(h, 12037), 0);

    EXPECT_EQ(zvPropPutInt(h, CAD_PROP_EVENT_INT6, -3), 1);
    EXPECT_EQ(p.ints[5], -3);
    EXPECT_EQ(zvPropPutFloat(h, CAD_PROP_EVENT_FLOAT1, 7.25), 1);
    EXPECT_EQ(p.reals[0], 7.25);
    const int32_t refused[] = {CAD_PROP_EVENT_TYPE, CAD_PROP_EVENT_APPPRM1, CAD_PROP_EVENT_DRW, CAD_PROP_EVENT_MODE,
                               CAD_PROP_EVENT_STR1, 12027, 12037};
    // Fields outside the integer and real slots cannot be changed by a host. Even STR1 refuses a
    // text.
    for (int32_t id : refused) {
        EXPECT_EQ(zvPropPutInt(h, id, 1), 0) << id;
        EXPECT_EQ(zvPropPutStr(h, id, Z(u"x")), 0) << id;
    }
    // The type of the put must match the slot: no conversion is made between integer and real.
    EXPECT_EQ(zvPropPutFloat(h, CAD_PROP_EVENT_INT1, 1.0), 0);
    EXPECT_EQ(zvPropPutInt(h, CAD_PROP_EVENT_FLOAT1, 1), 0);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_EVENT_TYPE), CAD_EVENT_GRIPDRAG);
    // A handle of another kind is no record.
    EXPECT_EQ(zvPropGetInt(hDrw, CAD_PROP_EVENT_TYPE), 0);
    // The record is shared by all events of its kind, so the test values must not stay in it.
    rec->Clear();
}

// -1 means the procedure never ran, which keeps that case apart from a refused deletion, which
// gives 0.
int32_t deleteResult = -1;

void ZVCALL DeleteOwnDrawing(ZVHANDLE hEvent)
{
    deleteResult = zvDeleteDrawing(zvPropGetHandle(hEvent, CAD_PROP_EVENT_DRW));
}

TEST_F(ApiProps, AProcedureCannotDeleteTheDrawingThatRaisedItsEvent)
{
    deleteResult = -1;
    zvEventSetProc(CAD_EVENT_LAYERS, DeleteOwnDrawing, 0, 0);
    // The put succeeds although its procedure tried to delete the drawing during the call, and the
    // new value is kept.
    EXPECT_EQ(zvPropPutBool(hLayer, kLayerPropVisible, 0), 1);
    EXPECT_EQ(deleteResult, 0);
    EXPECT_NE(DrawingOf(hDrw), nullptr);
    EXPECT_EQ(zvPropGetBool(hLayer, kLayerPropVisible), 0);
    zvEventSetProc(CAD_EVENT_LAYERS, nullptr, 0, 0);
    // Once the event is over, the same deletion is allowed.
    EXPECT_EQ(zvDeleteDrawing(hDrw), 1);
    hDrw = 0;
}

// Extended data ---------------------------------------------------------------------------------

TEST_F(ApiProps, ExtendedDataCursorRoundTripsEachTypeAndStopsAtTheBuffersEnd)
{
    std::vector<uint8_t> buffer(64);
    ApiState& s = apiState();
    s.xdataBuffer = buffer.data();
    s.xdataSize = buffer.size();
    s.xdataCursor = 0;
    // The cursor moves past each value, so the reads below have to follow the same order of types.
    EXPECT_EQ(zvPropPutBool(1, CAD_PROP_XDATA_BOOL, 9), 1);
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, -123456), 1);
    EXPECT_EQ(zvPropPutFloat(1, CAD_PROP_XDATA_FLOAT, 3.75), 1);
    EXPECT_EQ(zvPropPutStr(1, CAD_PROP_XDATA_STR, Z(u"hello")), 1);
    // The text takes 14 bytes: a two-byte count, then "hello" and its terminator as six two-byte
    // units. With 1, 4 and 8 for the others the cursor reaches 27.
    EXPECT_EQ(s.xdataCursor, 1u + 4u + 8u + 14u);
    // Read back as written, then each value written again after it.
    WriteXDataSeed("each_type", {0, 1, 2, 3, 4, 5, 6, 7 | 5 << 3}, buffer);
    for (int32_t id : {10904, 10905, 10906, 10900, 10908})
        EXPECT_EQ(zvPropPutInt(1, id, 1), 0) << id;

    s.xdataCursor = 0;
    // The 9 written as a boolean comes back as 1.
    EXPECT_EQ(zvPropGetBool(1, CAD_PROP_XDATA_BOOL), 1);
    EXPECT_EQ(zvPropGetInt(1, CAD_PROP_XDATA_INT), -123456);
    EXPECT_EQ(zvPropGetFloat(1, CAD_PROP_XDATA_FLOAT), 3.75);
    EXPECT_EQ(Str(zvPropGetStr(1, CAD_PROP_XDATA_STR)), u"hello");
    EXPECT_EQ(s.xdataCursor, 27u);

    // The end of the buffer: a value that does not fit fails and leaves the cursor.
    s.xdataCursor = 61;
    // Three bytes are left at 61. The integer needs 4, the real 8 and the text "x" 2 + 2 * 2 = 6,
    // so none of them fits.
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, 1), 0);
    EXPECT_EQ(zvPropGetFloat(1, CAD_PROP_XDATA_FLOAT), 0.0);
    EXPECT_EQ(zvPropPutStr(1, CAD_PROP_XDATA_STR, Z(u"x")), 0);
    EXPECT_EQ(s.xdataCursor, 61u);
    // A boolean takes a single byte and still fits, and the integer put is accepted for it.
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_BOOL, 1), 1);
    // An exact fit is allowed: 60 + 4 = 64 leaves the cursor at the end, where not even one byte
    // can follow.
    s.xdataCursor = 60;
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, 77), 1);
    EXPECT_EQ(s.xdataCursor, 64u);
    EXPECT_EQ(zvPropPutBool(1, CAD_PROP_XDATA_BOOL, 1), 0);
    // A cursor already far past the end is refused and left where it is, not pulled back.
    s.xdataCursor = 1000;
    EXPECT_EQ(zvPropGetBool(1, CAD_PROP_XDATA_BOOL), 0);
    EXPECT_EQ(s.xdataCursor, 1000u);

    // A stored count beyond the rest of the buffer is refused.
    s.xdataCursor = 0;
    // The count is stored low byte first, so this reads as 255 units, or 510 bytes, while only 62
    // follow it.
    buffer[0] = 0xFF;
    buffer[1] = 0x00;
    EXPECT_EQ(zvPropGetStr2(1, CAD_PROP_XDATA_STR), 0);
    EXPECT_EQ(s.xdataCursor, 0u);
}

TEST_F(ApiProps, ExtendedDataTextAboveTheResultBufferIsCutButTheCursorMovesByItsLength)
{
    const size_t count = 20000;
    std::vector<uint8_t> buffer(2 + 2 * count + 16);
    // 20000 is 0x4E20, stored as 0x20 and then 0x4E.
    buffer[0] = static_cast<uint8_t>(count);
    buffer[1] = static_cast<uint8_t>(count >> 8);
    // The high bytes stay zero from the vector, and the last unit is left zero because the count
    // includes the terminator.
    for (size_t i = 0; i + 1 < count; ++i)
        buffer[2 + 2 * i] = 'y';
    ApiState& s = apiState();
    s.xdataBuffer = buffer.data();
    s.xdataSize = buffer.size();
    s.xdataCursor = 0;
    WriteXDataSeed("long_text", {3, 0}, buffer);
    EXPECT_EQ(zvPropGetStr2(1, CAD_PROP_XDATA_STR), 8191);
    // The cursor moves by the stored length, 2 + 40000 = 40002, not by the 8191 units returned.
    // Otherwise the next read would start in the middle of the text.
    EXPECT_EQ(s.xdataCursor, 2 + 2 * count);
    EXPECT_EQ(zvPropGetChar(8191), 0);
    s.xdataBuffer = nullptr;
    s.xdataSize = 0;
    s.xdataCursor = 0;
    EXPECT_EQ(zvPropGetInt(1, CAD_PROP_XDATA_INT), 0);
}

// Random bytes, sizes and cursors: every read and write stays inside the buffer (the sanitizers
// watch the bytes around it) and a refused one leaves the cursor.
TEST_F(ApiProps, ExtendedDataCursorNeverLeavesItsBufferOnRandomInput)
{
    // A fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(20260214);
    const int32_t ids[] = {CAD_PROP_XDATA_BOOL, CAD_PROP_XDATA_INT, CAD_PROP_XDATA_FLOAT, CAD_PROP_XDATA_STR};
    ApiState& s = apiState();
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> buffer(random() % 80);
        // About three quarters of the bytes are 0 to 2, which makes small text counts common
        // enough for some texts to fit in a buffer of at most 79 bytes.
        for (uint8_t& b : buffer)
            b = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 3);
        s.xdataBuffer = buffer.empty() ? nullptr : buffer.data();
        s.xdataSize = buffer.size();
        // The start may lie up to three bytes beyond the end, so that case is covered too.
        s.xdataCursor = random() % (buffer.size() + 4);
        for (int step = 0; step < 20; ++step) {
            const int32_t id = ids[random() % 4];
            const size_t before = s.xdataCursor;
            const bool put = random() % 2 == 0;
            // A read that yields 0 may have found a stored zero, and one step can make two reads.
            // Only a put tells a refusal clearly, so the unmoved cursor is checked for puts alone.
            const int32_t ok = put ? zvPropPutStr(1, id, Z(u"ab")) : zvPropGetStr2(1, id) > 0 || zvPropGetInt(1, id) != 0;
            if (put && ok == 0) {
                EXPECT_EQ(s.xdataCursor, before);
            }
            // A cursor that began past the end may stay there but must not move further, hence the
            // larger of the size and the old position.
            EXPECT_LE(s.xdataCursor, std::max(s.xdataSize, before));
        }
    }
    s.xdataBuffer = nullptr;
    s.xdataSize = 0;
    s.xdataCursor = 0;
}

} // namespace
