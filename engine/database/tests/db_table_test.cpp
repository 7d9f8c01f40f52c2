// Symbol tables: adding, finding, renaming, deleting and purging records in each table, reserved
// records, generated names, the sorted index, renumbering and record handles.
#include "engine/base/yqlang.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the drawing's symbol tables through the rules they share, then through rules that belong to
// single tables, and last through the file form of a record's common part. A TableCase pairs a
// record kind with a function that adds a record, so one test body can drive nine tables without
// knowing how each makes its records. Most tests build their own drawing, which owns the tables
// and hands out the identifiers. The DbRecordFile tests write a record to memory with SaveCommon,
// or lay out its bytes by hand, and read it with LoadCommon into a second record that stands
// outside the tables.
struct TableCase {
    const char* what;
    uint16_t kind;
    // Adds a record to the drawing's table (after what the table needs first).
    std::function<ZvDbTableRecord*(ZvDbDrawing&, std::u16string_view)> add;
    std::u16string firstGeneratedName; // empty: the table makes up no names
};

// Each function returns null when the table refuses the name, so a caller can tell a refusal from
// a new record. An empty firstGeneratedName makes the shared test skip its last step.
std::vector<TableCase> AllTables()
{
    return {
        {"layers", kDbKindLayer, [](ZvDbDrawing& d, std::u16string_view n) { return d.Layers().AddLayer(n); }, u"Layer1"},
        {"linetypes", kDbKindLinetype,
         [](ZvDbDrawing& d, std::u16string_view n) { return d.Linetypes().AddLinetype(n); }, u""},
        {"text styles", kDbKindTextStyle,
         [](ZvDbDrawing& d, std::u16string_view n) { return d.TextStyles().AddTextStyle(n); }, u"Style1"},
        {"dimension styles", kDbKindDimStyle,
         [](ZvDbDrawing& d, std::u16string_view n) { return d.DimStyles().AddDimStyle(n); }, u"Style1"},
        {"point styles", kDbKindPntStyle,
         [](ZvDbDrawing& d, std::u16string_view n) {
             // This runs before every add, so the same drawing sees AddStandard several times. The
             // shared test therefore also relies on repeated calls not disturbing the records
             // already there.
             d.PntStyles().AddStandard();
             return d.PntStyles().AddPntStyle(n);
         },
         u"Style1"},
        {"images", kDbKindImage, [](ZvDbDrawing& d, std::u16string_view n) { return d.Images().AddBlank(n); }, u"_01"},
        {"multiline styles", kDbKindMlineStyle,
         [](ZvDbDrawing& d, std::u16string_view n) -> ZvDbTableRecord* {
             // Comes before the empty-name check, so the standard style exists even when no record
             // is added.
             dbMlineStyleAddStandard(d.MlineStyles());
             if (n.empty())
                 return nullptr;
             // Multiline styles other than "Standard" come from files; a plain record stands in.
             auto style = std::make_unique<ZvDbMlineStyle>(d);
             // Append is handed a finished record, so the taken name is refused here. The search
             // ignores letter case, which gives the null the shared test expects for "aLPHA" after
             // "Alpha".
             if (d.MlineStyles().FindByName(n))
                 return nullptr;
             style->SetName(n);
             // The identifier has to come from the drawing's counter, because the shared test
             // compares the new record's id with IdCounter().
             style->id = d.NextId();
             return d.MlineStyles().Append(std::move(style));
         },
         u""},
        {"fillings", kDbKindFilling, [](ZvDbDrawing& d, std::u16string_view n) { return d.Fillings().Add(n, kFillLines); },
         u"HatchStyle1"},
        {"blocks", kDbKindBlock,
         [](ZvDbDrawing& d, std::u16string_view n) {
             // Model space goes in first, so the block added next takes its identifier after it
             // and is the newest record of the drawing.
             d.Blocks().AddModelSpace();
             return d.Blocks().AddBlock(n);
         },
         u"Block 1"},
    };
}

// Every case gets a fresh drawing, and the steps build on each other: the rename needs two
// records, the purge needs a marked one, and the generated name needs a table where the first
// number is free.
TEST(DbSymbolTable, EachTableAddsFindsRenamesDeletesAndPurges)
{
    for (const TableCase& t : AllTables()) {
        SCOPED_TRACE(t.what);
        ZvDbDrawing drw;
        ZvDbSymbolTable& table = *drw.TableOf(t.kind);
        ZvDbTableRecord* alpha = t.add(drw, u"Alpha");
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(alpha->kind, t.kind);
        EXPECT_EQ(alpha->family, kDbRecordFamily);
        // The newest record holds the last identifier handed out, even when the add function put a
        // standard record in before it.
        EXPECT_EQ(alpha->id, drw.IdCounter());
        EXPECT_EQ(&alpha->Drawing(), &drw);
        // Nothing has called SetCurrent, so the table chose a current record by itself. It need
        // not be alpha, since some cases add a standard record first.
        EXPECT_NE(table.CurrentRecord(), nullptr);

        EXPECT_EQ(table.FindByName(u"ALPHA"), alpha);
        EXPECT_EQ(table.FindByName(u"alpha"), alpha);
        EXPECT_EQ(t.add(drw, u"aLPHA"), nullptr) << "a name taken in another letter case";

        ZvDbTableRecord* beta = t.add(drw, u"Beta");
        ASSERT_NE(beta, nullptr);
        // The new name differs from beta's only in letter case, so it counts as taken and alpha
        // keeps its old name.
        EXPECT_FALSE(table.RenameRecord(u"BETA", *alpha));
        EXPECT_TRUE(table.RenameRecord(u"Gamma", *alpha));
        EXPECT_EQ(table.FindByName(u"gamma"), alpha);
        EXPECT_EQ(table.FindByName(u"Alpha"), nullptr);
        // An empty new name is reported as a success but changes nothing, so a true result does
        // not prove that the name is now the one passed in.
        EXPECT_TRUE(table.RenameRecord(u"", *alpha));
        EXPECT_EQ(alpha->Name(), u"Gamma");

        // Taken as a baseline rather than a fixed number, because some cases hold a standard
        // record or model space besides Alpha and Beta.
        const int32_t live = table.CountLive();
        EXPECT_TRUE(table.MarkDeleted(*alpha));
        // Marking works once per record. The second call returns false and the live count drops by
        // one, not two.
        EXPECT_FALSE(table.MarkDeleted(*alpha));
        EXPECT_TRUE(alpha->IsDeleted());
        EXPECT_EQ(table.CountLive(), live - 1);
        EXPECT_EQ(table.FindByName(u"Gamma"), alpha) << "a marked record stays until the purge";
        // The purge returns how many records it freed. From here on alpha points to freed memory
        // and must not be used, only searched for by name.
        EXPECT_EQ(table.PurgeDeleted(), 1);
        EXPECT_EQ(table.FindByName(u"Gamma"), nullptr);
        EXPECT_EQ(table.CountLive(), live - 1);

        if (!t.firstGeneratedName.empty()) {
            // Alpha is gone and Beta carries no number, so the first number of the table's pattern
            // is free.
            ZvDbTableRecord* unnamed = t.add(drw, u"");
            ASSERT_NE(unnamed, nullptr);
            EXPECT_EQ(unnamed->Name(), t.firstGeneratedName);
        }
    }
}

TEST(DbSymbolTable, ReservedRecordsCanNeitherBeRenamedNorDeleted)
{
    ZvDbDrawing drw;
    // Several names are given in another letter case, such as "byblock" and "STANDARD", because a
    // record is recognised as reserved without regard to case.
    std::vector<std::pair<ZvDbSymbolTable*, ZvDbTableRecord*>> reserved{
        {&drw.Layers(), drw.Layers().AddLayer(u"0")},
        {&drw.Linetypes(), drw.Linetypes().AddLinetype(u"Continuous")},
        {&drw.Linetypes(), drw.Linetypes().AddLinetype(u"BYLAYER")},
        {&drw.Linetypes(), drw.Linetypes().AddLinetype(u"byblock")},
        {&drw.TextStyles(), drw.TextStyles().AddTextStyle(u"Standard")},
        {&drw.DimStyles(), drw.DimStyles().AddDimStyle(u"STANDARD")},
        {&drw.PntStyles(), drw.PntStyles().AddStandard()},
        {&drw.MlineStyles(), dbMlineStyleAddStandard(drw.MlineStyles())},
        {&drw.Blocks(), drw.Blocks().AddModelSpace()},
    };
    for (auto [table, record] : reserved) {
        ASSERT_NE(record, nullptr);
        SCOPED_TRACE(std::string(record->Name().begin(), record->Name().end()));
        // A copy, so the last check compares the name with what it was before the attempts and not
        // with itself.
        const std::u16string name = record->Name();
        EXPECT_TRUE(record->IsReserved());
        EXPECT_FALSE(table->RenameRecord(u"Other", *record));
        EXPECT_FALSE(table->MarkDeleted(*record));
        // Both ways of deleting must refuse and leave the record alive, since the lines below
        // still read it through the same pointer.
        EXPECT_FALSE(table->DeleteRecord(record));
        EXPECT_FALSE(table->DeleteObject(record));
        EXPECT_EQ(table->FindByName(name), record);
        EXPECT_EQ(record->Name(), name);
    }
    // The kind bits follow from the name: 3 for ByLayer and 2 for ByBlock, although the records
    // were added as "BYLAYER" and "byblock".
    EXPECT_EQ(drw.Linetypes().FindByName(u"ByLayer")->flags & kLtypeKindMask, 3u);
    EXPECT_EQ(drw.Linetypes().FindByName(u"ByBlock")->flags & kLtypeKindMask, 2u);
    EXPECT_EQ(drw.MlineStyles().FindByName(u"Standard")->flags, kMlineFlagStandard);
}

// A reserved name counts only in its own table and only as a whole: "Standard" is an ordinary
// layer, filling or image name, and "00" is not layer "0".
TEST(DbSymbolTable, OnlyTheNamesOfTheirKindAreReserved)
{
    ZvDbDrawing drw;
    EXPECT_FALSE(drw.Layers().AddLayer(u"00")->IsReserved());
    EXPECT_FALSE(drw.Layers().AddLayer(u"Standard")->IsReserved());
    EXPECT_FALSE(drw.Linetypes().AddLinetype(u"Dashed")->IsReserved());
    EXPECT_FALSE(drw.Fillings().Add(u"Standard", kFillLines)->IsReserved());
    EXPECT_FALSE(drw.Images().AddBlank(u"Standard")->IsReserved());
    ZvDbLayer* renamed = drw.Layers().AddLayer(u"Walls");
    drw.Layers().AddLayer(u"0");
    EXPECT_FALSE(drw.Layers().RenameRecord(u"0", *renamed)) << "layer 0 exists";
}

// The search starts at 1 and ignores letter case. With Layer1 and LAYER3 taken, the first unnamed
// layer gets Layer2; the next one finds 1, 2 and 3 taken and gets Layer4.
TEST(DbSymbolTable, GeneratedNamesTakeTheFirstFreeNumber)
{
    ZvDbDrawing drw;
    drw.Layers().AddLayer(u"Layer1");
    drw.Layers().AddLayer(u"LAYER3");
    EXPECT_EQ(drw.Layers().AddLayer(u"")->Name(), u"Layer2");
    EXPECT_EQ(drw.Layers().AddLayer(u"")->Name(), u"Layer4");

    for (int i = 1; i <= 99; ++i)
        ASSERT_NE(drw.TextStyles().AddTextStyle(u""), nullptr);
    EXPECT_EQ(drw.TextStyles().FindByName(u"Style99")->Name(), u"Style99");
    // Compared after the refused add, to show that a failure to find a name leaves no half-made
    // record in the table.
    const size_t count = drw.TextStyles().Count();
    EXPECT_EQ(drw.TextStyles().AddTextStyle(u""), nullptr) << "Style1 to Style99 are taken";
    EXPECT_EQ(drw.TextStyles().Count(), count);
    // The limit of 99 binds generated names only; a caller may still pass a higher number.
    EXPECT_NE(drw.TextStyles().AddTextStyle(u"Style100"), nullptr);

    EXPECT_EQ(drw.Linetypes().AddLinetype(u""), nullptr) << "linetypes make up no names";
}

// Image names put an underscore and two digits after a stem. With an empty name the stem is empty
// too, which gives "_01".
TEST(DbSymbolTable, ImageNamesAreNumberedUpToNinetyNine)
{
    ZvDbDrawing drw;
    EXPECT_EQ(drw.Images().AddBlank(u"")->Name(), u"_01");
    EXPECT_EQ(drw.Images().AddBlank(u"")->Name(), u"_02");
    for (int i = 3; i <= 99; ++i)
        ASSERT_NE(drw.Images().AddBlank(u""), nullptr);
    EXPECT_EQ(drw.Images().AddBlank(u""), nullptr);
    std::u16string out;
    // Numbers are counted for each stem, so "logo" starts at 01 although the series with the empty
    // stem is full. The suffix is added even though no image is called "logo".
    EXPECT_TRUE(drw.Images().MakeUniqueName(u"logo", out));
    EXPECT_EQ(out, u"logo_01");

    // With no name given, the record is named after the file without folder and extension, while
    // FileName keeps the whole path.
    ZvDbImage* fromFile = drw.Images().AddFromFile(u"", u"C:\\pics\\Photo.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->Name(), u"Photo");
    EXPECT_EQ(fromFile->FileName(), u"C:\\pics\\Photo.png");
    // The name decides, not the path: "PHOTO" is taken by "Photo" although the file is another
    // one.
    EXPECT_EQ(drw.Images().AddFromFile(u"PHOTO", u"C:\\other.png"), nullptr);

    // A record made for reading starts with id 0 and no name, where AddBlank would have given it
    // both. Whoever reads the file has to fill them in.
    ZvDbImage* read = drw.Images().ReadRecord();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, 0u);
    EXPECT_TRUE(read->Name().empty());
}

TEST(DbSymbolTable, NamesAreCutTo159Characters)
{
    ZvDbDrawing drw;
    const std::u16string longName(159, u'x');
    // 161 characters go in and the last two are dropped. The cut comes before the search for a
    // taken name, which is why the add with "Q" at the end fails below.
    ZvDbLayer* layer = drw.Layers().AddLayer(longName + u"yz");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Name(), longName);
    EXPECT_EQ(drw.Layers().FindByName(longName), layer);
    EXPECT_EQ(drw.Layers().AddLayer(longName + u"Q"), nullptr) << "the same name once cut";

    // The setters cut as well, so the limits also hold for text that does not come through the
    // table's add.
    layer->SetName(std::u16string(300, u'a'));
    EXPECT_EQ(layer->Name().size(), kRecordNameMax);
    layer->SetDescription(std::u16string(2000, u'd'));
    EXPECT_EQ(layer->Description().size(), kRecordDescriptionMax);
}

// The two spellings differ in case in a Latin letter with diaeresis and in a Cyrillic one, so
// folding only A to Z would miss the match and let the second layer in.
TEST(DbSymbolTable, NamesCompareWithoutRegardToCaseBeyondAscii)
{
    ZvDbDrawing drw;
    ZvDbLayer* layer = drw.Layers().AddLayer(u"\u00C4rger\u0416");
    EXPECT_EQ(drw.Layers().FindByName(u"\u00E4RGER\u0436"), layer);
    EXPECT_EQ(drw.Layers().AddLayer(u"\u00E4rger\u0436"), nullptr);
}

// The ways of removing a record treat the current one differently, so code that deletes must not
// assume there is still a current record afterwards.
TEST(DbSymbolTable, DeletingTheCurrentRecord)
{
    ZvDbDrawing drw;
    ZvDbSymbolTable& fills = drw.Fillings();
    ZvDbFilling* first = drw.Fillings().Add(u"A", kFillLines);
    ZvDbFilling* second = drw.Fillings().Add(u"B", kFillLines);
    ZvDbFilling* third = drw.Fillings().Add(u"C", kFillLines);
    // The first record added becomes current, and later adds leave it so.
    EXPECT_EQ(fills.CurrentRecord(), first);

    ASSERT_TRUE(fills.SetCurrent(second));
    ASSERT_TRUE(fills.DeleteRecord(second));
    // DeleteRecord leaves the table with no current record, although A and C are still there.
    EXPECT_EQ(fills.CurrentRecord(), nullptr);

    ASSERT_TRUE(fills.SetCurrent(third));
    ASSERT_TRUE(fills.DeleteObject(third));
    // DeleteObject moves on to a remaining record instead, here A, the only one left.
    EXPECT_EQ(fills.CurrentRecord(), first);

    fills.MarkDeleted(*first);
    EXPECT_EQ(fills.PurgeDeleted(), 1);
    // The purge must also let go of the current record, or the table would point to freed memory.
    EXPECT_EQ(fills.CurrentRecord(), nullptr);
    EXPECT_TRUE(fills.Empty());
}

TEST(DbSymbolTable, CurrentRecordIsFoundById)
{
    ZvDbDrawing drw;
    drw.Layers().AddLayer(u"A");
    ZvDbLayer* b = drw.Layers().AddLayer(u"B");
    drw.Layers().SetCurrentById(b->id);
    EXPECT_EQ(drw.Layers().CurrentRecord(), b);
    // An identifier that no layer has leaves the current record as it was instead of clearing it.
    drw.Layers().SetCurrentById(999);
    EXPECT_EQ(drw.Layers().CurrentRecord(), b);
}

// The first record with the identifier, found by walking the table: what FindById answers.
ZvDbTableRecord* TableWalkFind(const ZvDbSymbolTable& table, uint64_t recordId)
{
    // List order decides between records that share an identifier. The index must give the
    // earliest of them and, once that one is deleted, the next.
    for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        if (r->id == recordId)
            return r;
    return nullptr;
}

// Compares the index with the plain walk after each of 30 random steps, over 40 drawings. The seed
// is fixed and std::mt19937 is fully specified, so a failing round and step come back on every
// run.
TEST(DbSymbolTable, TheIdIndexAnswersAsTheWalkThroughAddsDeletionsAndNewIdentifiers)
{
    std::mt19937 random(81);
    for (int round = 0; round < 40; ++round) {
        ZvDbDrawing d;
        d.InitNew();
        ZvDbLayerTable& layers = d.Layers();
        for (int i = 0; i < 12; ++i)
            layers.AddLayer(u"L" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
        // Identifiers from a small range, so that some records share one (as a damaged file has).
        const auto someId = [&random] { return static_cast<uint64_t>(random() % 10); };
        // Twelve named layers share ten possible values, so at least two records have the same
        // identifier before the index is first used.
        for (ZvDbTableRecord* r = layers.FirstRecord(); r; r = r->NextRecord())
            r->id = someId();
        // Declared after the drawing, so it is destroyed before it and lets go of the layer table
        // while that still exists.
        const DbReadIndexScope held{&layers};
        for (int step = 0; step < 30; ++step) {
            // Two of the four outcomes change nothing, so lookups are also repeated on a table
            // that stayed as it was.
            switch (random() % 4) {
            case 0: // a record added
                // The last step gives 'a' + 29, which is '~', so each step has a name of its own
                // and is not refused as a duplicate. The identifier is then overwritten, so the
                // index has to cope with a value that changes after the add.
                if (ZvDbTableRecord* added = layers.AddLayer(u"N" + std::u16string(1, static_cast<char16_t>(u'a' + step))))
                    added->id = someId();
                break;
            case 1: { // a record other than layer 0 destroyed
                ZvDbTableRecord* last = static_cast<ZvDbTableRecord*>(layers.Last());
                if (last && !last->IsReserved())
                    layers.DeleteRecord(last);
                break;
            }
            default:
                break;
            }
            // Identifiers run from 0 to 9, so 10 belongs to no layer and checks the answer for one
            // that is missing.
            for (uint64_t id = 0; id < 11; ++id)
                ASSERT_EQ(layers.FindById(id), TableWalkFind(layers, id)) << round << " " << step << " " << id;
        }
    }
}

// The id is a plain field, so the table is not told of the change. The lookup must find the record
// under its new identifier and must no longer answer for the old one.
TEST(DbSymbolTable, ARecordGivenAnIdentifierWhileTheIndexIsHeldIsFound)
{
    ZvDbDrawing d;
    d.InitNew();
    ZvDbTableRecord* layer = d.Layers().AddLayer(u"Moved");
    const uint64_t before = layer->id;
    const DbReadIndexScope held{&d.Layers()};
    layer->id = before + 1000;
    EXPECT_EQ(d.Layers().FindById(before + 1000), layer);
    EXPECT_EQ(d.Layers().FindById(before), nullptr);
}

// Both drawings hold a layer called "Cut", so a check by name alone would accept the wrong record.
// The table has to look at which drawing the record belongs to.
TEST(DbSymbolTable, RecordOfAnotherDrawingIsRefused)
{
    ZvDbDrawing a;
    ZvDbDrawing b;
    ZvDbLayer* layerA = a.Layers().AddLayer(u"Cut");
    ZvDbLayer* layerB = b.Layers().AddLayer(u"Cut");
    ZvDbLinetype* linetypeA = a.Linetypes().AddLinetype(u"Dashed");

    EXPECT_FALSE(a.Layers().SetCurrent(layerB));
    EXPECT_EQ(a.Layers().CurrentRecord(), layerA);
    EXPECT_FALSE(a.Layers().DeleteRecord(layerB));
    EXPECT_FALSE(a.Layers().MarkDeleted(*layerB));
    EXPECT_FALSE(a.Layers().RenameRecord(u"Other", *layerB));
    EXPECT_EQ(layerB->Name(), u"Cut");

    EXPECT_EQ(a.RecordFromHandle(layerA->Handle(), kDbKindLayer), layerA);
    // The handle itself is valid, but its record belongs to the other drawing, so the answer is
    // null, just as for a wrong kind or a zero handle.
    EXPECT_EQ(a.RecordFromHandle(layerB->Handle(), kDbKindLayer), nullptr);
    EXPECT_EQ(a.RecordFromHandle(linetypeA->Handle(), kDbKindLayer), nullptr) << "wrong kind";
    EXPECT_EQ(a.RecordFromHandle(0, kDbKindLayer), nullptr);
}

// The two orders run in opposite directions: the index puts the highest priority first, the list
// sort the lowest. Both compare signed values; taken as unsigned, -1 would be the largest and lead
// the index.
TEST(DbSymbolTable, SortedIndexAndListSortAgreeOnSignedPriorities)
{
    ZvDbDrawing drw;
    ZvDbFillingTable& fills = drw.Fillings();
    ZvDbFilling* five = fills.Add(u"five", kFillLines);
    ZvDbFilling* zero = fills.Add(u"zero", kFillLines);
    ZvDbFilling* minus = fills.Add(u"minus", kFillLines);
    five->priority = 5;
    minus->priority = -1;

    // The priorities were written straight into the fields after the adds, so the index is built
    // again before it is read.
    fills.BuildSortedIndex();
    const std::vector<ZvDbTableRecord*> index(fills.SortedIndex().begin(), fills.SortedIndex().end());
    EXPECT_EQ(index, (std::vector<ZvDbTableRecord*>{five, zero, minus}));

    // Sort rearranges the table's own list, so every later walk from FirstRecord sees the new
    // order.
    fills.Sort(dbCompareRecordPriority);
    std::vector<ZvDbTableRecord*> list;
    for (ZvDbTableRecord* r = fills.FirstRecord(); r; r = r->NextRecord())
        list.push_back(r);
    EXPECT_EQ(list, (std::vector<ZvDbTableRecord*>{minus, zero, five}));
}

// All three layers have the same priority, so the name decides: added as c, A, b, they come out as
// A, b, c.
TEST(DbSymbolTable, SortedIndexOrdersEqualPrioritiesByNameAndFollowsDeletion)
{
    ZvDbDrawing drw;
    ZvDbLayerTable& layers = drw.Layers();
    ZvDbLayer* c = layers.AddLayer(u"c");
    ZvDbLayer* a = layers.AddLayer(u"A");
    ZvDbLayer* b = layers.AddLayer(u"b");
    const std::vector<ZvDbTableRecord*> index(layers.SortedIndex().begin(), layers.SortedIndex().end());
    EXPECT_EQ(index, (std::vector<ZvDbTableRecord*>{a, b, c}));

    ASSERT_TRUE(layers.DeleteRecord(b));
    // Read again after the deletion, because the first copy still holds the pointer to the freed
    // layer b.
    const std::vector<ZvDbTableRecord*> after(layers.SortedIndex().begin(), layers.SortedIndex().end());
    EXPECT_EQ(after, (std::vector<ZvDbTableRecord*>{a, c}));
}

TEST(DbSymbolTable, RenumberingGivesFreshIdentifiersToUnmarkedRecords)
{
    ZvDbDrawing drw;
    ZvDbTextStyle* a = drw.TextStyles().AddTextStyle(u"A");
    ZvDbTextStyle* b = drw.TextStyles().AddTextStyle(u"B");
    drw.TextStyles().RenumberRecords();
    EXPECT_EQ(a->id, 1u);
    EXPECT_EQ(b->id, 2u);

    a->id = 7000;
    // The marker in the last user integer tells the next renumbering that this record already has
    // its final identifier.
    a->userInts[4] = kTableIdSetMarker;
    drw.TextStyles().RenumberRecords();
    EXPECT_EQ(a->id, 7000u);
    EXPECT_EQ(a->userInts[4], 0);
    // The marked record keeps 7000 and uses up no number. The second run goes on after the 1 and 2
    // of the first, so b gets 3. The marker is cleared, so it protects the record for one run
    // only.
    EXPECT_EQ(b->id, 3u);
}

// Covers three ways a record can be freed: purge, direct deletion and the end of its drawing. The
// handles are taken beforehand, because the pointers may not be used afterwards.
TEST(DbSymbolTable, HandlesOfFreedRecordsFail)
{
    auto drw = std::make_unique<ZvDbDrawing>();
    ZvDbLayer* purged = drw->Layers().AddLayer(u"Purged");
    ZvDbLayer* deleted = drw->Layers().AddLayer(u"Deleted");
    ZvDbLayer* kept = drw->Layers().AddLayer(u"Kept");
    const ApiHandle purgedHandle = purged->Handle();
    const ApiHandle deletedHandle = deleted->Handle();
    const ApiHandle keptHandle = kept->Handle();
    EXPECT_EQ(apiHandleGet<ZvDbTableRecord>(keptHandle, kDbKindLayer), kept);
    EXPECT_EQ(apiHandleGet<ZvDbTableRecord>(keptHandle, kDbKindLinetype), nullptr);

    drw->Layers().MarkDeleted(*purged);
    EXPECT_NE(apiHandleGet<ZvDbTableRecord>(purgedHandle), nullptr)
        << "a marked record lives until the purge";
    drw->Layers().PurgeDeleted();
    drw->Layers().DeleteRecord(deleted);
    EXPECT_EQ(apiHandleGet<ZvDbTableRecord>(purgedHandle), nullptr);
    EXPECT_EQ(apiHandleGet<ZvDbTableRecord>(deletedHandle), nullptr);

    // Destroying the drawing frees the layer it still held, and the handle has to notice that too.
    drw.reset();
    EXPECT_EQ(apiHandleGet<ZvDbTableRecord>(keptHandle), nullptr);
}

TEST(DbTableRecord, SerialNumbersRiseWithEveryRecord)
{
    ZvDbDrawing drw;
    ZvDbLayer* a = drw.Layers().AddLayer(u"A");
    ZvDbLayer* b = drw.Layers().AddLayer(u"B");
    // Only the difference is checked: two adds in a row give neighbouring numbers.
    EXPECT_EQ(b->Serial(), a->Serial() + 1);
    const std::string digits = std::to_string(b->Serial());
    EXPECT_EQ(b->GetSerialText(), std::u16string(digits.begin(), digits.end()));
}

// The display name of a reserved record is looked up by language key, whatever letter case its own
// name has. Other records show their own name.
TEST(DbTableRecord, DisplayNamesOfReservedRecordsComeFromTheLanguageTable)
{
    ZvDbDrawing drw;
    ZvDbLinetype* byLayer = drw.Linetypes().AddLinetype(u"ByLayer");
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed");
    ZvDbTextStyle* standard = drw.TextStyles().AddTextStyle(u"standard");
    EXPECT_EQ(byLayer->GetDisplayName(), yqLangText(u"PROP_BYLAYER"));
    EXPECT_EQ(standard->GetDisplayName(), yqLangText(u"PROP_STANDARD"));
    EXPECT_EQ(dashed->GetDisplayName(), u"Dashed");
}

// The common part of a record in a drawing stream, written and read back.
class DbRecordFile : public ::testing::Test {
protected:
    // The stream writes straight into the vector, which starts larger than needed. Close returns
    // the number of bytes written, and the vector is cut to that, so tests can count back from its
    // end.
    std::vector<uint8_t> Write(const ZvDbTableRecord& record)
    {
        std::vector<uint8_t> bytes(8192);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(record.SaveCommon(out));
        bytes.resize(out.Close());
        return bytes;
    }
    // The version has to be set before LoadCommon, since it decides which fields the bytes are
    // taken to contain. The bytes must stay alive during the read.
    bool Read(std::vector<uint8_t>& bytes, ZvDbTableRecord& record, int32_t version)
    {
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        in.SetFileVersion(version);
        return record.LoadCommon(in);
    }
    // Records need a drawing to be constructed with. The copies made in the tests are not added to
    // its tables, so they can carry the same name and identifier as the original.
    ZvDbDrawing drw;
};

// Uses a name of the greatest length and a negative priority, so the length limit and the sign are
// tested along with the plain values.
TEST_F(DbRecordFile, CommonPartRoundTrips)
{
    ZvDbLayer* layer = drw.Layers().AddLayer(std::u16string(159, u'n'));
    layer->SetDescription(u"outer contour");
    layer->priority = -4;
    layer->userInts[2] = 12;
    layer->userReals[4] = 2.5;
    // Makes room for the three bytes first; SetXDataBytes then fills them.
    ASSERT_TRUE(layer->AllocXData(3));
    const uint8_t data[3] = {1, 2, 3};
    layer->SetXDataBytes(data);

    std::vector<uint8_t> bytes = Write(*layer);
    ZvDbLayer copy(drw);
    ASSERT_TRUE(Read(bytes, copy, 147));
    EXPECT_EQ(copy.id, layer->id);
    EXPECT_EQ(copy.Name(), layer->Name());
    EXPECT_EQ(copy.Description(), u"outer contour");
    EXPECT_EQ(copy.flags, layer->flags);
    EXPECT_EQ(copy.priority, -4);
    EXPECT_EQ(copy.userInts[2], 12);
    EXPECT_EQ(copy.userReals[4], 2.5);
    ASSERT_EQ(copy.XDataSize(), 3);
    EXPECT_EQ(copy.XData()[2], 3);
}

TEST_F(DbRecordFile, ReservedNameIsMarkedWhenRead)
{
    ZvDbLayer zero(drw);
    zero.SetName(u"0");
    // Clears the flags before writing, so the reserved mark in the copy can only come from its
    // name.
    zero.flags = 0;
    std::vector<uint8_t> bytes = Write(zero);
    ZvDbLayer copy(drw);
    ASSERT_TRUE(Read(bytes, copy, 147));
    EXPECT_TRUE(copy.IsReserved());
}

// Reading is stricter than SetName: a name that is too long is refused instead of cut.
TEST_F(DbRecordFile, NameLongerThan159CharactersFailsTheRead)
{
    ZvDbLayer layer(drw);
    layer.SetName(u"x");
    std::vector<uint8_t> bytes = Write(layer);
    // Raise the stored name length (after the 8-byte identifier) to 160.
    bytes[8] = 160;
    // The length is stored in two bytes, low byte first, so 160 is the byte 160 followed by 0.
    bytes[9] = 0;
    ZvDbLayer copy(drw);
    EXPECT_FALSE(Read(bytes, copy, 147));
}

TEST_F(DbRecordFile, OldFilesHaveNoPriorityUserValuesOrExtendedData)
{
    ZvDbLayer layer(drw);
    layer.SetName(u"old");
    layer.flags = kRecFlagXData;
    std::vector<uint8_t> bytes(64);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    // The bytes are laid out by hand because this old form ends after four fields: identifier,
    // name, description and flags.
    out.WriteU64(5);
    out.WriteString(u"old");
    out.WriteString(u"");
    out.WriteU32(kRecFlagXData);
    bytes.resize(out.Close());

    ZvDbLayer copy(drw);
    // A value other than zero, to show that loading an old file resets the user values and does
    // not just skip them.
    copy.userInts[0] = 9;
    ASSERT_TRUE(Read(bytes, copy, 44));
    // The flag is kept as the file has it, although no extended data follows in this version. Code
    // should go by XDataSize and not by the flag.
    EXPECT_EQ(copy.flags, kRecFlagXData);
    EXPECT_EQ(copy.priority, 0);
    EXPECT_EQ(copy.userInts[0], 0);
    EXPECT_EQ(copy.XDataSize(), 0);
}

TEST_F(DbRecordFile, ExtendedDataSizeBeyondTheLimitFailsTheRead)
{
    ZvDbLayer layer(drw);
    layer.SetName(u"x");
    layer.AllocXData(1);
    std::vector<uint8_t> bytes = Write(layer);
    // The size is the 4 bytes before the one data byte at the end.
    const size_t at = bytes.size() - 5;
    // Low byte first, these four bytes give 0x7FFFFFFF, the largest positive 32-bit integer. A
    // test for negative sizes alone would let it through, so an upper limit is needed.
    bytes[at] = 0xFF;
    bytes[at + 1] = 0xFF;
    bytes[at + 2] = 0xFF;
    bytes[at + 3] = 0x7F;
    ZvDbLayer copy(drw);
    EXPECT_FALSE(Read(bytes, copy, 147));
    // A failed read must not leave the record claiming data it does not have.
    EXPECT_EQ(copy.XDataSize(), 0);
}

} // namespace
