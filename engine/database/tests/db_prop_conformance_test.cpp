// Every property of the drawing's table and of the table of every entity's common properties:
// a put of a value kind a row does not take, or of a real that is not finite, answers false and
// changes nothing, a put of the value
// a row holds changes nothing and records nothing, the texts of the grid rows read back as the
// values they show, and every row the grid lists has a kind and a text.
#include "db_entity_test_support.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_undo.h"
#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr std::array<int32_t, 5> kValueKinds{kApiTypeBool, kApiTypeInt, kApiTypeHandle, kApiTypeReal, kApiTypeText};

// The value kind of a put that carries a typed value.
int32_t KindOf(const DbPropValue& value)
{
    constexpr std::array<int32_t, 5> kinds{kApiTypeBool, kApiTypeInt, kApiTypeReal, kApiTypeText, kApiTypeHandle};
    return kinds[value.index()];
}

// What a get leaves in the registers.
struct Registers {
    ApiValueRegisters values;
    std::u16string text;
    bool operator==(const Registers& o) const
    {
        return values.boolean == o.values.boolean && values.integer == o.values.integer &&
               values.integer64 == o.values.integer64 && values.handle == o.values.handle &&
               (values.real == o.values.real || (values.real != values.real && o.values.real != o.values.real)) &&
               text == o.text;
    }
};

// One table seen through its owner: the get, the put, the typed value, the undo list.
struct TableUnderTest {
    std::span<const DbPropInfo> infos;
    std::function<bool(int32_t)> get;
    std::function<bool(int32_t, int32_t)> put;
    std::function<bool(int32_t, DbPropValue&)> value;
    const CYqList& undo;
    std::function<bool()> modified;

    Registers Read(int32_t id) const
    {
        apiClearValueRegisters();
        get(id);
        return {apiRegisters(), std::u16string(apiResultText())};
    }
};

// Registers filled with values no property holds, so a put that reads them would show.
void FillStrange()
{
    ApiValueRegisters& regs = apiRegisters();
    regs.boolean = true;
    regs.integer = 0x5A5A5A;
    regs.integer64 = 0;
    regs.handle = 0x7FFF0001;
    regs.real = 98765.4321;
    apiSetResultText(u"no such value");
}

void ExpectConforms(const TableUnderTest& t)
{
    for (const DbPropInfo& info : t.infos) {
        if (info.id == 0 || !info.settable)
            continue;
        SCOPED_TRACE(info.id);
        // A value kind the row does not take.
        for (const int32_t kind : kValueKinds) {
            if (info.kinds == 0 || dbPropTakes(info.kinds, kind))
                continue;
            const Registers before = t.Read(info.id);
            const size_t recorded = t.undo.Count();
            const bool modified = t.modified();
            FillStrange();
            EXPECT_FALSE(t.put(info.id, kind)) << "kind " << kind;
            EXPECT_TRUE(t.Read(info.id) == before) << "kind " << kind;
            EXPECT_EQ(t.undo.Count(), recorded) << "kind " << kind;
            EXPECT_EQ(t.modified(), modified) << "kind " << kind;
        }
        // A real that is not finite, for a row that takes reals: refused as the file reader refuses
        // it, nothing changes and nothing is recorded.
        DbPropValue now;
        const bool holdsReal = t.value(info.id, now) && now.index() == kDbPropReal;
        if ((info.kinds & kDbTakesReal) != 0 || (info.kinds == 0 && holdsReal)) {
            for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
                const Registers before = t.Read(info.id);
                const size_t recorded = t.undo.Count();
                const bool modified = t.modified();
                FillStrange();
                apiRegisters().real = bad;
                EXPECT_FALSE(t.put(info.id, kApiTypeReal)) << bad;
                EXPECT_TRUE(t.Read(info.id) == before) << bad;
                EXPECT_EQ(t.undo.Count(), recorded) << bad;
                EXPECT_EQ(t.modified(), modified) << bad;
            }
        }
        // The value the row holds, put back as its own kind: taken, nothing changes, nothing is
        // recorded. Rows that read other registers than their value's are left to their tests,
        // and so is a record row that holds none (no record is no value a put names).
        DbPropValue held;
        if (info.ownRegisters || !t.value(info.id, held) || !dbPropTakes(info.kinds, KindOf(held)))
            continue;
        if (const auto* record = std::get_if<ZvDbTableRecord*>(&held); record && !*record)
            continue;
        const Registers before = t.Read(info.id);
        const size_t recorded = t.undo.Count();
        dbPropToRegisters(held);
        EXPECT_TRUE(t.put(info.id, KindOf(held)));
        DbPropValue after;
        ASSERT_TRUE(t.value(info.id, after));
        EXPECT_TRUE(after == held);
        EXPECT_TRUE(t.Read(info.id) == before);
        EXPECT_EQ(t.undo.Count(), recorded);
    }
}

TEST(DbPropConformance, EveryDrawingPropertyRefusesWhatItDoesNotTakeAndTakesWhatItHolds)
{
    EntityDrawing f;
    const DbUndoGroup group(f.drw.UndoManager());
    f.drw.color = 0x00112233;
    f.drw.fillColor = 0x80000001;
    const TableUnderTest t{dbDrawingPropInfos(),
                           [&](int32_t id) { return f.drw.GetProp(id); },
                           [&](int32_t id, int32_t kind) { return f.drw.PutProp(id, kind); },
                           [&](int32_t id, DbPropValue& out) { return dbDrawingPropValue(f.drw, id, out); },
                           f.drw.UndoManager().Records(),
                           [&] { return f.drw.modified; }};
    ExpectConforms(t);
}

TEST(DbPropConformance, EveryCommonEntityPropertyRefusesWhatItDoesNotTakeAndTakesWhatItHolds)
{
    EntityDrawing f;
    TestEnt* ent = f.Add();
    const DbUndoGroup group(f.drw.UndoManager());
    ASSERT_TRUE(ent->SetColor(0x00445566));
    ASSERT_TRUE(ent->SetFillColor(0x80000003));
    // The undo list records while the group is open, so a change would show in it.
    ASSERT_GT(f.drw.UndoManager().Records().Count(), 0u);
    const TableUnderTest t{dbEntityCommonPropInfos(),
                           [&](int32_t id) { return ent->GetProp(id); },
                           [&](int32_t id, int32_t kind) { return ent->PutProp(id, kind); },
                           [&](int32_t id, DbPropValue& out) { return dbEntityCommonPropValue(*ent, id, out); },
                           f.drw.UndoManager().Records(),
                           [] { return false; }};
    ExpectConforms(t);
}

TEST(DbPropConformance, EveryGeneralRowHasAKindACaptionAndAText)
{
    EntityDrawing f;
    TestEnt* ent = f.Add();
    ASSERT_GT(ent->GetGeneralRowCount(), 0);
    for (int32_t n = 0; n < ent->GetGeneralRowCount(); ++n) {
        ZvPropDesc desc;
        ASSERT_TRUE(ent->GetGeneralRow(n, desc)) << n;
        EXPECT_FALSE(desc.caption.empty()) << n;
        EXPECT_TRUE(desc.editKind >= kPropEditCaption && desc.editKind <= kPropEditChoice) << n;
        std::u16string text;
        EXPECT_EQ(ent->GetGeneralRowText(desc.id, text), desc.id != 0) << n;
    }
}

TEST(DbPropConformance, TheTextOfEveryEditableGeneralRowReadsBackAsItsValue)
{
    EntityDrawing f;
    TestEnt* ent = f.Add();
    const DbUndoGroup group(f.drw.UndoManager());
    const CYqList& undo = f.drw.UndoManager().Records();
    for (int32_t n = 0; n < ent->GetGeneralRowCount(); ++n) {
        ZvPropDesc desc;
        ASSERT_TRUE(ent->GetGeneralRow(n, desc));
        std::u16string text;
        if (desc.id == 0 || desc.readOnly || !ent->GetGeneralRowText(desc.id, text))
            continue;
        SCOPED_TRACE(desc.id);
        DbPropValue before;
        const bool typed = dbEntityCommonPropValue(*ent, desc.id, before);
        const size_t recorded = undo.Count();
        EXPECT_TRUE(ent->PutGeneralRowText(desc.id, text));
        std::u16string after;
        ASSERT_TRUE(ent->GetGeneralRowText(desc.id, after));
        EXPECT_EQ(after, text);
        DbPropValue now;
        if (typed) {
            ASSERT_TRUE(dbEntityCommonPropValue(*ent, desc.id, now));
            EXPECT_TRUE(now == before);
        }
        EXPECT_EQ(undo.Count(), recorded);
    }
}

} // namespace
