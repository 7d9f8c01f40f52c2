// The row descriptor and the general rows of the property grid: counts by type and needle plan,
// row layout and availability, texts, edits with their reports, refused edits, long lists and
// the order of list items.
#include "db_entity_test_support.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_desc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Record rows give and take a record's serial as decimal text. The digits std::to_string makes are
// plain ASCII, so widening them one by one gives the UTF-16 text, 12 becoming u"12".
std::u16string Serial16(int32_t serial)
{
    std::u16string text;
    for (const char c : std::to_string(serial))
        text += static_cast<char16_t>(c);
    return text;
}

// A needle plan for every drawing whose first user integer is 1; needle data in the entity's key
// band above 1000.
struct NeedlePlanScope {
    // Setting hooks hands back the ones in force before, and the destructor puts those back, so a
    // test that declares this scope leaves no needle plan behind even when an ASSERT ends it
    // early.
    NeedlePlanScope()
    {
        DbNeedleHooks hooks;
        hooks.hasPlan = [](const ZvDbDrawing& d) { return d.userInts[0] == 1; };
        hooks.entityHasData = [](const ZvDbEntity& e) { return e.Key() >= 1000; };
        // Switching needle data on stores key 1000, the lowest key entityHasData accepts, and
        // switching it off stores 0. Either way the key the entity had before is lost, so a test
        // cannot check both its key and its needle row.
        hooks.setEntityData = [](ZvDbEntity& e, bool on) { return e.SetKey(on ? 1000 : 0); };
        old = dbSetNeedleHooks(hooks);
    }
    ~NeedlePlanScope() { dbSetNeedleHooks(old); }
    DbNeedleHooks old;
};

// An entity that has one row of its own, 6000, whose edits it counts with its updates.
class RowEnt : public TestEnt {
public:
    using TestEnt::TestEnt;
    int32_t GetPropRowCount() const override { return 1; }
    // The index counts from 0 within the class's own rows, not within the whole grid: behind 17
    // general rows, grid row 17 is row 0 here.
    bool GetPropRow(int32_t n, ZvPropDesc& desc) const override
    {
        if (n != 0)
            return false;
        desc.Set(6000, kPropEditField, u"Own", 0);
        return true;
    }
    // Answering false for a foreign identifier is what lets PutPropTextAll refuse 6001 and skip
    // the update. A true for every identifier would make unknown rows look edited.
    bool PutPropText(int32_t propId, std::u16string_view text) override
    {
        if (propId != 6000)
            return false;
        ownText = text;
        return true;
    }
    // Counts the call and still runs the base update, so the entity behaves like a plain TestEnt
    // apart from the counter.
    void Update() override
    {
        ++updates;
        TestEnt::Update();
    }
    std::u16string ownText;
    int32_t updates = 0;
};

// Deriving from EntityDrawing puts the drawing, its model block and its ready-made records in
// plain reach of the tests. GoogleTest makes a new fixture object for each test, so changes to the
// drawing do not carry over.
class DbPropRows : public ::testing::Test, public EntityDrawing {
protected:
    // Reads every row through one descriptor, which works because setting a row replaces all that
    // the row before it left there. The identifiers come back in grid order.
    std::vector<int32_t> RowIds(const ZvDbEntity& e)
    {
        std::vector<int32_t> ids;
        ZvPropDesc desc;
        for (int32_t n = 0; n < e.GetPropRowCountAll(); ++n) {
            EXPECT_TRUE(e.GetPropRowAll(n, desc)) << n;
            ids.push_back(desc.id);
        }
        return ids;
    }
    // Searches the general rows only, so a row of the class such as 6000 is not found. A missing
    // row is recorded as a failure and the last descriptor read is returned, so checks that follow
    // it in the test may fail as well.
    ZvPropDesc Row(const ZvDbEntity& e, int32_t propId)
    {
        ZvPropDesc desc;
        for (int32_t n = 0; n < e.GetGeneralRowCount(); ++n) {
            EXPECT_TRUE(e.GetGeneralRow(n, desc));
            if (desc.id == propId)
                return desc;
        }
        ADD_FAILURE() << "no row " << propId;
        return desc;
    }
    // A refused read is recorded as a failure without ending the test, and the comparison that
    // follows then usually fails too.
    std::u16string Text(const ZvDbEntity& e, int32_t propId)
    {
        std::u16string text;
        EXPECT_TRUE(e.GetGeneralRowText(propId, text)) << propId;
        return text;
    }
};

TEST(DbPropDesc, SetSplitsCaptionAndHintAndCutsThem)
{
    ZvPropDesc desc;
    EXPECT_EQ(desc.id, 0);
    EXPECT_EQ(desc.editKind, kPropEditField);
    // The item and the short text are leftovers put there on purpose: the Set below has to drop
    // both, or a descriptor used for several rows would carry one row's list into the next.
    desc.AddItem(5);
    desc.shortTexts[0] = u"old";
    EXPECT_FALSE(desc.Set(5002, kPropEditField, u"Key//the host's number", kPropFlagSecondOption));
    EXPECT_EQ(desc.caption, u"Key");
    EXPECT_EQ(desc.valueText, u"the host's number");
    EXPECT_EQ(desc.ItemCount(), 0);
    EXPECT_TRUE(desc.shortTexts[0].empty());
    EXPECT_TRUE(desc.secondOption);
    EXPECT_FALSE(desc.readOnly);

    // The caption ends at the length limit of 31 characters and the hint is what follows the last
    // "//". Of 40 c's with "//a//b" behind them, 31 c's and the hint "b" remain, and "a" appears
    // in neither.
    const std::u16string longCaption(40, u'c');
    EXPECT_TRUE(desc.Set(1, kPropEditList, longCaption + u"//a//b", kPropFlagUnavailable));
    EXPECT_EQ(desc.caption, std::u16string(31, u'c'));
    EXPECT_EQ(desc.valueText, u"b");
    EXPECT_TRUE(desc.unavailable);
    // An unavailable row is read-only too, though only the unavailable flag was passed. The
    // reverse does not hold: the next Set passes the read-only flag and leaves the row available.
    EXPECT_TRUE(desc.readOnly);
    // The hint has a limit of its own, 255 characters, so 45 of the 300 h's are cut.
    desc.Set(1, kPropEditField, u"Plain" + std::u16string(300, u' ') + u"//" + std::u16string(300, u'h'), kPropFlagReadOnly);
    EXPECT_EQ(desc.valueText.size(), 255u);
    EXPECT_TRUE(desc.readOnly);
    EXPECT_FALSE(desc.unavailable);
    desc.Set(1, kPropEditField, u"No hint", 0);
    EXPECT_EQ(desc.caption, u"No hint");
    EXPECT_TRUE(desc.valueText.empty());

    // Short texts hold 15 characters: of the 18 given, "fgh" is cut.
    desc.SetShortTexts(u"0123456789abcdefgh", u"yes", u"");
    EXPECT_EQ(desc.shortTexts[0], u"0123456789abcde");
    EXPECT_EQ(desc.shortTexts[1], u"yes");
}

// The item list grows as needed, with no fixed capacity at which further items would be dropped.
TEST(DbPropDesc, ListsKeepEveryItem)
{
    ZvPropDesc desc;
    for (int32_t i = 0; i < 2500; ++i)
        desc.AddItem(i);
    ASSERT_EQ(desc.ItemCount(), 2500);
    EXPECT_EQ(desc.items.back(), 2499);
}

// A plain entity has 16 general rows, the elevation row last. The class flag takes that row away,
// which leaves 15 and the fill alpha row last, and a needle plan appends one row, giving 17 or 16.
// Checking the last identifier with the count shows which row came or went, not only how many.
TEST_F(DbPropRows, GeneralRowCountsByTypeAndNeedlePlan)
{
    NeedlePlanScope needles;
    // The point and the polyline say in their class records that they show no elevation row.
    const auto make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> { return std::make_unique<TestEnt>(&b); };
    // Class records are kept by entity type outside the drawing, so the old ones are held here and
    // put back at the end. Otherwise later tests would get points and polylines without an
    // elevation row.
    const DbEntityClass oldPoint = dbSetEntityClass(kEntTypePoint, {.make = make, .caps = kDbClassNoElevationRow});
    const DbEntityClass oldPline = dbSetEntityClass(kEntTypePolyline, {.make = make, .caps = kDbClassNoElevationRow});
    struct Case {
        uint16_t type;
        bool plan;
        int32_t count;
        int32_t last;
    } const cases[] = {
        {kEntTypeLine, false, 16, kEntPropZ},          {kEntTypePoint, false, 15, kEntPropFillAlpha},
        {kEntTypePolyline, false, 15, kEntPropFillAlpha}, {kEntTypeCircle, false, 16, kEntPropZ},
        {kEntTypeLine, true, 17, kEntPropNeedle},      {kEntTypePoint, true, 16, kEntPropNeedle},
    };
    for (const Case& c : cases) {
        // Set anew for each case and before any row is asked for, because the hook reads this
        // integer whenever it has to say whether the drawing has a plan.
        drw.userInts[0] = c.plan ? 1 : 0;
        const TestEnt* ent = Add(c.type);
        EXPECT_EQ(ent->GetGeneralRowCount(), c.count) << c.type;
        // TestEnt has no rows of its own, so the count of the whole grid equals the general count.
        EXPECT_EQ(ent->GetPropRowCountAll(), c.count) << c.type;
        ZvPropDesc desc;
        ASSERT_TRUE(ent->GetGeneralRow(c.count - 1, desc));
        EXPECT_EQ(desc.id, c.last) << c.type;
        // Both ends are checked: the index one past the last row and a negative one are answered
        // with false.
        EXPECT_FALSE(ent->GetGeneralRow(c.count, desc));
        EXPECT_FALSE(ent->GetGeneralRow(-1, desc));
    }
    dbSetEntityClass(kEntTypePoint, oldPoint);
    dbSetEntityClass(kEntTypePolyline, oldPline);
}

TEST_F(DbPropRows, GeneralRowsThenTheClassRows)
{
    NeedlePlanScope needles;
    drw.userInts[0] = 1;
    // AddEntity takes over the unique_ptr, so the block owns the entity and the returned pointer
    // is only borrowed. The cast holds because the object handed in is a RowEnt. Layer and
    // linetype are stored by hand, as this entity does not come from the fixture's Add.
    auto* ent = static_cast<RowEnt*>(model->AddEntity(std::make_unique<RowEnt>(model)));
    ent->StoreLayer(layer0);
    ent->StoreLinetype(continuous);
    // With the plan on there are 17 general rows, the caption row with identifier 0 first and the
    // needle row 5018 last. The class's row 6000 follows them. The identifiers are not in rising
    // order, so the list pins the layout itself.
    const std::vector<int32_t> expected{0,    5001, 5002, 5003, 5020, 5021, 5022, 5023, 5052,
                                        5053, 5054, 5055, 5008, 5012, 5017, 5051, 5018, 6000};
    EXPECT_EQ(RowIds(*ent), expected);

    ZvPropDesc desc;
    ASSERT_TRUE(ent->GetGeneralRow(0, desc));
    EXPECT_EQ(desc.editKind, kPropEditCaption);
    EXPECT_EQ(desc.caption, yqLangText(u"PROP_GENERAL"));
    EXPECT_TRUE(desc.readOnly);
    // The caption, the identifier and the four extents cannot be edited, while the rows of the
    // next loop can. Rows 5008, 5012 and 5017 are in neither loop.
    for (const int32_t id : {5001, 5052, 5053, 5054, 5055})
        EXPECT_TRUE(Row(*ent, id).readOnly) << id;
    for (const int32_t id : {5002, 5003, 5020, 5021, 5022, 5023, 5051})
        EXPECT_FALSE(Row(*ent, id).readOnly) << id;
    const ZvPropDesc needle = Row(*ent, kEntPropNeedle);
    EXPECT_EQ(needle.editKind, kPropEditChoice);
    // The place of each short text is the value it stands for: the row's text is "0" for no and
    // "1" for yes. Swapping the two would show the opposite of what the entity holds.
    EXPECT_EQ(needle.shortTexts[0], yqLangText(u"PROP_NO"));
    EXPECT_EQ(needle.shortTexts[1], yqLangText(u"PROP_YES"));
    EXPECT_TRUE(needle.shortTexts[2].empty());
}

// Two conditions build on each other. The filling row needs an outline that is closed, and the
// colour and alpha rows also need a solid filling. The polyline is taken through open, closed with
// no filling, closed and solid, closed with lines, and only the third state opens all three rows.
TEST_F(DbPropRows, FillingRowsAreAvailableOnlyWhereAFillingShows)
{
    TestEnt* open = Add(kEntTypePolyline);
    EXPECT_TRUE(Row(*open, kEntPropFilling).unavailable);
    EXPECT_TRUE(Row(*open, kEntPropFillColor).unavailable);
    EXPECT_TRUE(Row(*open, kEntPropFillAlpha).unavailable);

    TestEnt* closed = Add(kEntTypePolyline);
    closed->flags |= kEntFlagClosed;
    EXPECT_FALSE(Row(*closed, kEntPropFilling).unavailable);
    EXPECT_TRUE(Row(*closed, kEntPropFillColor).unavailable); // filled with nothing
    closed->SetFilling(solid);
    EXPECT_FALSE(Row(*closed, kEntPropFillColor).unavailable);
    EXPECT_FALSE(Row(*closed, kEntPropFillAlpha).unavailable);
    ZvDbFilling* lines = drw.Fillings().Add(u"Lines", kFillLines);
    closed->SetFilling(lines);
    EXPECT_TRUE(Row(*closed, kEntPropFillColor).unavailable);
    EXPECT_TRUE(Row(*closed, kEntPropFillAlpha).unavailable);

    // The point says in its class record that its mark takes the fill colour.
    const auto make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> { return std::make_unique<TestEnt>(&b); };
    // With this flag the colour row opens on a solid filling although a point has no outline to
    // close. The filling row itself stays unavailable, so the two rows are decided separately.
    const DbEntityClass oldPoint = dbSetEntityClass(kEntTypePoint, {.make = make, .caps = kDbClassFilledMark});
    TestEnt* point = Add(kEntTypePoint);
    point->SetFilling(solid);
    EXPECT_FALSE(Row(*point, kEntPropFillColor).unavailable);
    EXPECT_TRUE(Row(*point, kEntPropFilling).unavailable);
    dbSetEntityClass(kEntTypePoint, oldPoint);
}

TEST_F(DbPropRows, ColourRowsListTheUsedColoursAndTheEntitysOwn)
{
    TestEnt* ent = Add();
    ent->SetColor(0x00123456u);
    // Taken before the row is built, because building the colour row adds the entity's own colour
    // to the drawing's used colours when it is missing there. That is why the list is longer by
    // one afterwards.
    const size_t before = drw.UsedColors().size();
    const ZvPropDesc row = Row(*ent, kEntPropColor);
    ASSERT_EQ(drw.UsedColors().size(), before + 1);
    // The items are the indices 0 to before, which is before + 1 colours, and one closing item for
    // choosing more colours, so before + 2 in all.
    ASSERT_EQ(row.ItemCount(), static_cast<int32_t>(before + 2));
    for (size_t i = 0; i <= before; ++i)
        EXPECT_EQ(row.items[i], static_cast<int32_t>(i));
    EXPECT_EQ(row.items.back(), kPropItemMoreColors);
    // A colour row's text is the index of the colour in the used list, not the colour value
    // itself.
    EXPECT_EQ(Text(*ent, kEntPropColor), u"10");
    EXPECT_EQ(Row(*ent, kEntPropFillColor).items.back(), kPropItemMoreFillColors);
    EXPECT_EQ(Text(*ent, kEntPropFillColor), u"0"); // by layer, the first default
}

TEST_F(DbPropRows, RecordRowsOfferEveryLiveRecordSortedByName)
{
    TestEnt* ent = Add();
    // "b" is added ahead of "A", so the expected order cannot come from the order of adding. The
    // deleted layer still gets a serial but must not be offered.
    ZvDbLayer* b = drw.Layers().AddLayer(u"b");
    ZvDbLayer* a = drw.Layers().AddLayer(u"A");
    ZvDbLayer* gone = drw.Layers().AddLayer(u"Gone");
    ASSERT_TRUE(drw.Layers().MarkDeleted(*gone));
    const ZvPropDesc layersRow = Row(*ent, kEntPropLayer);
    EXPECT_EQ(layersRow.items, (std::vector<int32_t>{layer0->Serial(), a->Serial(), b->Serial(), cut->Serial()}));
    EXPECT_EQ(Row(*ent, kEntPropLinetype).items, (std::vector<int32_t>{continuous->Serial(), dashed->Serial()}));
}

TEST_F(DbPropRows, LayerListsBeyondTwoThousandKeepEveryLayer)
{
    // Appended as the file reader appends them and sorted once: AddLayer sorts the table again
    // after each addition.
    for (int32_t i = 0; i < 2100; ++i) {
        const std::string name = "L" + std::to_string(i);
        // A record made this way comes without a name or an identifier, so both are set by hand.
        // The sorted index is built once after the loop, before AddLayer and the row depend on the
        // order of the names.
        ZvDbLayer* layer = drw.Layers().ReadRecord();
        ASSERT_NE(layer, nullptr);
        layer->SetName(std::u16string(name.begin(), name.end()));
        layer->id = drw.NextId();
    }
    drw.Layers().BuildSortedIndex();
    ZvDbLayer* last = drw.Layers().AddLayer(u"zzz last");
    TestEnt* ent = Add();
    const ZvPropDesc row = Row(*ent, kEntPropLayer);
    // 2100 layers from the loop, layer0, cut and the last one added make 2103. The name "zzz last"
    // sorts behind all others, so its serial sits well past item 2000, and the edit below shows
    // that such an item can also be chosen.
    ASSERT_EQ(row.ItemCount(), 2103);
    EXPECT_EQ(row.items.back(), last->Serial());
    EXPECT_TRUE(ent->PutPropTextAll(kEntPropLayer, Serial16(last->Serial())));
    EXPECT_EQ(ent->Layer(), last);
}

TEST_F(DbPropRows, SortingByNameAndByFillingClass)
{
    ZvDbFilling* hatchB = drw.Fillings().Add(u"Hatch b", kFillLines);
    ZvDbFilling* hatchA = drw.Fillings().Add(u"hatch A", kFillHatch);
    ZvPropDesc desc;
    desc.Set(kEntPropFilling, kPropEditList, u"Filling", 0);
    // The serials go in as hatchB, solid, hatchA, none, an order that differs from the expected
    // one at every place, so a sort that did nothing would fail.
    for (const ZvDbFilling* f : {hatchB, solid, hatchA, none})
        desc.AddItem(f->Serial());
    desc.AddItem(99999); // no record: last
    desc.SortItems(drw);
    EXPECT_EQ(desc.items,
              (std::vector<int32_t>{none->Serial(), solid->Serial(), hatchA->Serial(), hatchB->Serial(), 99999}));

    // SortItems picks the table to look serials up in from the row's identifier. Row 3051 is
    // treated as a list of layers just like the entity's own layer row.
    desc.Set(3051, kPropEditList, u"Layer", 0);
    for (const ZvDbLayer* l : {cut, layer0})
        desc.AddItem(l->Serial());
    desc.SortItems(drw);
    EXPECT_EQ(desc.items, (std::vector<int32_t>{layer0->Serial(), cut->Serial()}));

    // Row 5002 names no kind of record, so its numbers are not looked up and the items keep the
    // order in which they were added.
    desc.Set(5002, kPropEditList, u"Unsorted", 0);
    for (const ZvDbLayer* l : {cut, layer0})
        desc.AddItem(l->Serial());
    desc.SortItems(drw);
    EXPECT_EQ(desc.items, (std::vector<int32_t>{cut->Serial(), layer0->Serial()}));
}

TEST_F(DbPropRows, RowTextsOfIdentifierKeyRecordsLengthsAndExtents)
{
    TestEnt* ent = Add();
    ent->id = 26;
    ent->StoreKey(-4);
    ent->start = {1.0, 2.0};
    ent->end = {4.0, 2.5};
    // The extents follow from start and end only after an update. Without this call the four
    // extent rows would not show the new points.
    ent->Update();
    ent->StoreLtScale(0.5);
    ent->SetElevation(-1.25);
    drw.settings.linearPrecision = 0;
    EXPECT_EQ(Text(*ent, kEntPropId), u"26 (1a)");
    EXPECT_EQ(Text(*ent, kEntPropKey), u"-4");
    // The rows of the upper bounds add the size in brackets after two spaces: x runs from 1 to 4,
    // hence "+3", and y from 2 to 2.5, hence "+0.50". The number of decimals is read from the
    // drawing at each call, so changing it needs no update of the entity.
    EXPECT_EQ(Text(*ent, kEntPropXMax), u"4  (+3)");
    drw.settings.linearPrecision = 2;
    EXPECT_EQ(Text(*ent, kEntPropXMin), u"1.00");
    EXPECT_EQ(Text(*ent, kEntPropYMin), u"2.00");
    EXPECT_EQ(Text(*ent, kEntPropYMax), u"2.50  (+0.50)");
    EXPECT_EQ(Text(*ent, kEntPropLtScale), u"0.50");
    EXPECT_EQ(Text(*ent, kEntPropZ), u"-1.25");
    EXPECT_EQ(Text(*ent, kEntPropLayer), Serial16(layer0->Serial()));
    EXPECT_EQ(Text(*ent, kEntPropLinetype), Serial16(continuous->Serial()));
    EXPECT_EQ(Text(*ent, kEntPropFilling), Serial16(none->Serial()));
    EXPECT_EQ(Text(*ent, kEntPropFillAlpha), u"255");
    // The needle row answers with a text even though this drawing has no plan and does not list
    // the row.
    EXPECT_EQ(Text(*ent, kEntPropNeedle), u"0");
    std::u16string text;
    // 5030 is no general row, and 0 is the caption row, which has an identifier but no text.
    EXPECT_FALSE(ent->GetGeneralRowText(5030, text));
    EXPECT_FALSE(ent->GetGeneralRowText(0, text));
}

// Lineweights are held as thousandths, so 350 reads "0.350". Only -1 looks at the layer and shows
// its value in brackets, where -3 reads "default" and -2 reads "?". For an entity value of -2, -3
// or 130 the layer's 350 plays no part.
TEST_F(DbPropRows, LineweightRowTexts)
{
    TestEnt* ent = Add();
    ASSERT_TRUE(layer0->SetLineweight(350));
    struct Case {
        int32_t layerValue;
        int32_t value;
        std::u16string_view text;
    } const cases[] = {
        {350, -1, u"ByLayer (0.350)"}, {-3, -1, u"ByLayer (default)"}, {-2, -1, u"ByLayer (?)"},
        {350, -2, u"ByBlock"},         {350, -3, u"Default (0.250)"},  {350, 130, u"0.130"},
    };
    for (const Case& c : cases) {
        layer0->SetLineweight(c.layerValue);
        ent->StoreLineweight(c.value);
        EXPECT_EQ(Text(*ent, kEntPropLineweight), c.text) << c.value;
    }
}

// Each predicate is asked after the edit, after the undo and after the redo, so it must be false
// before its edit. The cases build on one another, as the redo leaves the value in place: undoing
// "ByBlock" goes back to 350. Colour texts are indices into the used colours, so "2" gives
// 0x80000001.
TEST_F(DbPropRows, EditsGoThroughTheReportingSettersWithUndo)
{
    TestEnt* ent = Add();
    struct Case {
        int32_t id;
        std::u16string_view text;
        std::function<bool(const TestEnt&)> changed;
    } const cases[] = {
        {kEntPropKey, u"7", [](const TestEnt& e) { return e.Key() == 7; }},
        {kEntPropLineweight, u"0.35", [](const TestEnt& e) { return e.Lineweight() == 350; }},
        {kEntPropLineweight, u"ByBlock", [](const TestEnt& e) { return e.Lineweight() == -2; }},
        {kEntPropZ, u" 2.5 ", [](const TestEnt& e) { return e.Elevation() == 2.5; }},
        {kEntPropLtScale, u"3", [](const TestEnt& e) { return e.LtScale() == 3.0; }},
        {kEntPropFillAlpha, u"100", [](const TestEnt& e) { return e.FillAlpha() == 100; }},
        {kEntPropColor, u"2", [](const TestEnt& e) { return e.Color() == 0x80000001u; }},
        {kEntPropFillColor, u"3", [](const TestEnt& e) { return e.FillColor() == 0x80000002u; }},
    };
    for (const Case& c : cases) {
        drw.modified = false;
        // The group is closed before Undo is called, which makes the edit one finished step that a
        // single undo takes back.
        drw.UndoManager().BeginGroup();
        EXPECT_TRUE(ent->PutPropTextAll(c.id, c.text)) << c.id;
        drw.UndoManager().EndGroup();
        EXPECT_TRUE(c.changed(*ent)) << c.id;
        EXPECT_TRUE(drw.modified) << c.id;
        ASSERT_TRUE(drw.UndoManager().Undo(*model)) << c.id;
        EXPECT_FALSE(c.changed(*ent)) << c.id;
        ASSERT_TRUE(drw.UndoManager().Redo(*model)) << c.id;
        EXPECT_TRUE(c.changed(*ent)) << c.id;
    }
    EXPECT_TRUE(ent->PutPropTextAll(kEntPropLayer, Serial16(cut->Serial())));
    EXPECT_EQ(ent->Layer(), cut);
}

TEST_F(DbPropRows, TextsWithoutAUsableValueChangeNothing)
{
    TestEnt* ent = Add();
    ent->StoreKey(3);
    ent->SetElevation(1.0);
    // Cleared after the setup, so that a true at the end can only come from one of the edits
    // below.
    drw.modified = false;
    struct Case {
        int32_t id;
        std::u16string_view text;
        bool handled;
    } const cases[] = {
        {kEntPropKey, u"abc", false},       {kEntPropKey, u"", false},         {kEntPropKey, u"12.7", false},
        {kEntPropZ, u"1,5", false},         {kEntPropZ, u"up", false},         {kEntPropLtScale, u"x", false},
        {kEntPropLineweight, u"32.6", false}, {kEntPropLineweight, u"thick", false}, {kEntPropColor, u"red", false},
        {kEntPropLayer, u"Cut", false},     {kEntPropFilling, u"?", false},    {kEntPropFillAlpha, u"", false},
        // Handled, but nothing to take.
        {kEntPropColor, u"999", true},      {kEntPropColor, u"-1", true},      {kEntPropLayer, u"99999", true},
        {kEntPropLtScale, u"5000", true},   {kEntPropKey, u"3", true},
        // No editable general row and no row of the class.
        {kEntPropId, u"5", false},          {kEntPropXMin, u"0", false},       {6000, u"1", false},
    };
    // The answer tells whether the text could be read for that row, not whether anything changed.
    // "abc" is no key and gives false; "999" is a readable index with no colour behind it and
    // gives true. Both leave the entity and the modified mark alone.
    for (const Case& c : cases)
        EXPECT_EQ(ent->PutPropTextAll(c.id, c.text), c.handled) << c.id << " " << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(ent->Key(), 3);
    EXPECT_EQ(ent->Elevation(), 1.0);
    EXPECT_EQ(ent->Layer(), layer0);
    EXPECT_EQ(ent->Lineweight(), -1);
    EXPECT_EQ(ent->Color(), kDbColorByLayer);
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbPropRows, LockedLayerOrReadOnlyDrawingRefusesEveryEdit)
{
    TestEnt* ent = Add();
    layer0->SetLocked(true);
    EXPECT_FALSE(ent->PutPropTextAll(kEntPropKey, u"5"));
    // Moving the entity to another layer is refused as well, so a locked layer cannot be left by
    // way of the grid.
    EXPECT_FALSE(ent->PutPropTextAll(kEntPropLayer, u"1"));
    layer0->SetLocked(false);
    drw.readOnly = true;
    EXPECT_FALSE(ent->PutPropTextAll(kEntPropKey, u"5"));
    drw.readOnly = false;
    EXPECT_EQ(ent->Key(), 0);
    // Checked before the last edit, which is taken once lock and read-only mark are gone. That
    // edit shows the refusals came from those two states and not from the text.
    EXPECT_FALSE(drw.modified);
    EXPECT_TRUE(ent->PutPropTextAll(kEntPropKey, u"5"));
    EXPECT_EQ(ent->Key(), 5);
}

TEST_F(DbPropRows, ClassRowsAreEditedAndTheEntityUpdated)
{
    auto* ent = static_cast<RowEnt*>(model->AddEntity(std::make_unique<RowEnt>(model)));
    ent->StoreLayer(layer0);
    // Adding the entity may already have updated it, so the test compares with the count at this
    // point. An edit that is taken adds exactly one update, a refused one adds none.
    const int32_t updates = ent->updates;
    EXPECT_TRUE(ent->PutPropTextAll(6000, u"own text"));
    EXPECT_EQ(ent->ownText, u"own text");
    EXPECT_EQ(ent->updates, updates + 1);
    EXPECT_FALSE(ent->PutPropTextAll(6001, u"x"));
    EXPECT_EQ(ent->updates, updates + 1);
}

TEST_F(DbPropRows, NeedleRowReadsAndSwitchesThroughItsHooks)
{
    NeedlePlanScope needles;
    TestEnt* ent = Add();
    // The text is valid, but without a plan the row does not exist, so the edit is refused before
    // the hook could change the key.
    EXPECT_FALSE(ent->PutPropTextAll(kEntPropNeedle, u"1")); // no plan: no row
    drw.userInts[0] = 1;
    EXPECT_TRUE(ent->PutPropTextAll(kEntPropNeedle, u"1"));
    EXPECT_EQ(Text(*ent, kEntPropNeedle), u"1");
    EXPECT_TRUE(ent->PutPropTextAll(kEntPropNeedle, u"0"));
    EXPECT_EQ(Text(*ent, kEntPropNeedle), u"0");
    EXPECT_FALSE(ent->PutPropTextAll(kEntPropNeedle, u"on"));
}

// The parser writes to the entity itself. Names are matched without regard to case, numbers are
// scaled by 1000, so "0.25" gives 250, and "-2" is taken as the special value and not scaled. The
// order of the cases matters: a refused text must leave the value of the case before it, 32500
// after "32.6" and -2 after the empty text.
TEST_F(DbPropRows, EntityLineweightTexts)
{
    TestEnt* ent = Add();
    struct Case {
        std::u16string_view text;
        bool taken;
        int32_t value;
    } const cases[] = {
        {u"bylayer", true, -1}, {u"0.25", true, 250}, {u"Default", true, -3}, {u"32.5", true, 32500},
        {u"32.6", false, 32500}, {u"-2", true, -2},  {u"", false, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbParseEntityLineweight(c.text, *ent), c.taken) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(ent->Lineweight(), c.value);
    }
}

} // namespace
