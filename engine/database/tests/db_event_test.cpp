// Host events: the table of records, the firing protocol of the notifiers and their fields, the
// events switch, answers of the host, nested firings and the language table's event.
#include "db_event_test_support.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_consts.h"

#include <cmath>
#include <limits>

namespace {

// Drives the notifiers of a drawing and checks what a registered procedure receives from them.
// Listen puts LoggingProc on the record of one kind; a firing copies the payload into the log and
// then runs the optional "during" callback, through which a test plays the host. The tests read
// the copies back through Seen(). Records, switch, return code, focus window and log are shared by
// the whole process, so the fixture resets them before and after a test, and the tests without a
// fixture that change them call ResetEvents themselves.
TEST(DbEventRecords, EveryKindHasItsRecordAndOtherIdsNone)
{
    const std::vector<int32_t> ids{101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                                   117, 118, 119, 120, 121, 131, 132, 133, 134, 135, 136, 137, 138, 139, 151,
                                   152, 153, 154, 155, 161, 162, 163, 164, 165, 166, 167, 171, 212, 303};
    // Ties the list to the table in both directions: a record added to the table but not listed
    // here fails on the count, a listed id without a record fails in the loop.
    ASSERT_EQ(ids.size(), kEventRecordCount);
    for (const int32_t id : ids) {
        const ZvEventRec* rec = dbGetEventRecord(id);
        ASSERT_NE(rec, nullptr) << id;
        EXPECT_EQ(rec->Kind(), id);
        EXPECT_TRUE(rec->IsValid());
        EXPECT_EQ(dbEventRecordFromHandle(rec->Handle()), rec);
    }
    // Values just outside the runs and inside their gaps, such as 104 between 103 and 105, plus
    // zero and a negative id. A lookup by range instead of by exact id would fail here.
    for (const int32_t id : {0, 100, 104, 122, 140, 150, 156, 170, 211, 213, 302, 304, -1})
        EXPECT_EQ(dbGetEventRecord(id), nullptr) << id;
    EXPECT_EQ(dbEventRecordFromHandle(0), nullptr);
}

// Clear resets the numbers, the entity and the ids of a payload, while what belongs to the
// registration or was set as text outlives it.
TEST(DbEventRecords, ClearKeepsWindowStringsAndRegistration)
{
    ZvEventRec& rec = *dbGetEventRecord(kEventEntProp);
    // The two parameters are stored even though the procedure is null, so they can be checked
    // below without a call being made.
    rec.SetProc(nullptr, 7, 8);
    rec.payload.window = 5;
    rec.payload.entity = 6;
    rec.payload.ints[3] = 9;
    rec.payload.reals[5] = 1.5;
    rec.payload.newId = 3;
    // An empty string differs from no string: after Clear the optional must still hold a value,
    // and that value is empty.
    rec.SetString1(u"");
    rec.SetString2(u"b");
    rec.Clear();
    EXPECT_EQ(rec.payload.window, 5u);
    EXPECT_EQ(rec.payload.entity, 0u);
    EXPECT_EQ(rec.payload.ints[3], 0);
    EXPECT_EQ(rec.payload.reals[5], 0.0);
    EXPECT_EQ(rec.payload.newId, 0u);
    ASSERT_TRUE(rec.payload.str1.has_value());
    EXPECT_EQ(*rec.payload.str1, u"");
    EXPECT_EQ(*rec.payload.str2, u"b");
    EXPECT_EQ(rec.AppParam1(), 7);
    EXPECT_EQ(rec.AppParam2(), 8);
    // No fixture cleans up here, so the parameters 7 and 8 and the payload would otherwise stay in
    // the shared record for later tests.
    ResetEvents();
}

TEST(DbEventRecords, SwitchReturnsThePreviousState)
{
    ResetEvents();
    // The answer is the state before the call: on to off gives true, off to off gives false, and
    // off to on gives false again.
    EXPECT_TRUE(dbEventsEnable(false));
    EXPECT_FALSE(dbEventsEnable(false));
    EXPECT_FALSE(dbEventsEnable(true));
    EXPECT_EQ(dbEventReturnCode(4), 4);
    ResetEvents();
}

class DbEvents : public EventFixture {};

TEST_F(DbEvents, PropertyChangeFiresWithTheFieldsOfItsKind)
{
    TestEnt* ent = Add();
    Listen(kEventEntProp, 77);
    dbEventState().focusWindow = 4242;

    ent->SetColor(0x80000003u);
    ent->SetDeleted(true);
    ent->SetLayer(cut);
    // The index 2 lands in ints[1]. The values travel twice: whole in reals, and cut toward zero
    // in ints, so 2.7 becomes 2 and -2.7 becomes -2.
    drw.OnEntPropDouble(*ent, 5131, 2, 2.7, -2.7);
    // Identifiers are wider than the integer fields. The ints carry the low 32 bits, here 9 and
    // 0xFFFFFFFF read as -1, while oldId carries the full 64 bits.
    drw.OnEntPropIds(*ent, 5401, (uint64_t{5} << 32) | 9, (uint64_t{6} << 32) | 0xFFFFFFFFu);
    drw.OnEntPropStr(*ent, 5402, u"old", u"");

    ASSERT_EQ(Seen().size(), 6u);
    // Whatever the property, a change names the same window, drawing, block and entity, so these
    // are checked for the six firings together.
    for (const SeenEvent& e : Seen()) {
        EXPECT_EQ(e.kind, kEventEntProp);
        EXPECT_EQ(e.appParam1, 77);
        EXPECT_EQ(e.payload.window, 4242u);
        EXPECT_EQ(e.payload.drawing, drw.Handle());
        EXPECT_EQ(e.payload.block, model->Handle());
        EXPECT_EQ(e.payload.entity, ent->Handle());
    }
    const auto& color = Seen()[0].payload;
    EXPECT_EQ(color.ints[0], kEntPropColor);
    // The colour has its top bit set and is passed as a signed integer: 0x80000003 arrives as
    // -2147483645, and the real holds that negative number too, not 2147483651.
    EXPECT_EQ(color.ints[3], static_cast<int32_t>(0x80000003u));
    EXPECT_EQ(color.reals[1], static_cast<double>(static_cast<int32_t>(0x80000003u)));

    const auto& deleted = Seen()[1].payload;
    EXPECT_EQ(deleted.ints[0], kEntPropDeleted);
    // A flag is reported as numbers, old value 0 and new value 1.
    EXPECT_EQ(deleted.ints[2], 0);
    EXPECT_EQ(deleted.ints[3], 1);
    EXPECT_EQ(deleted.reals[1], 1.0);

    const auto& layer = Seen()[2].payload;
    EXPECT_EQ(layer.ints[0], kEntPropLayer);
    // A layer change is reported by the identifiers of the old and the new layer.
    EXPECT_EQ(layer.oldId, layer0->id);
    EXPECT_EQ(layer.newId, cut->id);

    const auto& real = Seen()[3].payload;
    EXPECT_EQ(real.ints[1], 2);
    EXPECT_EQ(real.ints[2], 2);
    EXPECT_EQ(real.ints[3], -2);
    EXPECT_EQ(real.reals[0], 2.7);
    EXPECT_EQ(real.reals[1], -2.7);

    const auto& ids = Seen()[4].payload;
    EXPECT_EQ(ids.ints[2], 9);
    EXPECT_EQ(ids.ints[3], -1);
    EXPECT_EQ(ids.oldId, (uint64_t{5} << 32) | 9);

    const auto& text = Seen()[5].payload;
    EXPECT_EQ(text.ints[0], 5402);
    EXPECT_EQ(text.str1.value_or(u"?"), u"old");
    // The fallback "?" separates a string that was not set from one set to empty; a missing second
    // string would fail here.
    EXPECT_EQ(text.str2.value_or(u"?"), u"");
}

TEST_F(DbEvents, RealsBeyondTheIntegersAreHeldAtTheirEnds)
{
    TestEnt* ent = Add();
    Listen(kEventEntProp);
    // A plain cast of such reals to int32_t is undefined, so the notifier has to limit them first:
    // 1e300 becomes the largest integer and NaN becomes 0.
    drw.OnEntPropDouble(*ent, 5131, 0, 1e300, std::nan(""));
    // The other end: -1e300 becomes the smallest integer, and -0.5 is cut to 0.
    drw.OnEntPropDouble(*ent, 5131, 0, -1e300, -0.5);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.ints[2], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Seen()[0].payload.ints[3], 0);
    EXPECT_EQ(Seen()[1].payload.ints[2], std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Seen()[1].payload.ints[3], 0);
}

TEST_F(DbEvents, AFiringDoesNotLeakTheFieldsOfThePreviousOne)
{
    TestEnt* ent = Add();
    Listen(kEventEntProp);
    // Leaves 4 in ints[1] of the record. The key change that follows has no index, so it must find
    // the field cleared and report 0.
    drw.OnEntPropDouble(*ent, 5131, 4, 1.0, 2.0);
    ent->SetKey(3);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[1].payload.ints[1], 0);
    EXPECT_EQ(Seen()[1].payload.ints[2], 0);
    EXPECT_EQ(Seen()[1].payload.ints[3], 3);
}

// Undo and the modified mark must not depend on whether the host listens; the switch stops just
// the call of the procedure.
TEST_F(DbEvents, ChangeInsideAGroupRecordsUndoAndMarksModifiedWithEventsOnOrOff)
{
    for (const bool eventsOn : {true, false}) {
        SCOPED_TRACE(eventsOn);
        // Add also clears the modified mark, so the second pass does not inherit it from the
        // first.
        TestEnt* ent = Add();
        Listen(kEventEntProp);
        dbEventsEnable(eventsOn);
        drw.UndoManager().BeginGroup();
        ent->SetColor(0x80000001u);
        drw.UndoManager().EndGroup();
        // Counted before Undo runs, so that nothing the undo may report enters the number.
        EXPECT_EQ(Seen().size(), eventsOn ? 1u : 0u);
        EXPECT_TRUE(drw.modified);
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(ent->Color(), kDbColorByLayer);
        ResetEvents();
    }
}

TEST_F(DbEvents, ChangesOutsideAGroupOrWithRecordingOffRecordNothing)
{
    TestEnt* ent = Add();
    // No group is open: the change marks the drawing modified but leaves no undo record.
    ent->SetKey(1);
    EXPECT_TRUE(drw.modified);
    EXPECT_TRUE(drw.UndoManager().Records().Empty());

    drw.UndoManager().BeginGroup();
    // With recording switched off inside an open group, the key still changes to 2 but nothing is
    // kept that could take it back.
    drw.UndoManager().SetRecordingSwitch(false);
    ent->SetKey(2);
    drw.UndoManager().SetRecordingSwitch(true);
    drw.UndoManager().EndGroup();
    // A group that recorded nothing leaves no step.
    EXPECT_TRUE(drw.UndoManager().Records().Empty());
    EXPECT_FALSE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(ent->Key(), 2);
}

TEST_F(DbEvents, QuietBlockReportsNothing)
{
    TestEnt* ent = Add();
    Listen(kEventEntProp);
    // A quiet block holds back both the event and the modified mark, unlike the events switch,
    // which leaves the mark alone.
    model->quiet = true;
    ent->SetKey(5);
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbEvents, TransformNotifiersFireTheirKindsAndMarkModified)
{
    TestEnt* ent = Add();
    // All four kinds are listened to in each case, so a notifier that fired a second or a wrong
    // kind would show in the count or the kind.
    for (const int32_t id : {kEventEntMove, kEventEntScale, kEventEntRotate, kEventEntMirror})
        Listen(id);
    // One notifier call with the kind and the four reals it should produce; reals the notifier
    // does not use are expected to be 0.
    struct Case {
        std::function<void()> notify;
        int32_t kind;
        std::array<double, 4> reals;
    };
    const std::vector<Case> cases{
        {[&] { drw.OnEntMoved(*ent, {3.0, -4.0}); }, kEventEntMove, {3.0, -4.0, 0.0, 0.0}},
        {[&] { drw.OnEntScaled(*ent, {1.0, 2.0}, 0.5); }, kEventEntScale, {1.0, 2.0, 0.5, 0.0}},
        {[&] { drw.OnEntRotated(*ent, {1.0, 2.0}, 0.25); }, kEventEntRotate, {1.0, 2.0, 0.25, 0.0}},
        {[&] { drw.OnEntMirrored(*ent, {1.0, 2.0}, {3.0, 4.0}); }, kEventEntMirror, {1.0, 2.0, 3.0, 4.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        drw.modified = false;
        // The log gathers over the whole test, so it is emptied to make Seen()[0] the firing of
        // this case.
        eventLog().seen.clear();
        c.notify();
        EXPECT_TRUE(drw.modified);
        ASSERT_EQ(Seen().size(), 1u);
        EXPECT_EQ(Seen()[0].kind, c.kind);
        EXPECT_EQ(Seen()[0].payload.entity, ent->Handle());
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Seen()[0].payload.reals[i], c.reals[i]);
    }
    dbEventsEnable(false);
    drw.modified = false;
    // With events off the move still counts as a change of the drawing.
    drw.OnEntMoved(*ent, {1.0, 1.0});
    EXPECT_TRUE(drw.modified);
}

TEST_F(DbEvents, DrawingVariablesFireTheirIdAndValues)
{
    Listen(kEventDrwProp);
    drw.SetLwMode(1);
    drw.SetLwScale(0.75);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.drawing, drw.Handle());
    EXPECT_EQ(Seen()[0].payload.ints[0], kDrwPropLwMode);
    // A new drawing starts with mode 2, so the change to 1 reports 2 as old and 1 as new.
    EXPECT_EQ(Seen()[0].payload.ints[2], 2);
    EXPECT_EQ(Seen()[0].payload.ints[3], 1);
    EXPECT_EQ(Seen()[1].payload.ints[0], kDrwPropLwScale);
    EXPECT_EQ(Seen()[1].payload.reals[0], 0.2);
    EXPECT_EQ(Seen()[1].payload.reals[1], 0.75);
    // The scale 0.75 is also cut to an integer, which gives 0; the exact value is in the reals.
    EXPECT_EQ(Seen()[1].payload.ints[3], 0);
    EXPECT_TRUE(drw.modified);
}

TEST_F(DbEvents, AddedEntityWithItsOwnGroupLeavesOneCompleteStep)
{
    TestEnt* ent = Add();
    Listen(kEventAddEntity);
    dbEventState().focusWindow = 0;
    // The flag asks for a group of its own, so one added entity leaves three records: begin, add
    // and end.
    drw.OnEntityAdded(*ent, true);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.window, 0u);
    EXPECT_EQ(Seen()[0].payload.entity, ent->Handle());
    EXPECT_EQ(Seen()[0].payload.block, model->Handle());
    EXPECT_TRUE(drw.modified);
    // A reference to the live list, so the count at the end sees whatever the second call would
    // have added.
    const CYqList& records = drw.UndoManager().Records();
    ASSERT_EQ(records.Count(), 3u);
    EXPECT_EQ(records.First()->kind, kUndoBegin);
    EXPECT_EQ(records.First()->Next()->kind, kUndoAddEntity);
    EXPECT_EQ(records.Last()->kind, kUndoEnd);

    // Without the flag and without a group nothing is recorded.
    drw.OnEntityAdded(*Add(), false);
    EXPECT_EQ(records.Count(), 3u);
}

TEST_F(DbEvents, HostVetoesAPickWithAReturnCode)
{
    TestEnt* ent = Add();
    EXPECT_TRUE(drw.OnPickEntity(*ent, {0, 0, 1, 1}, true, true)); // no procedure
    Listen(kEventPickEnt);
    // The block's picking window takes precedence over the focus window: 99 is reported, not 5.
    model->pickingWindow = 99;
    dbEventState().focusWindow = 5;
    EXPECT_TRUE(drw.OnPickEntity(*ent, {0, 0, 1, 1}, true, false));
    // The answer travels through the shared return code: 0 lets the pick go on, 1 refuses it.
    eventLog().during = [](ZvEventRec&) { dbEventReturnCode(1); };
    EXPECT_FALSE(drw.OnPickEntity(*ent, {1, 2, 3, 4}, false, false));
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.window, 99u);
    EXPECT_EQ(Seen()[0].payload.ints[0], 1);
    EXPECT_EQ(Seen()[0].payload.ints[1], 0);
    EXPECT_EQ(Seen()[1].payload.reals[3], 4.0);
    // The callback would still refuse, but with events off the host is not asked and the pick is
    // allowed.
    dbEventsEnable(false);
    EXPECT_TRUE(drw.OnPickEntity(*ent, {1, 2, 3, 4}, false, false));
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbEvents, GripDragTakesTheHostsPointOnlyWithCodeTwo)
{
    TestEnt* ent = Add();
    Listen(kEventGripDrag);
    for (const int32_t code : {0, 1, 2, 3}) {
        SCOPED_TRACE(code);
        // The host writes x and the value but leaves reals[1] alone, so y stays 2.0 even when code
        // 2 makes the notifier read the record back.
        eventLog().during = [code](ZvEventRec& rec) {
            rec.payload.reals[0] = 50.0;
            rec.payload.reals[2] = 0.5;
            dbEventReturnCode(code);
        };
        CGePoint point{1.0, 2.0};
        double value = 0.25;
        EXPECT_EQ(drw.OnGripDrag(*ent, 3, 1, point, value, true, false), code);
        EXPECT_EQ(point.x, code == 2 ? 50.0 : 1.0);
        EXPECT_EQ(point.y, 2.0);
        EXPECT_EQ(value, code == 2 ? 0.5 : 0.25);
    }
    EXPECT_EQ(Seen().back().payload.ints[0], 3);
    EXPECT_EQ(Seen().back().payload.ints[1], 1);
    EXPECT_EQ(Seen().back().payload.ints[2], 1);
    EXPECT_EQ(Seen().back().payload.ints[3], 0);
}

TEST_F(DbEvents, NestedFiringOfTheSameKindLeavesTheOuterRecordIntact)
{
    TestEnt* ent = Add();
    TestEnt* other = Add();
    Listen(kEventEntProp);
    ZvDbEntity* outerEntity = nullptr;
    int32_t outerProp = 0;
    std::u16string outerText;
    eventLog().during = [&](ZvEventRec& rec) {
        // Changing the key fires the same kind and enters this callback again. Leaving on other
        // properties stops the nested call from changing the key once more.
        if (rec.payload.ints[0] != 5402)
            return;
        // The host changes another entity from inside the procedure, then reads on.
        other->SetKey(12);
        // Read after the nested firing on purpose. Both firings share the one record of their
        // kind, so the outer payload must have been put back by now.
        outerEntity = apiHandleGet<ZvDbEntity>(rec.payload.entity);
        outerProp = rec.payload.ints[0];
        outerText = rec.payload.str2.value_or(u"");
    };
    drw.OnEntPropStr(*ent, 5402, u"a", u"b");
    ASSERT_EQ(Seen().size(), 2u);
    // The copy is logged before the callback runs, so the outer firing comes first and the nested
    // one second.
    EXPECT_EQ(Seen()[1].payload.entity, other->Handle());
    EXPECT_EQ(outerEntity, ent);
    EXPECT_EQ(outerProp, 5402);
    EXPECT_EQ(outerText, u"b");
}

TEST_F(DbEvents, NestedFiringGivesTheOuterAnswerBack)
{
    TestEnt* ent = Add();
    TestEnt* other = Add();
    Listen(kEventPickEnt);
    Listen(kEventEntProp);
    eventLog().during = [&](ZvEventRec& rec) {
        if (rec.Kind() == kEventPickEnt) {
            dbEventReturnCode(1);
            // Without saving the code around the nested firing, the outer pick would read 0 and be
            // allowed instead of refused.
            other->SetKey(4); // fires the property event, which clears the code for its own call
        }
    };
    EXPECT_FALSE(drw.OnPickEntity(*ent, {0, 0, 1, 1}, true, true));
}

TEST_F(DbEvents, BlockExtentsReportTheBlocksRectangle)
{
    Listen(kEventExtents);
    model->UpdateExtents();
    TestEnt* ent = Add();
    // A direct write to the field reports nothing; the block's Update then works out the rectangle
    // from (0, 0) to (4, 3).
    ent->end = {4.0, 3.0};
    model->Update();
    // The empty block's extents did not change, so only the update reports.
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.block, model->Handle());
    EXPECT_EQ(Seen()[0].payload.reals[2], 4.0);
    EXPECT_EQ(Seen()[0].payload.reals[3], 3.0);
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbEvents, LoadedReportsTheDrawing)
{
    Listen(kEventFile);
    drw.OnLoaded();
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.drawing, drw.Handle());
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbEvents, LayerChangesReachTheHostWithTheDrawingAndTheProperty)
{
    Listen(kEventLayers);
    cut->FireChanged(kLayerPropLocked);
    drw.Layers().FireLayersChanged();
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.drawing, drw.Handle());
    EXPECT_EQ(Seen()[0].payload.ints[0], kLayerPropLocked);
    EXPECT_EQ(Seen()[1].payload.drawing, drw.Handle());
    // A change of the whole layer table has no single property to name and reports 0.
    EXPECT_EQ(Seen()[1].payload.ints[0], 0);

    dbEventState().enabled = false;
    cut->FireChanged(kLayerPropLocked);
    EXPECT_EQ(Seen().size(), 2u);
}

TEST_F(DbEvents, LanguageDefaultsRaiseTheAddStrEventWhenRegisteredAndEnabled)
{
    yqLangAddDefaults();
    EXPECT_TRUE(Seen().empty());
    Listen(kEventAddStr);
    // The host adds its own texts from inside the event, while the defaults are being set up.
    eventLog().during = [](ZvEventRec&) { yqLangAdd(u"HOST_KEY", u"Host text"); };
    yqLangAddDefaults();
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddStr);
    EXPECT_EQ(yqLangText(u"HOST_KEY"), u"Host text");
    dbEventsEnable(false);
    yqLangAddDefaults();
    EXPECT_EQ(Seen().size(), 1u);
    // The defaults were set up anew without the host, so its earlier text is gone and the lookup
    // falls back to the key itself.
    EXPECT_EQ(yqLangText(u"HOST_KEY"), u"HOST_KEY");
}

} // namespace
