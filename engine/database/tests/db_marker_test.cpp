// Markers: adding them at a picked point of a test line and following its geometry, the search
// strictly inside a rectangle, the copy limit, type labels and names, the order by distance with
// numbers and NaN, the marker section of the block record, the markers of a purged entity, and an
// edit of markers taken back and forth by undo in place.
#include "engine/database/tests/db_block_test_support.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_marker.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_undo.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/geometry/ge_itempline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A segment from start to end that regenerates to one polyline and moves its markers on update,
// as the curve entities do.
class MarkLine final : public ZvDbEntity {
public:
    // DbMarkerFile registers a maker under this same number, so that loading a block can create
    // these lines again.
    static constexpr uint16_t kType = 4244;
    explicit MarkLine(ZvDbBlock* home) : ZvDbEntity(kType, home) {}

    std::u16string_view GetTypeName() const override { return u"MarkLine"; }
    ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
    void Regen(CYqList& items, const CGeXform*, const CRegenContext&) const override
    {
        // The path has just two vertices, so a distance along it is the plain length from start:
        // on (1, 1) to (1, 11), distance 3 is (1, 4).
        auto item = std::make_unique<CItemPline>();
        item->InitSegment(start, end);
        ASSERT_NE(items.Append(std::move(item)), nullptr);
    }
    void Update() override
    {
        // A line outside a block has no markers to move, so Update does nothing there.
        if (Block())
            Block()->UpdateMarkers(this);
    }
    void Move(const CGePoint& v) override
    {
        start = start + v;
        end = end + v;
        Update();
    }

    CGePoint start;
    CGePoint end;
};

// A curve entity that yields no display item.
class Empty final : public ZvDbEntity {
public:
    // Regen is not overridden, which is what leaves marker placement without a path to measure
    // along.
    explicit Empty(ZvDbBlock* home) : ZvDbEntity(4245, home) {}
    std::u16string_view GetTypeName() const override { return u"Empty"; }
    ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
};

// Types registered for one test and taken away after it.
class TypesScope {
public:
    TypesScope() = default;
    TypesScope(const TypesScope&) = delete;
    TypesScope& operator=(const TypesScope&) = delete;
    // The type list is shared by the process, and markers take their default type from its first
    // entry. Types left behind would change the results of later tests, so the whole list is
    // emptied, not just what Add put there.
    ~TypesScope() { dbMarkTypes().Clear(); }
    void Add(std::u16string_view name, uint64_t id, std::u16string_view labels = u"")
    {
        ASSERT_NE(dbAddMarkType(std::make_unique<ZvMarkType>(name, id, u"", labels, 0, 0)), nullptr);
    }
};

class DbMarker : public ::testing::Test {
protected:
    DbMarker() { model = drw.Blocks().AddModelSpace(); }

    // The block owns the new line; the returned pointer is borrowed and ends with a purge of the
    // line. The end points are set without Update, so markers added before such a change would not
    // follow until the test calls it.
    MarkLine* Line(ZvDbBlock& block, CGePoint a, CGePoint b)
    {
        auto* e = static_cast<MarkLine*>(block.AddEntity(std::make_unique<MarkLine>(&block)));
        e->start = a;
        e->end = b;
        return e;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

// Gives the distances in list order, not sorted, so that a comparison also checks the order of the
// markers. The list must hold only ZvMarker objects, as the cast is unchecked.
std::vector<double> Distances(const CYqList& list)
{
    std::vector<double> d;
    for (const CYqObject* p = list.First(); p; p = p->Next())
        d.push_back(static_cast<const ZvMarker*>(p)->distance);
    return d;
}

TEST_F(DbMarker, MarkerAtAPickedPointKeepsItsDistanceAsTheLineChanges)
{
    MarkLine* line = Line(*model, {0, 0}, {10, 0});
    // The pick is dropped onto the line: (4, 3) becomes (4, 0), and the length from start to that
    // point, 4, is stored as the distance.
    ZvMarker* m = model->AddMarker(*line, {4, 3});
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(m->distance, 4.0);
    EXPECT_DOUBLE_EQ(m->x, 4.0);
    EXPECT_DOUBLE_EQ(m->y, 0.0);
    EXPECT_EQ(m->entity, line);
    EXPECT_EQ(m->block, model);

    struct Step {
        const char* what;
        CGePoint start, end;
        CGePoint expected;
    };
    // The order matters: on the line of length 2 the marker is held at the end point (2, 0), yet
    // its stored distance stays 4, so the longer line brings it back to (4, 0). In the last step
    // the line runs up from (5, 5), which gives (5, 9).
    for (const Step& s : {Step{"shortened", {0, 0}, {2, 0}, {2, 0}}, Step{"lengthened", {0, 0}, {20, 0}, {4, 0}},
                          Step{"turned", {0, 0}, {0, 8}, {0, 4}}, Step{"moved", {5, 5}, {5, 13}, {5, 9}}}) {
        line->start = s.start;
        line->end = s.end;
        line->Update();
        EXPECT_DOUBLE_EQ(m->x, s.expected.x) << s.what;
        EXPECT_DOUBLE_EQ(m->y, s.expected.y) << s.what;
        EXPECT_DOUBLE_EQ(m->distance, 4.0) << s.what;
    }
    // The line now starts at (6, 5), so the marker moves along from x 5 to 6.
    line->Move({1, 0});
    EXPECT_DOUBLE_EQ(m->x, 6.0);

    // No display item: nothing is added, and positions stay.
    auto* empty = static_cast<Empty*>(model->AddEntity(std::make_unique<Empty>(model)));
    // A picked point needs a path to be dropped onto, so AddMarker fails without one. AddMarkerAt
    // only stores the distance and succeeds, which is why the final count is 2: this marker and m.
    EXPECT_EQ(model->AddMarker(*empty, {0, 0}), nullptr);
    ZvMarker* atDistance = model->AddMarkerAt(*empty, 2.0);
    ASSERT_NE(atDistance, nullptr);
    model->UpdateMarkers(empty);
    EXPECT_EQ(atDistance->x, 0.0);
    EXPECT_EQ(atDistance->y, 0.0);
    EXPECT_EQ(model->Markers().Count(), 2u);
}

TEST_F(DbMarker, MarkerAddedAtADistanceStandsAtTheOriginUntilItsEntityUpdates)
{
    MarkLine* line = Line(*model, {1, 1}, {1, 11});
    // Without the optional point, only the distance is known; the position is worked out from the
    // path at the next update, here 3 up from (1, 1).
    ZvMarker* m = model->AddMarkerAt(*line, 3.0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 0.0);
    EXPECT_EQ(m->y, 0.0);
    line->Update();
    EXPECT_DOUBLE_EQ(m->x, 1.0);
    EXPECT_DOUBLE_EQ(m->y, 4.0);
    // Below 0 gives the first vertex.
    ZvMarker* before = model->AddMarkerAt(*line, -5.0);
    // The distance -5 is held at the start of the path, so the marker gets y 1 and not -4.
    line->Update();
    EXPECT_DOUBLE_EQ(before->y, 1.0);
}

TEST_F(DbMarker, SearchFindsOnlyMarkersStrictlyInsideTheRectangle)
{
    MarkLine* line = Line(*model, {0, 0}, {10, 0});
    const CGePoint a{5, 5};
    const CGePoint b{2, 2};
    // The optional point sets the position at once, away from the line. The line must not be
    // updated in this test, since that would pull both markers onto it.
    ZvMarker* first = model->AddMarkerAt(*line, 1, &a);
    ZvMarker* second = model->AddMarkerAt(*line, 2, &b);
    struct Case {
        CGeRect rect;
        ZvMarker* found;
    };
    // When both markers fit, the one added first is returned. A marker on an edge is outside: a
    // left or right edge at 5 excludes the one at (5, 5), and the corner (2, 2) excludes the
    // other. With NaN as an edge nothing is found.
    for (const Case& c : {Case{{0, 0, 10, 10}, first}, Case{{5, 0, 10, 10}, nullptr}, Case{{0, 0, 5, 10}, second},
                          Case{{0, 0, 10, 5}, second}, Case{{2, 2, 3, 3}, nullptr}, Case{{1, 1, 3, 3}, second},
                          Case{{kNaN, 0, 10, 10}, nullptr}})
        EXPECT_EQ(model->FindMarkerInRect(c.rect), c.found)
            << c.rect.left << " " << c.rect.bottom << " " << c.rect.right << " " << c.rect.top;
}

TEST_F(DbMarker, CopiesOfAnEntitysMarkersStopAtFifty)
{
    MarkLine* line = Line(*model, {0, 0}, {100, 0});
    MarkLine* other = Line(*model, {0, 0}, {0, 100});
    // Adding to both lines in turn mixes their markers in the block's list, so the copy has to
    // pick by entity instead of taking a run of neighbours.
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(model->AddMarkerAt(*line, i), nullptr);
        ASSERT_NE(model->AddMarkerAt(*other, 100 + i), nullptr);
    }
    // This marker has distance 0 too but stands last in the list. Were the copies sorted by
    // distance, it would come second, where the loop below expects distance 1.
    model->AddMarkerAt(*line, 0)->comment = u"not first";
    std::vector<ZvMarker> out(60);
    ASSERT_EQ(model->GetEntityMarkers(*line, out), 50u);
    for (size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(out[i].distance, static_cast<double>(i));
        EXPECT_EQ(out[i].entity, line);
    }
    // The output has room for 60, but entries past the fiftieth stay as they were constructed.
    EXPECT_EQ(out[50].entity, nullptr);
    std::vector<ZvMarker> few(3);
    // The size of the output is a limit as well: three places take the first three, with distances
    // 100, 101 and 102, and an empty span takes none.
    EXPECT_EQ(model->GetEntityMarkers(*other, few), 3u);
    EXPECT_EQ(few[2].distance, 102.0);
    EXPECT_EQ(model->GetEntityMarkers(*other, std::span<ZvMarker>()), 0u);
}

TEST_F(DbMarker, OrderByDistanceTakesNaNAsEqual)
{
    struct Case {
        double a, b;
        int32_t expected;
    };
    // NaN is neither less nor greater than a number, so both comparisons fail and the result is 0.
    // The two signed zeros are equal for the same reason.
    for (const Case& c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{3, 3, 0}, Case{kNaN, 1, 0}, Case{1, kNaN, 0},
                          Case{kNaN, kNaN, 0}, Case{-0.0, 0.0, 0}}) {
        ZvMarker a;
        ZvMarker b;
        a.distance = c.a;
        b.distance = c.b;
        EXPECT_EQ(dbCompareMarkersByDistance(a, b), c.expected) << c.a << " " << c.b;
    }
}

TEST_F(DbMarker, TypeLabelsAreSplitAtBarsAndCut)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> labels;
    };
    // One label holds at most 31 characters, so 40 are cut to 31; the rest is dropped and does not
    // run on into the next label.
    const std::u16string longLabel(40, u'x');
    const std::vector<Case> cases = {
        {u"Depth|Angle", {u"Depth", u"Angle", u"", u"", u"", u"", u"", u"", u""}},
        {u"1|2|3|4|5|6|7|8|9|10", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}},
        {u"", {u"", u"", u"", u"", u"", u"", u"", u"", u""}},
        {u"||c", {u"", u"", u"c", u"", u"", u"", u"", u"", u""}},
        {longLabel + u"|b", {std::u16string(31, u'x'), u"b", u"", u"", u"", u"", u"", u"", u""}},
    };
    for (const Case& c : cases) {
        const ZvMarkType t(u"Hole", 3, u"hole.bmp", c.text, 4, -2);
        // All nine places are compared, so unused ones must be empty. Empty parts keep their
        // place, as in "||c" where c is the third label, and a tenth part is dropped.
        EXPECT_EQ(std::vector<std::u16string>(t.labels.begin(), t.labels.end()), c.labels);
        EXPECT_EQ(t.id, 3u);
        EXPECT_EQ(t.kind, 0);
        // The constructor is given a picture name but loads nothing; that is left to
        // dbLoadMarkTypeImages.
        EXPECT_TRUE(t.image.Empty());
    }
}

TEST_F(DbMarker, TypesAreFoundByNameWithoutRegardToCase)
{
    {
        // This must run before any type is registered: without types a marker reports 0 and no
        // name can be set.
        ZvMarker none;
        EXPECT_EQ(none.Type(), 0);
        EXPECT_FALSE(none.SetTypeByName(u"Hole"));
    }
    TypesScope types;
    types.Add(u"Hole", 7);
    types.Add(u"Notch", 12);
    types.Add(u"NOTCH", 13);
    ZvMarker m;
    // No type was set on this marker, so it reports the first registered one.
    EXPECT_EQ(m.Type(), 7);
    // Both "Notch" and "NOTCH" match; the one registered first wins, hence 12 and not 13.
    EXPECT_TRUE(m.SetTypeByName(u"notch"));
    EXPECT_EQ(m.Type(), 12);
    // A failed search leaves the marker's type as it was. The whole name has to match, so the
    // beginning "Hol" does not find "Hole".
    EXPECT_FALSE(m.SetTypeByName(u"Slot"));
    EXPECT_EQ(m.Type(), 12);
    EXPECT_FALSE(m.SetTypeByName(u"Hol"));
    // Pictures that are not there are reported, and the types stay without one.
    EXPECT_FALSE(dbLoadMarkTypeImages());
}

class DbMarkerFile : public DbMarker {
protected:
    // Loading creates entities by their type number, so a maker for MarkLine must be registered
    // before a test reads a block. The entry it replaces is kept, because the table outlives the
    // test.
    DbMarkerFile()
        : previous(dbSetEntityClass(MarkLine::kType, {.make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> {
              return std::make_unique<MarkLine>(&b);
          }}))
    {
        target.Blocks().AddModelSpace();
    }
    ~DbMarkerFile() override { dbSetEntityClass(MarkLine::kType, previous); }

    static Bytes Write(const ZvDbBlock& block)
    {
        // The stream writes into this fixed memory of 65536 bytes, so test blocks must stay
        // smaller. Close gives the length written, and the resize cuts the unused rest, which the
        // tests need to find fields by counting from the end.
        Bytes bytes(1 << 16);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(block.Save(out));
        bytes.resize(out.Close());
        return bytes;
    }
    // The bytes are taken by value, so they live as long as the stream that reads from them. The
    // file version has to be set before Load, which reads by it.
    bool Read(Bytes bytes, ZvDbBlock& into, int32_t version = kZvdVersion)
    {
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        in.SetFileVersion(version);
        return into.Load(in);
    }

    DbEntityClass previous;
    ZvDbDrawing target;
};

TEST_F(DbMarkerFile, MarkersOfLiveEntitiesSaveLoadAndLinkBackAlsoWhenHidden)
{
    TypesScope types;
    types.Add(u"Hole", 7);
    types.Add(u"Notch", 12);
    ZvDbLayer* off = drw.Layers().AddLayer(u"Off");
    ASSERT_NE(off, nullptr);
    off->SetVisible(false);
    MarkLine* shown = Line(*model, {0, 0}, {10, 0});
    MarkLine* hidden = Line(*model, {0, 0}, {0, 10});
    // Being hidden, or on a layer that is off, only affects display, so these two lines and their
    // markers must be saved. The deleted line must not be.
    hidden->flags |= kEntFlagHidden;
    MarkLine* onOff = Line(*model, {1, 1}, {5, 1});
    onOff->StoreLayer(off);
    MarkLine* deleted = Line(*model, {2, 2}, {3, 3});
    ASSERT_TRUE(deleted->SetDeleted(true));

    const CGePoint at{3, 0};
    ZvMarker* a = model->AddMarkerAt(*shown, 3.0, &at);
    a->SetType(12);
    // 127 characters for the comment and 31 for a field are the longest texts that come back
    // uncut.
    a->comment = std::u16string(127, u'c');
    a->fields[0] = u"first";
    a->fields[8] = std::u16string(31, u'9');
    model->AddMarkerAt(*hidden, 4.0);
    model->AddMarkerAt(*onOff, 1.5);
    model->AddMarkerAt(*deleted, 0.5);
    ZvMarker* orphan = model->AddMarkerAt(*shown, 9.0);
    // A marker without an entity has nothing to be linked to after loading, so it is left out of
    // the file.
    orphan->entity = nullptr;

    const Bytes bytes = Write(*model);
    ZvDbBlock* back = target.Blocks().FirstBlock();
    ASSERT_TRUE(Read(bytes, *back));
    // Gone are 0.5, whose line was deleted, and 9.0, which had no entity. The others keep their
    // order.
    EXPECT_EQ(Distances(back->Markers()), (std::vector<double>{3.0, 4.0, 1.5}));
    // Loaded markers carry only the id of their entity; this call turns the ids into pointers,
    // which the loop below compares with the entities in order.
    back->UpdateMarkers(nullptr);
    std::vector<const ZvDbEntity*> entities;
    for (const ZvDbEntity* e = back->FirstEntity(); e; e = e->NextEntity())
        entities.push_back(e);
    ASSERT_EQ(entities.size(), 3u);
    const auto* m = static_cast<const ZvMarker*>(back->Markers().First());
    for (size_t i = 0; i < 3; ++i, m = static_cast<const ZvMarker*>(m->Next())) {
        EXPECT_EQ(m->entity, entities[i]) << i;
        EXPECT_EQ(m->block, back);
    }
    const auto* first = static_cast<const ZvMarker*>(back->Markers().First());
    EXPECT_EQ(first->Type(), 12);
    EXPECT_EQ(first->comment, a->comment);
    EXPECT_EQ(first->fields, a->fields);
    EXPECT_EQ(first->x, 3.0);
    // Written again, the marker section is the same.
    const Bytes again = Write(*back);
    const size_t section = 4 + 3 * (2 + 8 + 24 + 9 * 2) + 2 + 127 * 2 + 2 + 5 * 2 + 31 * 2;
    ASSERT_GE(again.size(), section);
    EXPECT_EQ(Bytes(again.end() - static_cast<std::ptrdiff_t>(section), again.end()),
              Bytes(bytes.end() - static_cast<std::ptrdiff_t>(section), bytes.end()));

    // A type no longer known becomes the first type.
    dbMarkTypes().Delete(dbMarkTypes().Last());
    ASSERT_TRUE(Read(bytes, *back));
    EXPECT_EQ(static_cast<const ZvMarker*>(back->Markers().First())->Type(), 7);
}

TEST_F(DbMarkerFile, TextsLongerThanTheReaderTakesAreCutWhenWritten)
{
    MarkLine* line = Line(*model, {0, 0}, {10, 0});
    ZvMarker* m = model->AddMarkerAt(*line, 1.0);
    // The writer has to do the cutting: the reader refuses a comment over 127 or a field over 31
    // characters, so writing them whole would make the block unreadable.
    m->comment = std::u16string(300, u'c');
    m->fields[4] = std::u16string(40, u'f');
    ZvDbBlock* back = target.Blocks().FirstBlock();
    ASSERT_TRUE(Read(Write(*model), *back));
    const auto* read = static_cast<const ZvMarker*>(back->Markers().First());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->comment.size(), 127u);
    EXPECT_EQ(read->fields[4].size(), 31u);
}

TEST_F(DbMarkerFile, LyingCountsAndOverlongTextsFailCleanly)
{
    MarkLine* line = Line(*model, {0, 0}, {10, 0});
    model->AddMarkerAt(*line, 1.0)->comment = u"abc";
    const Bytes good = Write(*model);
    ZvDbBlock* back = target.Blocks().FirstBlock();
    // The unchanged bytes must load first, or the failures below would prove nothing.
    ASSERT_TRUE(Read(good, *back));

    // The record of one marker: type 2, id 8, three doubles, the comment (2 + 6) and nine empty
    // fields (2 each).
    const size_t record = 2 + 8 + 24 + 8 + 9 * 2;
    // The markers come last in the record, so the places are counted from the end: one marker
    // takes 60 bytes, and the four bytes of the count stand right before it.
    const size_t countAt = good.size() - record - 4;
    // Past the count (4), the type (2), the id (8) and three doubles (24), the comment's length
    // stands 38 bytes after the count.
    const size_t commentAt = countAt + 4 + 2 + 8 + 24;
    struct Lie {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    // Numbers are stored low byte first. The lengths 128 and 32 are each one over the limit, and
    // the field's length is found 8 bytes on, past the comment's own length and its three
    // characters.
    for (const Lie& lie : {Lie{"count 2", countAt, {2, 0, 0, 0}}, Lie{"count 2^32 - 1", countAt, {0xFF, 0xFF, 0xFF, 0xFF}},
                           Lie{"comment of 128", commentAt, {128, 0}}, Lie{"comment of 65535", commentAt, {0xFF, 0xFF}},
                           Lie{"field of 32", commentAt + 8, {32, 0}}}) {
        Bytes bad = good;
        std::copy(lie.bytes.begin(), lie.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(lie.at));
        // The same block is used for every attempt, so a failed load must leave it in a state that
        // can be loaded into again.
        EXPECT_FALSE(Read(bad, *back)) << lie.what;
    }
    // The shortest cut drops the whole marker section with its count, the longest just the final
    // byte; a block that ends early in between must fail too.
    for (size_t cut = countAt; cut < good.size(); ++cut)
        EXPECT_FALSE(Read(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), *back)) << cut;
}

TEST_F(DbMarker, APurgedEntityTakesItsMarkersWithIt)
{
    MarkLine* keep = Line(*model, {0, 0}, {10, 0});
    MarkLine* gone = Line(*model, {0, 0}, {0, 10});
    model->AddMarkerAt(*keep, 1.0);
    model->AddMarkerAt(*gone, 2.0);
    model->AddMarkerAt(*gone, 3.0);
    // The markers of the purged line stand between those of the kept one, so the removal must
    // close a gap inside the list and keep the order.
    model->AddMarkerAt(*keep, 4.0);
    ASSERT_TRUE(gone->SetDeleted(true));
    // Deleted only, the entity keeps its markers for an undo.
    EXPECT_EQ(model->Markers().Count(), 4u);
    model->Purge();
    EXPECT_EQ(Distances(model->Markers()), (std::vector<double>{1.0, 4.0}));
    // The purge destroyed the line, so the pointer must not be used any more. The update that
    // follows walks the remaining markers once more.
    gone = nullptr;
    model->UpdateMarkers(keep);
}

// The blocks' record edit keeps their markers: undo and redo put the texts back into the same
// markers (a window's current marker stays valid), linked to their entity; once markers were
// deleted outside any step, the step no longer fits them and leaves them as they are.
TEST_F(DbMarker, AMarkerEditIsPutBackInPlaceByUndoAndRedo)
{
    MarkLine* line = Line(*model, {0, 0}, {10, 0});
    ZvMarker* first = model->AddMarkerAt(*line, 1.0);
    ZvMarker* second = model->AddMarkerAt(*line, 4.0);
    ASSERT_TRUE(first && second);
    // Gives the markers their positions on the line before the edit is recorded; the check after
    // the undo expects x 4 for the second one.
    model->UpdateMarkers(line);
    CUndoManager& undo = drw.UndoManager();
    // Drops what building the block may have recorded, so that the next undo is the marker edit.
    undo.Clear();
    // The edit must exist before the texts change, because it needs the earlier state of the
    // blocks to compare with at Commit.
    DbRecordEdit edits(drw, {kDbKindBlock});
    second->comment = u"edited";
    second->fields[3] = u"field";
    ASSERT_TRUE(edits.Commit());
    EXPECT_TRUE(drw.modified);

    ASSERT_TRUE(undo.Undo(*model));
    ASSERT_EQ(model->Markers().Count(), 2u);
    // The same address shows that the undo wrote into the existing marker and did not replace it
    // with a new one.
    EXPECT_EQ(model->Markers().Last(), second);
    EXPECT_EQ(second->comment, u"");
    EXPECT_EQ(second->fields[3], u"");
    EXPECT_EQ(second->entity, line);
    EXPECT_EQ(second->block, model);
    EXPECT_DOUBLE_EQ(second->x, 4.0);
    ASSERT_TRUE(undo.Redo(*model));
    EXPECT_EQ(second->comment, u"edited");
    EXPECT_EQ(second->fields[3], u"field");
    EXPECT_EQ(first->comment, u"");

    // The step was recorded with two markers and the list now holds one. Undo still returns true,
    // but the remaining marker keeps "edited".
    model->Markers().Delete(first);
    ASSERT_TRUE(undo.Undo(*model));
    EXPECT_EQ(model->Markers().First(), second);
    EXPECT_EQ(second->comment, u"edited");
}

} // namespace
