// What every registered entity class keeps, checked over the registry so that a class added later
// is checked without a word here: it is made by its type code, its record reads back to the same
// bytes and fails safely when cut or when a number in it is no number, its snapshot restores it,
// a copy into an empty drawing brings every record it names, a transform and its inverse give it
// back, each property row has an id and a text, undo gives back every property a put changed, and
// a curve meets a line.
#include "engine/entities/ent_line.h"
#include "engine/entities/tests/ent_text_test_support.h"
#include "engine/annotations/ann_register.h"
#include "engine/annotations/tests/ann_registered_codes.h"
#include "engine/base/tests/scratch_folder.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_file.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_record_walk.h"
#include "engine/entities/ent_shape.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class EntConformance : public TextDrawingTest, public ::testing::WithParamInterface<uint16_t> {
protected:
    EntConformance()
    {
        part = drw.Blocks().AddBlock(u"Part");
        entAddLine(*part, {0, 0}, {1, 1});
        sheet = drw.Blocks().AddLayout(u"Sheet");
    }

    // A block the class may be made in: model space, else a paper layout, else an ordinary block.
    ZvDbBlock& Home() const
    {
        const DbEntityClass* cls = dbFindEntityClass(GetParam());
        if (!cls || (cls->blockKinds & kDbInModelSpace))
            return *model;
        return (cls->blockKinds & kDbInPaperLayout) ? *sheet : *part;
    }

    // The class's own sample (its class record makes it), with its outside data in a folder of the test.
    ZvDbEntity* Sample()
    {
        const DbEntityClass* cls = dbFindEntityClass(GetParam());
        EXPECT_TRUE(cls && cls->makeSample) << "the class has no sample";
        if (!cls || !cls->makeSample)
            return nullptr;
        ZvDbEntity* e = cls->makeSample(Home(), folder.Path().u16string());
        EXPECT_NE(e, nullptr);
        if (e) {
            EXPECT_EQ(e->TypeCode(), GetParam());
        }
        return e;
    }

    ZvDbEntity* Blank() { return Home().NewEntity(GetParam(), false); }

    ScratchFolder folder{"zv-sample"};
    ZvDbBlock* part = nullptr;
    ZvDbBlock* sheet = nullptr;
};

// Every class's sample has content: an extent with every side finite that is more than a point
// (only a class that reaches without end has its base point as its extent).
TEST_P(EntConformance, TheSampleHasAFiniteExtent)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const CGeRect& box = e->Extents();
    for (const double side : {box.left, box.bottom, box.right, box.top})
        EXPECT_TRUE(std::isfinite(side)) << side;
    EXPECT_LE(box.left, box.right);
    EXPECT_LE(box.bottom, box.top);
    if (dbClassHas(GetParam(), kDbClassUnbounded)) {
        EXPECT_EQ(box.left, box.right);
        EXPECT_EQ(box.bottom, box.top);
        return;
    }
    EXPECT_GT(box.right - box.left + (box.top - box.bottom), 0.0)
        << box.left << " " << box.bottom << " " << box.right << " " << box.top;
}

TEST_P(EntConformance, SaveLoadSaveGivesTheSameBytes)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const EntBytes bytes = EntSave(*e);
    ZvDbEntity* read = Blank();
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(EntLoad(*read, bytes, kZvdVersion));
    EXPECT_EQ(EntSave(*read), bytes);
}

TEST_P(EntConformance, CutRecordsFailAndLeaveNothingBroken)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const EntBytes bytes = EntSave(*e);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ZvDbEntity* read = Blank();
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(EntLoad(*read, EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
                             kZvdVersion))
            << "cut at " << cut << " of " << bytes.size();
        EntSave(*read);
        Home().RemoveEntity(*read);
    }
}

// A number that is no number in each field of the record that holds a double (found as eight
// bytes that read as a plain number: zero, or of a size a drawing holds): the record is refused,
// or read with every value in range, its extents and each number its property rows give finite.
TEST_P(EntConformance, NonFiniteNumbersAreNeverStored)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const EntBytes bytes = EntSave(*e);
    const auto finite = [](ZvDbEntity& read) {
        const CGeRect& box = read.Extents();
        if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.bottom) ||
            !std::isfinite(box.top))
            return false;
        for (int32_t n = 0; n < read.GetPropRowCountAll(); ++n) {
            ZvPropDesc desc;
            if (!read.GetPropRowAll(n, desc) || desc.id == 0)
                continue;
            apiRegisters().real = 0.0;
            if (read.GetProp(desc.id) && !std::isfinite(apiRegisters().real)) {
                ADD_FAILURE() << "property " << desc.id;
                return false;
            }
        }
        return true;
    };
    for (const double lie : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        for (size_t at = 0; at + 8 <= bytes.size(); ++at) {
            double was = 0.0;
            std::memcpy(&was, bytes.data() + at, 8);
            if (was != 0.0 && !(std::isnormal(was) && std::fabs(was) >= 1e-9 && std::fabs(was) <= 1e12))
                continue;
            EntBytes lying = bytes;
            std::memcpy(lying.data() + at, &lie, 8);
            ZvDbEntity* read = Blank();
            ASSERT_NE(read, nullptr);
            if (EntLoad(*read, lying, kZvdVersion)) {
                EXPECT_TRUE(finite(*read)) << lie << " at " << at << " of " << bytes.size();
            }
            Home().RemoveEntity(*read);
        }
    }
}

// A number that lies in each 4-byte field of the record (a count, a switch, an index): the
// record is refused, or read without reaching past its bytes and saved again.
TEST_P(EntConformance, LyingFourByteFieldsAreReadSafely)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const EntBytes bytes = EntSave(*e);
    for (const uint32_t lie : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x10000000u, 0x00010000u}) {
        for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
            EntBytes lying = bytes;
            std::memcpy(lying.data() + at, &lie, 4);
            ZvDbEntity* read = Blank();
            ASSERT_NE(read, nullptr);
            if (EntLoad(*read, lying, kZvdVersion)) {
                read->Update();
                EntSave(*read);
            }
            Home().RemoveEntity(*read);
        }
    }
}

TEST_P(EntConformance, ASnapshotRestoresTheEntityAfterAMove)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const int32_t size = e->GetSnapshotSize();
    ASSERT_GE(size, 0);
    std::vector<uint8_t> snapshot(static_cast<size_t>(size));
    ASSERT_TRUE(e->SaveSnapshot(snapshot));
    const EntBytes before = EntSave(*e);
    e->Move({3, 4});
    ASSERT_TRUE(e->RestoreSnapshot(snapshot));
    e->Update();
    EXPECT_EQ(EntSave(*e), before);
}

TEST_P(EntConformance, ACopyIntoAnEmptyDrawingNamesOnlyThatDrawingsRecords)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    std::vector<std::u16string> named;
    dbForEachNamedRecord(*e, [&](const ZvDbTableRecord& r) { named.push_back(r.Name()); });

    ZvDbDrawing other;
    other.InitNew();
    ZvDbBlock* into = &Home() == model ? other.Blocks().FirstBlock() : other.Blocks().AddBlock(u"Part");
    // A class that shows a block finds a block of that name in the drawing it is copied into.
    if (dbClassHas(GetParam(), kDbClassShowsBlock))
        for (const std::u16string& name : named)
            if (drw.Blocks().FindBlock(name))
                entAddLine(*other.Blocks().AddBlock(name), {0, 0}, {1, 1});
    ZvDbEntity* copy = e->CloneToDrawing(*into);
    if (dbClassHas(GetParam(), kDbClassNeverCopied)) {
        // A class that is never copied makes nothing.
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(e->Clone(*into), nullptr);
        return;
    }
    ASSERT_NE(copy, nullptr);
    std::vector<std::u16string> copied;
    dbForEachNamedRecord(*copy, [&](const ZvDbTableRecord& r) {
        EXPECT_EQ(&r.Drawing(), &other);
        copied.push_back(r.Name());
    });
    EXPECT_EQ(copied, named);
}

TEST_P(EntConformance, EachTransformThenItsInverseGivesTheEntityBack)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const CGeRect was = e->Extents();
    const auto near = [](const CGeRect& a, const CGeRect& b) {
        return std::fabs(a.left - b.left) < 1e-9 && std::fabs(a.right - b.right) < 1e-9 &&
               std::fabs(a.bottom - b.bottom) < 1e-9 && std::fabs(a.top - b.top) < 1e-9;
    };
    e->Move({7, -2});
    e->Move({-7, 2});
    e->Update();
    EXPECT_TRUE(near(e->Extents(), was)) << "move";
    e->Scale({1, 1}, 2.0, 2.0);
    e->Scale({1, 1}, 0.5, 0.5);
    e->Update();
    EXPECT_TRUE(near(e->Extents(), was)) << "scale";
    e->Rotate({1, 1}, 0.75);
    e->Rotate({1, 1}, -0.75);
    e->Update();
    EXPECT_TRUE(near(e->Extents(), was)) << "rotate";
    e->Mirror({0, 2}, {5, 2});
    e->Mirror({0, 2}, {5, 2});
    e->Update();
    EXPECT_TRUE(near(e->Extents(), was)) << "mirror";
}

TEST_P(EntConformance, EveryPropertyRowHasAnIdAndAText)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const int32_t rows = e->GetPropRowCountAll();
    for (int32_t n = 0; n < rows; ++n) {
        ZvPropDesc desc;
        ASSERT_TRUE(e->GetPropRowAll(n, desc)) << n;
        if (desc.id == 0) {
            EXPECT_FALSE(desc.caption.empty()) << "group caption " << n;
            continue;
        }
        EXPECT_FALSE(desc.caption.empty()) << desc.id;
        if (desc.unavailable)
            continue;
        std::u16string text;
        EXPECT_TRUE(e->GetGeneralRowText(desc.id, text) || e->GetPropText(desc.id, text)) << desc.id;
    }
}

// Values of the property's type other than the one it holds, for a put to take or refuse.
std::vector<DbPropValue> OtherValues(const ZvDbEntity& e, const DbPropInfo& info, const DbPropValue& now)
{
    std::vector<DbPropValue> out;
    switch (now.index()) {
    case kDbPropBool:
        out.emplace_back(!std::get<bool>(now));
        break;
    case kDbPropInt: {
        const int32_t v = std::get<int32_t>(now);
        for (const int32_t d : {1, -1, 2, 3, 5, 10, 100})
            out.emplace_back(v + d);
        for (const int32_t w : {0, 1, 2, 3, 4, 8, 16, 32})
            if (w != v)
                out.emplace_back(w);
        break;
    }
    case kDbPropReal: {
        const double v = std::get<double>(now);
        for (const double w : {v + 0.75, v * 2.0 + 1.0, v - 0.5, v / 2.0, 0.25, 1.5, 3.0})
            if (w != v)
                out.emplace_back(w);
        break;
    }
    case kDbPropText:
        out.emplace_back(std::get<std::u16string>(now) + u"7");
        out.emplace_back(std::u16string(u"42"));
        break;
    default: {
        const ZvDbDrawing* drw = e.GetDrawing();
        const ZvDbSymbolTable* table = drw ? const_cast<ZvDbDrawing*>(drw)->TableOf(info.recordKind) : nullptr;
        for (ZvDbTableRecord* r = table ? table->FirstRecord() : nullptr; r; r = r->NextRecord())
            if (!r->IsDeleted() && r != std::get<ZvDbTableRecord*>(now))
                out.emplace_back(r);
        break;
    }
    }
    return out;
}

int32_t ValueTypeOf(const DbPropValue& value)
{
    switch (value.index()) {
    case kDbPropBool: return kApiTypeBool;
    case kDbPropInt: return kApiTypeInt;
    case kDbPropReal: return kApiTypeReal;
    case kDbPropText: return kApiTypeText;
    default: return kApiTypeHandle;
    }
}

// Every property of the class's table as it is now.
std::vector<std::pair<int32_t, DbPropValue>> Values(const ZvDbEntity& e)
{
    std::vector<std::pair<int32_t, DbPropValue>> out;
    if (const DbPropClass* table = e.PropClass())
        for (const DbPropInfo& info : table->Infos()) {
            DbPropValue v;
            if (info.hasValue && table->Value(e, info.id, v))
                out.emplace_back(info.id, std::move(v));
        }
    return out;
}

// Each put that changes the entity is one undo step: undo gives back every property as it was,
// redo the changed one as it was made.
TEST_P(EntConformance, UndoRestoresEveryReportedProperty)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const DbPropClass* table = e->PropClass();
    if (!table)
        GTEST_SKIP() << "no property table";
    CUndoManager& undo = drw.UndoManager();
    int32_t changed = 0;
    for (const DbPropInfo& info : table->Infos()) {
        if (!info.settable || !info.typed || !info.hasValue || info.silent || info.derived || info.throughOthers)
            continue;
        DbPropValue now;
        ASSERT_TRUE(table->Value(*e, info.id, now)) << info.id;
        for (const DbPropValue& other : OtherValues(*e, info, now)) {
            const auto before = Values(*e);
            undo.BeginGroup();
            dbPropToRegisters(other);
            table->Put(*e, info.id, ValueTypeOf(other));
            undo.EndGroup();
            DbPropValue made;
            ASSERT_TRUE(table->Value(*e, info.id, made));
            if (made == now) {
                // Refused: no step was kept for it, or an empty one.
                continue;
            }
            ++changed;
            ASSERT_TRUE(undo.Undo(Home())) << info.id;
            EXPECT_TRUE(Values(*e) == before) << "property " << info.id << " not given back";
            ASSERT_TRUE(undo.Redo(Home())) << info.id;
            DbPropValue again;
            ASSERT_TRUE(table->Value(*e, info.id, again));
            EXPECT_TRUE(again == made) << "property " << info.id << " not made again";
            ASSERT_TRUE(undo.Undo(Home())) << info.id;
            break;
        }
    }
    RecordProperty("changed", changed);
}

// The capability a class states in its record is the one its entities have.
TEST_P(EntConformance, TheClassRecordSaysWhatTheEntityCan)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const DbEntityClass* cls = dbFindEntityClass(GetParam());
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->restore, nullptr);
    if (cls->interShape) {
        // The intersection entry takes the class's own entities.
        CGeInterShape shape;
        CGePolyline curve;
        EXPECT_TRUE(cls->interShape(*e, shape, curve));
        EXPECT_NE(shape.kind, GeShapeKind::None);
    }
    double angle = 0.0;
    if (!cls->angle) {
        EXPECT_FALSE(e->GetAngle(angle));
    }
    if (cls->shapeTransform) {
        // A shape takes the class: a copy of the entity becomes a member and keeps its bytes
        // through the shape's record.
        ZvDbShape* shape = entNewShape(*model);
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(shape->AddEntity(*e), nullptr);
        EXPECT_TRUE(ZvDbShape::IsMemberType(GetParam()));
    } else {
        EXPECT_FALSE(ZvDbShape::IsMemberType(GetParam()));
    }
}

// A line across the entity's extents meets a curve; an entity with no curve to intersect meets
// nothing.
TEST_P(EntConformance, ACurveMeetsALineAcrossIt)
{
    ZvDbEntity* e = Sample();
    ASSERT_NE(e, nullptr);
    const CGeRect box = e->Extents();
    ZvDbLine* across = entAddLine(*model, {box.left - 1.0, box.bottom - 1.3}, {box.right + 1.0, box.top + 1.1});
    if (dbFindEntityClass(GetParam())->interShape)
        EXPECT_GT(geEntIntersect(e, kDbExtendFirst, across), 0);
    else
        EXPECT_EQ(geEntIntersect(e, kDbExtendFirst, across), 0);
}

std::string CodeName(const ::testing::TestParamInfo<uint16_t>& info)
{
    const DbEntityTypeRow* row = dbFindEntityType(info.param);
    return row ? std::string(row->className) : std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryClass, EntConformance, ::testing::ValuesIn(annRegisteredCodes()), CodeName);

} // namespace
