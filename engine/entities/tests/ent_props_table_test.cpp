// Every property of every class with a property table, through the interface's registers: a
// changed value reads back, leaves one undo record that undo reverses and redo repeats, and a
// refused value changes nothing.
#include "ent_test_support.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_pline.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

bool PropSame(const DbPropValue& a, const DbPropValue& b)
{
    if (a.index() != b.index())
        return false;
    if (a.index() != kDbPropReal)
        return a == b;
    const double x = std::get<double>(a);
    const double y = std::get<double>(b);
    return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

std::string PropShow(const DbPropValue& v)
{
    switch (v.index()) {
    case kDbPropBool:
        return std::get<bool>(v) ? "true" : "false";
    case kDbPropInt:
        return std::to_string(std::get<int32_t>(v));
    case kDbPropReal:
        return std::to_string(std::get<double>(v));
    case kDbPropText:
        return "text of " + std::to_string(std::get<std::u16string>(v).size());
    default:
        return "record";
    }
}

int32_t PropValueKind(const DbPropValue& v)
{
    constexpr std::array<int32_t, 5> kinds{kApiTypeBool, kApiTypeInt, kApiTypeReal, kApiTypeText, kApiTypeHandle};
    return kinds[v.index()];
}

// Values other than the current one to try, the likeliest to be taken first.
std::vector<DbPropValue> PropCandidates(const ZvDbEntity& entity, int32_t id, const DbPropValue& now)
{
    std::vector<DbPropValue> out;
    switch (now.index()) {
    case kDbPropBool:
        out.push_back(!std::get<bool>(now));
        break;
    case kDbPropInt: {
        // A list row offers its items.
        for (int32_t n = 0; n < entity.GetPropRowCount(); ++n) {
            ZvPropDesc desc;
            if (entity.GetPropRow(n, desc) && desc.id == id)
                for (const int32_t item : desc.items)
                    if (item != std::get<int32_t>(now))
                        out.push_back(item);
        }
        const int32_t n = std::get<int32_t>(now);
        for (const int32_t d : {1, -1, 2, 3})
            out.push_back(n + d);
        break;
    }
    case kDbPropReal: {
        const double x = std::get<double>(now);
        for (const double y : {x + 0.75, x * 1.5 + 0.5, x - 0.25, 0.5})
            if (y != x)
                out.push_back(y);
        break;
    }
    case kDbPropText:
        out.push_back(std::get<std::u16string>(now) + u"12");
        break;
    default:
        break;
    }
    return out;
}

// Some classes take a put only in a shape they are given before each property: a face its
// corners, a polyline the rounded kind, whose default radius is the only one that is kept.
void PropPrepare(ZvDbEntity& entity)
{
    if (auto* face = dynamic_cast<ZvDbFace*>(&entity))
        face->Set4(0, {0, 0, 1}, {4, 0, 2}, {4, 4, 3}, {0, 4, 4});
    if (auto* pline = dynamic_cast<ZvDbPolyline*>(&entity))
        pline->SetFit(kPlineFitRound);
}

class EntPropTables : public EntDrawingTest {
protected:
    // The undo records, whatever their kind, but the marks of the groups: a put that rewrites
    // many values may record them as one step.
    size_t Steps() const
    {
        size_t n = 0;
        for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
            if (r->kind != kUndoBegin && r->kind != kUndoEnd)
                ++n;
        return n;
    }

    void Put(ZvDbEntity& entity, int32_t id, const DbPropValue& value, bool& answer)
    {
        dbPropToRegisters(value);
        answer = entity.PutProp(id, PropValueKind(value));
    }

    // The first candidate the setter takes: it reads back, and undo and redo move between the
    // two values with one record.
    void CheckRoundTrip(ZvDbEntity& entity, const DbPropClass& table, const DbPropInfo& info)
    {
        DbPropValue before;
        ASSERT_TRUE(table.Value(entity, info.id, before));
        for (const DbPropValue& candidate : PropCandidates(entity, info.id, before)) {
            const size_t records = Steps();
            const EntBytes saved = EntSave(entity);
            Forget();
            drw.UndoManager().BeginGroup();
            bool answer = false;
            Put(entity, info.id, candidate, answer);
            drw.UndoManager().EndGroup();
            entity.Update();
            if (!answer) {
                EXPECT_EQ(EntSave(entity), saved) << "a refused put changed the entity";
                EXPECT_EQ(Steps(), records);
                continue;
            }
            DbPropValue after;
            table.Value(entity, info.id, after);
            if (!PropSame(after, candidate)) {
                // The value reads back otherwise (brought into range, or a default shown for it):
                // try the next from here.
                before = after;
                continue;
            }
            if (info.silent) {
                EXPECT_EQ(Steps(), records) << "a silent store leaves no undo record";
                EXPECT_TRUE(Seen().empty()) << "a silent store reports nothing";
                ++roundTrips;
                return;
            }
            if (info.throughOthers)
                EXPECT_GT(Steps(), records) << "the put records the properties it sets";
            else
                EXPECT_EQ(Steps(), records + 1) << "one undo record for " << PropShow(candidate) << " seen " << ::testing::PrintToString(SeenProps());
            ASSERT_TRUE(drw.UndoManager().Undo(*model));
            DbPropValue undone;
            table.Value(entity, info.id, undone);
            EXPECT_TRUE(PropSame(undone, before)) << "undo gave " << PropShow(undone) << " for " << PropShow(before);
            ASSERT_TRUE(drw.UndoManager().Redo(*model));
            DbPropValue redone;
            table.Value(entity, info.id, redone);
            EXPECT_TRUE(PropSame(redone, candidate)) << "redo gave " << PropShow(redone) << " for " << PropShow(candidate);
            ++roundTrips;
            return;
        }
        // A value reached through other properties may have nothing to act on (the direction of
        // an arrow of no length), and one the layout derives does not last in the entity's state
        // (the second point of a text that is not fitted).
        if (!info.throughOthers && !info.derived)
            ADD_FAILURE() << "no value taken";
    }

    // A real that is not a number is refused; an integer far out of any range may be taken (a
    // flag word) or refused. A refusal changes nothing.
    void CheckRefusal(ZvDbEntity& entity, const DbPropClass& table, const DbPropInfo& info)
    {
        DbPropValue now;
        ASSERT_TRUE(table.Value(entity, info.id, now));
        DbPropValue odd;
        if (now.index() == kDbPropReal)
            odd = std::numeric_limits<double>::quiet_NaN();
        else if (now.index() == kDbPropInt)
            odd = std::numeric_limits<int32_t>::min();
        else
            return;
        const size_t records = Steps();
        const EntBytes saved = EntSave(entity);
        bool answer = true;
        Put(entity, info.id, odd, answer);
        if (now.index() == kDbPropReal) {
            EXPECT_FALSE(answer) << "a real that is not a number is refused";
        }
        if (!answer) {
            EXPECT_EQ(EntSave(entity), saved);
            EXPECT_EQ(Steps(), records);
            ++refusals;
        }
    }

    int roundTrips = 0;
    int refusals = 0;
};

TEST_F(EntPropTables, EveryPropertyReadsBackUndoesRedoesAndRefusesWithoutChange)
{
    int classes = 0;
    for (uint16_t code = 1; code < kEntTypeCustom; ++code) {
        if (!dbFindEntityClass(code))
            continue;
        ZvDbEntity* entity = model->NewEntity(code);
        const DbPropClass* table = entity ? entity->PropClass() : nullptr;
        if (!table)
            continue;
        ++classes;
        for (const DbPropInfo& info : table->Infos()) {
            if (!info.hasValue || !info.settable || !info.typed || info.recordKind != 0)
                continue;
            PropPrepare(*entity);
            entity->Update();
            Forget();
            SCOPED_TRACE("class " + std::to_string(code) + " property " + std::to_string(info.id));
            CheckRoundTrip(*entity, *table, info);
            CheckRefusal(*entity, *table, info);
        }
    }
    EXPECT_GT(classes, 0);
    EXPECT_GT(roundTrips, 0);
    EXPECT_GT(refusals, 0);
}

} // namespace

// A real typed into the grid that holds no number changes nothing. The text classes stored 0
// for it (a height or width factor then followed the style, a position jumped to the origin).
TEST_F(EntPropTables, ATextThatHoldsNoNumberChangesNothing)
{
    int tried = 0;
    for (uint16_t code = 1; code < kEntTypeCustom; ++code) {
        if (!dbFindEntityClass(code))
            continue;
        ZvDbEntity* entity = model->NewEntity(code);
        const DbPropClass* table = entity ? entity->PropClass() : nullptr;
        if (!table)
            continue;
        entity->Update();
        for (const DbPropInfo& info : table->Infos()) {
            DbPropValue now;
            if (!info.hasRow || !info.settable || !table->Value(*entity, info.id, now) || now.index() != kDbPropReal)
                continue;
            SCOPED_TRACE("class " + std::to_string(code) + " property " + std::to_string(info.id));
            // Only a property the entity takes a text of now (a face's missing corner takes none).
            std::u16string current;
            if (!entity->GetPropText(info.id, current) || !entity->PutPropText(info.id, current))
                continue;
            const size_t records = UndoRecords();
            const EntBytes saved = EntSave(*entity);
            Forget();
            EXPECT_TRUE(entity->PutPropText(info.id, u"no number"));
            EXPECT_EQ(EntSave(*entity), saved);
            EXPECT_EQ(UndoRecords(), records);
            EXPECT_TRUE(Seen().empty());
            ++tried;
        }
    }
    EXPECT_GT(tried, 0);
}
