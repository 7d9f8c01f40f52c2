// The point: defaults from the drawing, setters and their reports, the label cut to what its
// record keeps, the named block places (typed, written, looked up, and crafted data that lies
// about its size), the two row layouts, grips by what the style holds, transforms, label
// outlines and extents with a fixture font, and the record in its three layouts.
#include "ent_test_support.h"

#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_point.h"
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>

namespace {


// Glyph "B": two squares in a cell of advance 120 of a font 100 high.
std::vector<uint8_t> LabelFontBytes()
{
    // The font is built in memory, so label widths can be worked out by hand. "B" advances 120 of
    // 100, that is 1.2 text heights, and the space 60, that is 0.6. The space has no contours and
    // "B" has two, and the item counts in the label tests rest on that.
    fontbuilder::Font font;
    font.name = "labels";
    // Builds one closed square contour of side s from the cell's origin. The first point is
    // repeated as the last, so the outline ends where it began.
    const auto square = [](int16_t s) {
        return std::vector<fontbuilder::Point>{{0, 0, 1}, {s, 0, 1}, {s, s, 1}, {0, s, 1}, {0, 0, 1}};
    };
    font.glyphs.push_back({u' ', 50, 60, "space", {}});
    font.glyphs.push_back({u'B', 100, 120, "B", {square(40), square(20)}});
    return fontbuilder::Build(font);
}

// Fixture shared by the point tests. On top of the drawing it adds the standard point style, loads
// the small label font into the first text style and makes a block for styles to show. Tests refer
// to drw.PntStyles().FirstRecord() and rely on the style added here.
class PointTest : public EntDrawingTest {
protected:
    PointTest()
    {
        drw.PntStyles().AddStandard();
        textStyle = static_cast<ZvDbTextStyle*>(drw.TextStyles().FirstRecord());
        // The bytes are kept in a member and not in a local, so they still exist while the test
        // body runs, whether LoadMemory copies them or refers to them.
        fontBytes = LabelFontBytes();
        // A constructor can't use the ASSERT macros, because they return from the function. A null
        // text style is therefore stepped over here, and the outline test asserts it before it
        // depends on the font.
        if (textStyle) {
            EXPECT_TRUE(textStyle->Font().LoadMemory(fontBytes));
        }
        shownBlock = drw.Blocks().AddBlock(u"Marker");
    }

    // Adds a point with a cross mark, size 0 and no style, then clears the recorded events. A test
    // that starts from here sees only the reports of what it does itself, so no Forget is needed
    // straight after it.
    ZvDbPoint* AddPoint(const CGePoint& at)
    {
        ZvDbPoint* point = entAddPoint2(*model, at, kPointModeCross, 0.0);
        EXPECT_NE(point, nullptr);
        Forget();
        return point;
    }

    // A style with a block and a text style as asked.
    ZvDbPntStyle* Style(std::u16string_view name, bool withBlock, bool withText)
    {
        // The text height of 2.0 is the number the outline and display tests count with: at that
        // height "B" advances 2.4 units and the space 1.2. Changing it here changes their expected
        // extents and pixel limits.
        ZvDbPntStyle* style = drw.PntStyles().AddPntStyle(name, withBlock ? shownBlock : nullptr,
                                                          withText ? textStyle : nullptr, 1.0, 2.0, 1.0);
        EXPECT_NE(style, nullptr);
        // The text style is cleared once more after the add, so the result has none whatever
        // AddPntStyle makes of a null argument. The grip test needs styles that really hold no
        // text.
        if (style && !withText)
            style->SetTextStyle(nullptr);
        return style;
    }

    // Extended data of kind 10902 with the given bytes.
    void GiveData(ZvDbPoint& point, const std::vector<uint8_t>& bytes)
    {
        // The kind marks the data as named block places, which is how the point's methods find it.
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(point.AllocXData(static_cast<int32_t>(bytes.size()), kXDataKindPointBlocks, 0));
        std::memcpy(point.XData()->Data(), bytes.data(), bytes.size());
    }

    ZvDbTextStyle* textStyle = nullptr;
    ZvDbBlock* shownBlock = nullptr;
    std::vector<uint8_t> fontBytes;
};

// Place data: the head with a count, then the entries as raw bytes.
std::vector<uint8_t> PlaceBytes(uint16_t count, size_t entries, size_t extra = 0)
{
    // The whole buffer starts as zeros, so entries that are not filled in have empty names and
    // zero values. The extra bytes follow the last full entry and stand for a piece of one more.
    std::vector<uint8_t> bytes(kPointPlacesHead + entries * kPointPlaceSize + extra, 0);
    // The count sits at byte 2 of the head and is written as given, without regard to the number
    // of entries. That lets a test make data whose count and length disagree.
    std::memcpy(bytes.data() + 2, &count, 2);
    return bytes;
}

// Fills entry k: 32 UTF-16 units of name in the first 64 bytes, then two doubles at 64 and 72. A
// name of 32 units or more fills its field with no terminator. There is no bounds check, so k must
// be below the number of entries given to PlaceBytes.
void PutPlace(std::vector<uint8_t>& bytes, size_t k, std::u16string_view name, double a, double b)
{
    uint8_t* entry = bytes.data() + kPointPlacesHead + k * kPointPlaceSize;
    std::memcpy(entry, name.data(), std::min<size_t>(name.size(), 32) * 2);
    std::memcpy(entry + 64, &a, 8);
    std::memcpy(entry + 72, &b, 8);
}

TEST_F(PointTest, ANewPointTakesTheDrawingsDefaults)
{
    // The settings are changed before the point is made, because entNewPoint takes mode and size
    // from the drawing at that moment. Both values differ from what AddPoint uses.
    drw.settings.newPointMode = kPointModeCircle + kPointModeX;
    drw.settings.newPointSize = 2.5;
    // With false the point gets no style, and making it sends no report. The report comes from the
    // entAdd functions, as the empty list at the end of this block and the single event further
    // down show.
    ZvDbPoint* point = entNewPoint(*model, false);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->PointMode(), kPointModeCircle + kPointModeX);
    EXPECT_EQ(point->PointSize(), 2.5);
    EXPECT_EQ(point->TextDx(), 1.0);
    EXPECT_EQ(point->TextDy(), 1.0);
    EXPECT_TRUE(point->Text().empty());
    EXPECT_EQ(point->Style(), nullptr);
    EXPECT_TRUE(Seen().empty());

    // With the style applied, the current point style; AddPoint reports once.
    auto* current = static_cast<ZvDbPntStyle*>(drw.PntStyles().CurrentRecord());
    ASSERT_NE(current, nullptr);
    ZvDbPoint* styled = entAddPoint(*model, {3, 4});
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->Style(), current);
    EXPECT_EQ(styled->Position(), (CGePoint{3, 4}));
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);

    Forget();
    // entAddPoint2 takes mode and size from its arguments and leaves the style unset, in contrast
    // to entAddPoint. A negative size is kept with its sign.
    ZvDbPoint* own = entAddPoint2(*model, {1, 1}, kPointModePlus, -3.0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Style(), nullptr);
    EXPECT_EQ(own->PointMode(), kPointModePlus);
    EXPECT_EQ(own->PointSize(), -3.0);
    EXPECT_EQ(Seen().size(), 1u);
}

// Runs one contract over the setters: a change returns true and sends one property report, the
// same value again returns false and sends none, and undo and redo move between the two values.
TEST_F(PointTest, SettersReportOnceAndUndoPutsTheValueBack)
{
    struct Case {
        std::string what;
        int32_t propId;
        std::function<bool(ZvDbPoint&)> set;
        std::function<double(const ZvDbPoint&)> get;
    };
    // The values must differ from those of a new point, or the first call would count as no
    // change. For example, dx starts at 1.0 and is set to 3.0. Label and style are turned into
    // numbers for the comparison: "P-17" gives 4 against 0, and a style gives 1 against none.
    const std::vector<Case> cases{
        {"x", kPointPropX, [](ZvDbPoint& p) { return p.SetX(4.0); }, [](const ZvDbPoint& p) { return p.Position().x; }},
        {"y", kPointPropY, [](ZvDbPoint& p) { return p.SetY(-4.0); }, [](const ZvDbPoint& p) { return p.Position().y; }},
        {"block angle", kPointPropBlockAngle, [](ZvDbPoint& p) { return p.SetBlockAngle(-kGePi / 2); },
         [](const ZvDbPoint& p) { return p.BlockAngle(); }},
        {"label dx", kPointPropTextDx, [](ZvDbPoint& p) { return p.SetTextDx(3.0); },
         [](const ZvDbPoint& p) { return p.TextDx(); }},
        {"label dy", kPointPropTextDy, [](ZvDbPoint& p) { return p.SetTextDy(-2.0); },
         [](const ZvDbPoint& p) { return p.TextDy(); }},
        {"label angle", kPointPropTextAngle, [](ZvDbPoint& p) { return p.SetTextAngle(7.0); },
         [](const ZvDbPoint& p) { return p.TextAngle(); }},
        {"label", kPointPropText, [](ZvDbPoint& p) { return p.SetText(u"P-17"); },
         [](const ZvDbPoint& p) { return static_cast<double>(p.Text().size()); }},
        {"style", kPointPropStyle, [](ZvDbPoint& p) { return p.SetStyle(static_cast<ZvDbPntStyle*>(p.GetDrawing()->PntStyles().FirstRecord())); },
         [](const ZvDbPoint& p) { return p.Style() ? 1.0 : 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbPoint* point = AddPoint({1, 1});
        const double before = c.get(*point);
        // The group makes the change one undo step, so a single Undo below takes it back.
        drw.UndoManager().BeginGroup();
        ASSERT_TRUE(c.set(*point));
        drw.UndoManager().EndGroup();
        const double after = c.get(*point);
        EXPECT_NE(after, before);
        EXPECT_EQ(SeenProps(), std::vector<int32_t>{c.propId});
        Forget();
        // The second call passes the value already held. It must be turned down without a report,
        // and the Undo that follows must still reach the value from before the first call.
        EXPECT_FALSE(c.set(*point));
        EXPECT_TRUE(Seen().empty());
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(c.get(*point), before);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(c.get(*point), after);
    }
}

TEST_F(PointTest, TheLabelIsCutToWhatTheRecordKeepsOnEveryWayIn)
{
    // The text has to be longer than kPointTextMax. If that limit rose to 8191 or more, the text
    // would fit whole and the test would no longer see a cut.
    const std::u16string longText(8191, u'x');
    struct Case {
        std::string what;
        std::function<void(ZvDbPoint&)> set;
    };
    const std::vector<Case> cases{
        {"setter", [&](ZvDbPoint& p) { p.SetText(longText); }},
        {"typed", [&](ZvDbPoint& p) { EXPECT_TRUE(p.PutPropText(kPointPropText, longText)); }},
        {"register",
         [&](ZvDbPoint& p) {
             // On the register way the text isn't an argument: it is placed in the API's result
             // text first, and PutProp picks it up from there.
             apiSetResultText(longText);
             EXPECT_TRUE(p.PutProp(kPointPropText, kApiTypeText));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbPoint* point = AddPoint({0, 0});
        // The style comes first because the label row exists only on a point with a style. Without
        // one, the typed case would have no row to put its text in.
        point->SetStyle(static_cast<ZvDbPntStyle*>(drw.PntStyles().FirstRecord()));
        c.set(*point);
        EXPECT_EQ(point->Text(), longText.substr(0, kPointTextMax));
        // What was written is read back.
        ZvDbPoint* back = AddPoint({0, 0});
        // The record is loaded into a second, empty point, so the text compared below can only
        // have come from the bytes. A cut longer than the record's limit would show up here as a
        // difference.
        ASSERT_TRUE(EntLoad(*back, EntSave(*point), kZvdVersion));
        EXPECT_EQ(back->Text(), point->Text());
    }
}

TEST_F(PointTest, NamedPlacesAreTypedFormattedAndLookedUp)
{
    // Without place data the parse and the format both return false, and the point has ten rows.
    // The data adds one row, which makes eleven.
    ZvDbPoint* point = AddPoint({0, 0});
    // Without the data nothing is taken.
    EXPECT_FALSE(point->ParseNamedPairs(u"<A;1;2>"));
    EXPECT_EQ(point->GetPropRowCount(), 10);
    std::u16string text;
    EXPECT_FALSE(point->FormatNamedPairs(text));

    // The count is 0 but there is room for three entries. Parsing goes by the length of the data
    // for its room, so places can be written although the count says there are none.
    GiveData(*point, PlaceBytes(0, 3));
    EXPECT_EQ(point->GetPropRowCount(), 11);
    // Only complete places are taken. Text outside the brackets is passed over, "<ab>" has no
    // values and gives no place, and "<Up;7" isn't closed. Left and Right remain.
    EXPECT_TRUE(point->PutPropText(kPointPropBlockPlaces, u"junk <Left;1.5;-2> <ab> <Right;3.25;4.125> <Up;7"));
    double a = 0.0;
    double b = 0.0;
    ASSERT_TRUE(point->GetNamedPair(u"Left", a, b));
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, -2.0);
    // The lookup compares names with case, so "left" doesn't find "Left". Style names, in
    // contrast, are found whatever their case.
    EXPECT_FALSE(point->GetNamedPair(u"left", a, b));
    EXPECT_FALSE(point->GetNamedPair(u"ab", a, b));
    ASSERT_TRUE(point->GetPropText(kPointPropBlockPlaces, text));
    // Values are written with three decimals, in the order in which the places are stored, with
    // nothing between the brackets of one place and the next.
    EXPECT_EQ(text, u"<Left;1.500;-2.000><Right;3.250;4.125>");

    // A missing value stays 0; a long name keeps 31 characters.
    const std::u16string longName(40, u'n');
    // There is room for three entries. Left and Right already hold two, so both new places can
    // only fit if the parse starts again at the first entry and replaces the old ones.
    EXPECT_TRUE(point->ParseNamedPairs(u"<Only;5><" + longName + u";1;1>"));
    ASSERT_TRUE(point->GetNamedPair(u"Only", a, b));
    EXPECT_EQ(a, 5.0);
    EXPECT_EQ(b, 0.0);
    // The name field has 32 units and the last is left for the terminator, so the 40 typed
    // characters are found under their first 31.
    EXPECT_TRUE(point->GetNamedPair(longName.substr(0, 31), a, b));
}

TEST_F(PointTest, TypedPlacesBeyondTheDataAreaAreNotWritten)
{
    // Room for two entries; twelve typed.
    std::u16string typed;
    // The names run from NameA to NameL. Twelve is more than the room for two and also more than
    // the ten places that are read at most.
    for (int i = 0; i < 12; ++i)
        typed += u"<Name" + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u";1;2>";
    // The 79 extra bytes are one short of a third entry of 80. They must not count as room, so
    // both rounds expect the same result.
    for (const size_t extra : {size_t{0}, size_t{79}}) {
        SCOPED_TRACE(extra);
        ZvDbPoint* point = AddPoint({0, 0});
        GiveData(*point, PlaceBytes(0, 2, extra));
        // The parse returns true even though ten of the twelve places don't fit. Success means
        // that there was place data to write to, not that all of the text was kept.
        EXPECT_TRUE(point->ParseNamedPairs(typed));
        double a = 0.0;
        double b = 0.0;
        EXPECT_TRUE(point->GetNamedPair(u"NameB", a, b));
        EXPECT_FALSE(point->GetNamedPair(u"NameC", a, b));
        // The stored count must be the two places written and not the twelve typed, or a later
        // read would look for entries that aren't there.
        uint16_t count = 0;
        std::memcpy(&count, point->XData()->Data() + 2, 2);
        EXPECT_EQ(count, 2);
    }
    // Data shorter than the head takes nothing.
    ZvDbPoint* tiny = AddPoint({0, 0});
    // Data that exists but is shorter than the head differs from no data at all: the parse returns
    // true here, where the first test of typed places got false. The 0xAA bytes show whether
    // anything was written.
    GiveData(*tiny, std::vector<uint8_t>(4, 0xAA));
    EXPECT_TRUE(tiny->ParseNamedPairs(u"<Name;1;2>"));
    EXPECT_EQ(tiny->XData()->Bytes()[0], 0xAA);
}

// Feeds the reader data whose count, names or length don't agree. The number of places must come
// from the smallest of the count, the full entries that fit and the limit of ten.
TEST_F(PointTest, CraftedPlaceDataIsReadOnlyWithinItsLength)
{
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        std::vector<std::u16string> names;
    };
    std::vector<Case> cases;
    {
        // The head claims 50 entries and the data holds one, so one place is read.
        auto bytes = PlaceBytes(50, 1);
        PutPlace(bytes, 0, u"First", 1, 2);
        cases.push_back({"count beyond the data", bytes, {u"First"}});
    }
    {
        // Here twelve full entries really are present and the count is 60000. The reader stops at
        // ten, so "Ek" and "El" are left out.
        auto bytes = PlaceBytes(60000, 12);
        for (size_t k = 0; k < 12; ++k)
            PutPlace(bytes, k, u"E" + std::u16string(1, static_cast<char16_t>(u'a' + k)), 0, 0);
        cases.push_back({"count above ten", bytes, {u"Ea", u"Eb", u"Ec", u"Ed", u"Ee", u"Ef", u"Eg", u"Eh", u"Ei", u"Ej"}});
    }
    {
        // PutPlace cuts the 40 letters to the 32 units of the field, which leaves no zero at the
        // end. Reading must stop at the field's edge and not run on into the doubles, and the next
        // entry must still start in its place.
        auto bytes = PlaceBytes(2, 2);
        PutPlace(bytes, 0, std::u16string(40, u'Z'), 3, 4);
        PutPlace(bytes, 1, u"Next", 5, 6);
        cases.push_back({"name without a terminator", bytes, {std::u16string(32, u'Z'), u"Next"}});
    }
    {
        // The count says one, but only 40 bytes of the entry follow the head. A partial entry
        // gives no place.
        auto bytes = PlaceBytes(1, 0, 40);
        cases.push_back({"entry cut short", bytes, {}});
    }
    // With three bytes not even the count, at bytes 2 and 3, is complete.
    cases.push_back({"shorter than the head", std::vector<uint8_t>(3, 0xFF), {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ZvPointPlace> places = entReadPointPlaces(c.bytes);
        ASSERT_EQ(places.size(), c.names.size());
        for (size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(places[i].name, c.names[i]);
        if (c.bytes.size() >= 1) {
            ZvDbPoint* point = AddPoint({0, 0});
            GiveData(*point, c.bytes);
            std::u16string text;
            // Formatting returns true when the data exists, even if no place can be read from it
            // and the text comes out empty.
            EXPECT_TRUE(point->FormatNamedPairs(text));
            double a = 0.0;
            double b = 0.0;
            // The expected result is chosen by the text of the case, the only one that holds a
            // place called "Next". Rename that case and this comparison has to change with it.
            EXPECT_EQ(point->GetNamedPair(u"Next", a, b), c.what == "name without a terminator");
        }
    }
}

// Reads random bytes and checks limits that must hold whatever the bytes are, then writes the
// places to zeroed data of the same size and reads them again.
TEST_F(PointTest, RandomPlaceDataNeverYieldsMoreThanItHolds)
{
    // The fixed seed repeats the same byte strings from run to run with one standard library, so a
    // failing round can be found again.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> size(0, 1000);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(size(random));
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(byte(random));
        const std::vector<ZvPointPlace> places = entReadPointPlaces(bytes);
        // The short case is split off because the sizes are unsigned: the subtraction would wrap
        // to a huge room for data smaller than the head.
        const size_t room = bytes.size() < kPointPlacesHead ? 0 : (bytes.size() - kPointPlacesHead) / kPointPlaceSize;
        EXPECT_LE(places.size(), std::min(room, kPointPlacesMax));
        for (const ZvPointPlace& p : places)
            EXPECT_LE(p.name.size(), kPointPlaceNameBytes / 2);
        // What is written over the same data reads back the same, within its room.
        std::vector<uint8_t> rewritten(bytes.size(), 0);
        // The target is as long as the source, so it has room for as many places as were read and
        // the counts must match.
        entWritePointPlaces(rewritten, places);
        const std::vector<ZvPointPlace> again = entReadPointPlaces(rewritten);
        ASSERT_EQ(again.size(), places.size());
        for (size_t i = 0; i < again.size(); ++i) {
            // Writing leaves a unit for the terminator, so a name read with 32 units comes back
            // with 31. If there is no zero in the name, find gives npos and the minimum falls to
            // kPointPlaceNameMax. Only names are compared: random doubles may be NaN, which isn't
            // equal to itself.
            EXPECT_EQ(again[i].name, places[i].name.substr(0, std::min(places[i].name.find(u'\0'), kPointPlaceNameMax)));
        }
    }
}

TEST_F(PointTest, RowsFollowWhetherThePointHasAStyle)
{
    ZvDbPoint* point = AddPoint({0, 0});
    point->StoreMode(kPointModeCircle + kPointModePlus);
    // Walks the rows as a property panel would, from 0 to the count, and collects their
    // identifiers. Each row below the count must give a description.
    const auto ids = [](const ZvDbPoint& p) {
        std::vector<int32_t> out;
        for (int32_t n = 0; n < p.GetPropRowCount(); ++n) {
            ZvPropDesc desc;
            EXPECT_TRUE(p.GetPropRow(n, desc));
            out.push_back(desc.id);
        }
        return out;
    };
    // Without a style the point shows size, mode and four mark rows with the identifiers 1 to 4.
    // The styled layout further down also has ten rows, so the identifiers have to be compared and
    // not just the count.
    EXPECT_EQ(ids(*point), (std::vector<int32_t>{0, kPointPropX, kPointPropY, kEntPropZ, kPointPropSize, kPointPropMode,
                                                 1, 2, 3, 4}));
    struct Bit {
        int32_t row;
        int32_t bit;
    };
    // The rows 1 to 4 each stand for one bit of the mode. They read "1" or "0" and set or clear
    // that bit. Only the circle is set at the start, so only row 1 reads "1" at first.
    for (const Bit& b : {Bit{1, kPointModeCircle}, Bit{2, kPointModeSquare}, Bit{3, kPointModeRhomb}, Bit{4, kPointModeFilled}}) {
        SCOPED_TRACE(b.row);
        std::u16string text;
        ASSERT_TRUE(point->GetPropText(b.row, text));
        EXPECT_EQ(text, (point->PointMode() & b.bit) ? u"1" : u"0");
        EXPECT_TRUE(point->PutPropText(b.row, u"1"));
        EXPECT_TRUE(point->PointMode() & b.bit);
        EXPECT_TRUE(point->PutPropText(b.row, u"0"));
        EXPECT_FALSE(point->PointMode() & b.bit);
    }
    // The loop has cleared all four marks, so the circle is put back before the mode is typed.
    // After typing, the shape is a cross and the circle is still set.
    point->StoreMode(kPointModeCircle + kPointModePlus);
    EXPECT_TRUE(point->PutPropText(kPointPropMode, u"35"));
    EXPECT_EQ(point->PointMode(), kPointModeCircle + kPointModeCross);
    std::u16string text;
    EXPECT_FALSE(point->GetPropText(kPointPropText, text));
    // Neither StoreMode nor the typed marks and mode send a report, unlike the setters for
    // position, label and style.
    EXPECT_TRUE(Seen().empty());

    // Giving the point a style switches the row layout. Size, mode and marks drop out, and reading
    // or typing them is refused from then on.
    point->SetStyle(static_cast<ZvDbPntStyle*>(drw.PntStyles().FirstRecord()));
    point->SetText(u"Label");
    EXPECT_EQ(ids(*point), (std::vector<int32_t>{0, kPointPropX, kPointPropY, kEntPropZ, kPointPropStyle,
                                                 kPointPropBlockAngle, kPointPropTextDx, kPointPropTextDy,
                                                 kPointPropTextAngle, kPointPropText}));
    ASSERT_TRUE(point->GetPropText(kPointPropText, text));
    EXPECT_EQ(text, u"Label");
    EXPECT_FALSE(point->GetPropText(1, text));
    EXPECT_FALSE(point->PutPropText(kPointPropMode, u"2"));
}

TEST_F(PointTest, TheStyleIsPutByHandleOrNameAndRefusedOtherwise)
{
    ZvDbPoint* point = AddPoint({0, 0});
    ZvDbPntStyle* named = Style(u"Named", false, false);
    // The name is looked up without regard to case, so "NAMED" finds the style "Named".
    apiSetResultText(u"NAMED");
    EXPECT_TRUE(point->PutProp(kPointPropStyle, kApiTypeText));
    EXPECT_EQ(point->Style(), named);
    apiSetResultText(u"nothing");
    EXPECT_FALSE(point->PutProp(kPointPropStyle, kApiTypeText));
    EXPECT_EQ(point->Style(), named);
    // A handle of a record of another kind.
    apiRegisters().handle = textStyle->Handle();
    // The handle belongs to a real record, but one of the text styles. It must be refused by kind,
    // and the style already held must stay.
    EXPECT_FALSE(point->PutProp(kPointPropStyle, kApiTypeHandle));
    EXPECT_EQ(point->Style(), named);
    // Handle 0 is a valid value and means no style, in contrast to a handle or name that can't be
    // resolved. Reading it back also gives 0.
    apiRegisters().handle = 0;
    EXPECT_TRUE(point->PutProp(kPointPropStyle, kApiTypeHandle));
    EXPECT_EQ(point->Style(), nullptr);
    EXPECT_TRUE(point->GetProp(kPointPropStyle));
    EXPECT_EQ(apiRegisters().handle, 0u);
}

TEST_F(PointTest, GripsFollowWhatTheStyleHolds)
{
    struct Case {
        std::string what;
        bool styled;
        bool block;
        bool label;
        std::vector<uint8_t> kinds;
    };
    // The order of the grips is fixed: position, block rotation, label position, label rotation.
    // What the style doesn't hold is left out and the later ones move up.
    const std::vector<Case> cases{
        {"no style", false, false, false, {kGripPoint}},
        {"neither", true, false, false, {kGripPoint}},
        {"block only", true, true, false, {kGripPoint, kGripCenRot}},
        {"label only", true, false, true, {kGripPoint, kGripPoint, kGripCenRot}},
        {"block and label", true, true, true, {kGripPoint, kGripCenRot, kGripPoint, kGripCenRot}},
    };
    // The serial gives each styled case a new name, from "Sa" on, so that styles added to the same
    // drawing don't share one.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbPoint* point = AddPoint({2, 3});
        if (c.styled)
            point->SetStyle(Style(u"S" + std::u16string(1, static_cast<char16_t>(u'a' + serial++)), c.block, c.label));
        point->SetText(u"B");
        point->SetBlockAngle(0.5);
        point->SetTextAngle(1.5);
        std::vector<uint8_t> kinds;
        ZvGrip grip;
        // GetGrip returns false for the first number past the end, and that ends the loop. The
        // grip count is thus checked together with the kinds.
        for (int32_t n = 0; point->GetGrip(n, grip); ++n)
            kinds.push_back(grip.gripKind);
        EXPECT_EQ(kinds, c.kinds);
        // The label's grips move the label and turn it; the block's turns the block.
        const int32_t labelGrip = c.block ? 2 : 1;
        // With a block the label's grips are 2 and 3, without one they are 1 and 2. The point is
        // at (2, 3), so putting the label at (10, 10) makes its offset (8, 7). The rotation grips
        // use the angle argument.
        if (c.label) {
            ASSERT_TRUE(point->PutGrip(labelGrip, {10, 10}, 0.0, 0));
            EXPECT_EQ(point->LabelPosition(), (CGePoint{10, 10}));
            ASSERT_TRUE(point->PutGrip(labelGrip + 1, {0, 0}, 2.0, 0));
            EXPECT_EQ(point->TextAngle(), 2.0);
        }
        if (c.block) {
            ASSERT_TRUE(point->PutGrip(1, {0, 0}, 0.25, 0));
            EXPECT_EQ(point->BlockAngle(), 0.25);
        }
        // The number of kinds is one past the last grip, and putting it must be refused.
        EXPECT_FALSE(point->PutGrip(static_cast<int32_t>(c.kinds.size()), {0, 0}, 0.0, 0));
        ASSERT_TRUE(point->PutGrip(0, {7, 7}, 0.0, 0));
        EXPECT_EQ(point->Position(), (CGePoint{7, 7}));
    }
}

TEST_F(PointTest, TransformsMoveThePositionOnly)
{
    struct Case {
        std::string what;
        std::function<void(ZvDbPoint&)> apply;
        CGePoint at;
        std::vector<int32_t> reports;
    };
    // Worked from (2, 3): doubled about the origin it gives (4, 6), a quarter turn gives (-3, 2)
    // and the mirror in the x axis gives (2, -3). A scale with a zero factor is refused. Only a
    // coordinate that changed is reported, so the move along y and the mirror name y alone.
    const std::vector<Case> cases{
        {"scale by zero", [](ZvDbPoint& p) { p.Scale({0, 0}, 0, 2); }, {2, 3}, {}},
        {"scale by two", [](ZvDbPoint& p) { p.Scale({0, 0}, 2, 2); }, {4, 6}, {kPointPropX, kPointPropY}},
        {"move along y", [](ZvDbPoint& p) { p.Move({0, 1}); }, {2, 4}, {kPointPropY}},
        {"rotate", [](ZvDbPoint& p) { p.Rotate({0, 0}, kGePi / 2); }, {-3, 2}, {kPointPropX, kPointPropY}},
        {"mirror", [](ZvDbPoint& p) { p.Mirror({0, 0}, {1, 0}); }, {2, -3}, {kPointPropY}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbPoint* point = AddPoint({2, 3});
        point->SetStyle(Style(u"T" + std::u16string(1, static_cast<char16_t>(u'a' + serial++)), true, true));
        point->SetBlockAngle(0.5);
        point->SetTextAngle(1.5);
        // Setting the style and the angles sent reports of its own. They are cleared so that the
        // list below holds only what the transform sent.
        Forget();
        c.apply(*point);
        // The comparison has a tolerance because the cosine of kGePi / 2 isn't exactly 0 in
        // floating point.
        EXPECT_NEAR(point->Position().x, c.at.x, 1e-12);
        EXPECT_NEAR(point->Position().y, c.at.y, 1e-12);
        EXPECT_EQ(SeenProps(), c.reports);
        // The angles stay as they were even after the rotation and the mirror, so block and label
        // keep their direction on the drawing.
        EXPECT_EQ(point->BlockAngle(), 0.5);
        EXPECT_EQ(point->TextAngle(), 1.5);
    }
}

TEST_F(PointTest, TheLabelsOutlinesMakeTheExtentsAndTheHitTest)
{
    ASSERT_NE(textStyle, nullptr);
    ASSERT_NE(textStyle->Font().GetGlyph(u'B', false), nullptr);
    ZvDbPoint* point = AddPoint({10, 10});
    // The large size would be plain to see in the extents if it counted. Update works them out
    // anew after the stored value is changed.
    point->StoreSize(500.0);
    point->Update();
    // The marker's size makes no extents.
    EXPECT_EQ(point->Extents().left, 10.0);
    EXPECT_EQ(point->Extents().right, 10.0);
    EXPECT_EQ(point->ExtentsDiagonal(), 0.0);

    point->SetStyle(Style(u"Labelled", true, true));
    point->SetText(u"B B");
    point->Update();
    // "B" advances 1.2 heights and the space 0.6, at height 2 from (11, 11); with no pixel size
    // each glyph is drawn as its cell box, one height square.
    CYqList items;
    point->Regen(items, nullptr, {});
    // Two items for three characters: the space has nothing to draw.
    EXPECT_EQ(items.Count(), 2u);
    CGeRect label;
    gePlineListExtents(items, label);
    EXPECT_NEAR(label.left, 11.0, 1e-9);
    EXPECT_NEAR(label.bottom, 11.0, 1e-9);
    EXPECT_NEAR(label.top, 13.0, 1e-9);
    // The second "B" starts at 11 + 2.4 for the first + 1.2 for the space = 14.6, and its box is
    // 2.0 wide, which gives 16.6.
    EXPECT_NEAR(label.right, 11.0 + 2.4 + 1.2 + 2.0, 1e-9);
    // The extents join the position with the label: the left side is the point itself at 10 and
    // the right side is the label's end at 16.6.
    EXPECT_NEAR(point->Extents().left, 10.0, 1e-9);
    EXPECT_NEAR(point->Extents().right, label.right, 1e-9);
    EXPECT_GT(point->ExtentsDiagonal(), 0.0);
    // The test owns the polylines that Regen put in the list and has to release them.
    gePlineListDestroy(items);

    struct Hit {
        std::string what;
        CGeRect rect;
        bool crossing;
        bool hit;
    };
    // The boxes run from 11 to 13 and from 14.6 to 16.6. The window from 13.2 to 14.4 lies between
    // them, so it misses even when crossing. The one from 11.5 to 12 lies within the first box and
    // holds neither the position nor the label. A window around the position alone is enough for a
    // hit.
    const std::vector<Hit> hits{
        {"all inside", {0, 0, 20, 20}, false, true},
        {"only the position", {9, 9, 10.5, 10.5}, false, true},
        {"across the label", {12.5, 12.5, 13.5, 13.5}, true, true},
        {"inside the space between", {13.2, 11.1, 14.4, 12.5}, true, false},
        {"across the label without crossing", {11.5, 11.5, 12, 12}, false, false},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.what);
        EXPECT_EQ(point->HitRect(h.rect, h.crossing, false, kRegenStepNone), h.hit);
    }
}

TEST_F(PointTest, TheNodeSnapIsThePosition)
{
    ZvDbPoint* point = AddPoint({3, 4});
    ZvSnapQuery q;
    q.modes = kOsnapNearest;
    EXPECT_FALSE(point->Osnap(q));
    q.modes = kOsnapNode | kOsnapNearest;
    ASSERT_TRUE(point->Osnap(q));
    EXPECT_EQ(q.resultMode, kOsnapNode);
    EXPECT_EQ(q.resultPoint, (CGePoint{3, 4}));
    // The query's own point is left at its default. Measured from the origin, (3, 4) is 5 away.
    EXPECT_EQ(q.resultDistance, 5.0);
}

TEST_F(PointTest, RecordsRoundTripAndOlderLayoutsAreRead)
{
    ZvDbPntStyle* styled = Style(u"Rec", true, true);
    ZvDbPoint* plain = AddPoint({1.5, -2});
    plain->StoreMode(kPointModeCircle + kPointModeTick);
    plain->StoreSize(-4.0);
    ZvDbPoint* withStyle = AddPoint({3, 4});
    withStyle->SetStyle(styled);
    withStyle->SetText(u"Label");
    withStyle->SetTextOffset(0.5, -0.5);
    withStyle->SetBlockAngle(1.0);
    withStyle->SetTextAngle(2.0);
    for (ZvDbPoint* source : {plain, withStyle}) {
        const EntBytes bytes = EntSave(*source);
        ZvDbPoint* back = AddPoint({0, 0});
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->Position(), source->Position());
        EXPECT_EQ(back->Style(), source->Style());
        EXPECT_EQ(back->Text(), source->Text());
        // Saving the loaded point must give the same bytes. That also covers the stored values
        // that have no comparison of their own here.
        EXPECT_EQ(EntSave(*back), bytes);
        // Cuts from one to 29 bytes off the end, and each shortened record must be refused. The
        // condition adds 30 on the left, since subtracting it from an unsigned size could wrap.
        for (size_t cut = bytes.size() - 1; cut + 30 > bytes.size(); --cut) {
            EntBytes shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(EntLoad(*back, shortened, kZvdVersion)) << cut;
        }
    }

    // A style identifier no record has gives the first style.
    {
        EntRecordWriter w;
        w.CommonHeader(kZvdVersion, 0.0);
        w.F64(1);
        w.F64(2);
        w.U64(0xDEADBEEF);
        for (int i = 0; i < 4; ++i)
            w.F64(0.25);
        // A label of length 0. Labels are stored as a 16-bit length followed by their units, as
        // the "ab" in the old layout further down shows.
        w.U16(0);
        ZvDbPoint* target = AddPoint({0, 0});
        ASSERT_TRUE(EntLoad(*target, w.bytes, kZvdVersion));
        EXPECT_EQ(target->Style(), drw.PntStyles().FirstRecord());
    }

    struct Old {
        int32_t version;
        bool markFlag;
        double elevation;
    };
    // The versions lie on both sides of the two limits. Below 54 the elevation is in the record,
    // and below 41 there are also an identifier, four reals and a label. The header flag adds size
    // and mode on its own, so it is tried in more than one version.
    for (const Old& o : {Old{60, true, 0.0}, Old{60, false, 0.0}, Old{50, true, 6.0}, Old{45, false, 6.0}, Old{40, false, 6.0}}) {
        SCOPED_TRACE(o.version);
        EntRecordWriter w;
        w.CommonHeader(o.version, 0.0);
        if (o.markFlag) {
            // The flags word of the header, after three identifiers, the colour and the scale.
            const size_t flagsAt = 3 * 8 + 4 + 4;
            // The word starts at byte 3 * 8 + 4 + 4 = 32, so this sets the lowest bit of byte 35,
            // which is bit 24 of a little-endian word. It tells the reader that size and mode
            // follow.
            w.bytes[flagsAt + 3] = 0x01;
        }
        if (o.version < 41)
            w.Id(o.version, 9);
        w.F64(7);
        w.F64(8);
        // For version 60 no elevation is written, so the 0.0 in the table is what the point holds
        // after loading.
        if (o.version < 54)
            w.F64(o.elevation);
        if (o.markFlag) {
            w.F64(9.0);
            w.U16(3);
        }
        // These fields must be read past but not kept: the checks below expect no style and no
        // label although the record carries "ab".
        if (o.version < 41) {
            for (int i = 0; i < 4; ++i)
                w.F64(1.0);
            w.U16(2);
            w.U16(u'a');
            w.U16(u'b');
        }
        ZvDbPoint* target = AddPoint({0, 0});
        // The target gets a style before loading, so finding none afterwards shows that the old
        // layout clears it and doesn't just leave it alone.
        target->SetStyle(styled);
        ASSERT_TRUE(EntLoad(*target, w.bytes, o.version));
        EXPECT_EQ(target->Position(), (CGePoint{7, 8}));
        EXPECT_EQ(target->Style(), nullptr);
        EXPECT_TRUE(target->Text().empty());
        EXPECT_EQ(target->Elevation(), o.elevation);
        // One byte less cuts into whichever field comes last in that layout, so the length check
        // is tried at a different field from case to case.
        EntBytes shortened(w.bytes.begin(), w.bytes.end() - 1);
        EXPECT_FALSE(EntLoad(*target, shortened, o.version));
    }
}

TEST_F(PointTest, CopiesKeepTheirStyleOrFindItByNameInAnotherDrawing)
{
    ZvDbPntStyle* style = Style(u"Survey", false, true);
    ZvDbPoint* point = AddPoint({1, 2});
    point->SetStyle(style);
    point->SetText(u"Mark");
    point->SetTextOffset(2, 3);
    auto* same = dynamic_cast<ZvDbPoint*>(point->Clone(*model));
    ASSERT_NE(same, nullptr);
    // Within one drawing the copy shares the style record itself, so the pointers are equal.
    EXPECT_EQ(same->Style(), style);
    EXPECT_EQ(same->Text(), u"Mark");
    EXPECT_EQ(same->LabelPosition(), point->LabelPosition());

    struct Target {
        std::string what;
        bool withStandard;
        bool withSurvey;
        bool styled;
    };
    // The lower-case "survey" checks that the style is found in the other drawing whatever its
    // case. Without a style of that name the copy still gets one, but with an empty style table it
    // ends with none.
    for (const Target& t : {Target{"style of that name", true, true, true}, Target{"style copied", true, false, true},
                            Target{"empty style table", false, false, false}}) {
        SCOPED_TRACE(t.what);
        ZvDbDrawing other;
        other.InitNew();
        // InitNew may have filled the table, so it is emptied to make the three starting states
        // exact.
        other.PntStyles().ClearRecords();
        if (t.withStandard)
            other.PntStyles().AddStandard();
        ZvDbPntStyle* there = t.withSurvey ? other.PntStyles().AddPntStyle(u"survey") : nullptr;
        auto* copy = dynamic_cast<ZvDbPoint*>(point->CloneToDrawing(*other.Blocks().FirstBlock()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Style() != nullptr, t.styled);
        if (there) {
            EXPECT_EQ(copy->Style(), there);
        }
        if (copy->Style()) {
            // A copy must not point at a style of the source drawing, since the two drawings can
            // be destroyed in either order.
            EXPECT_EQ(&copy->Style()->Drawing(), &other);
        }
        EXPECT_EQ(copy->Text(), u"Mark");
    }
}

TEST_F(PointTest, AStyleTakesTheDrawingsPointDefaultsWhenMade)
{
    drw.settings.newPointMode = kPointModeSquare + kPointModeTick;
    drw.settings.newPointSize = 1.75;
    // The constructor takes the text style before the block, while AddPntStyle takes the block
    // first. Mode and size aren't arguments: they are read from the drawing's settings when the
    // style is made.
    ZvDbPntStyle made(drw, 2.0, 3.0, 0.5, textStyle, shownBlock);
    EXPECT_EQ(made.pointMode, kPointModeSquare + kPointModeTick);
    EXPECT_EQ(made.pointSize, 1.75);
    EXPECT_EQ(made.blockScale, 2.0);
    EXPECT_EQ(made.textHeight, 3.0);
    EXPECT_EQ(made.textWidthScale, 0.5);
    EXPECT_EQ(made.Block(), shownBlock);
    EXPECT_EQ(made.TextStyle(), textStyle);
    EXPECT_TRUE(made.flags & kPStyleFlagBlock);
    EXPECT_TRUE(made.flags & kPStyleFlagTextStyle);
    ZvDbPntStyle bare(drw, 1.0, 2.5, 1.0, nullptr, nullptr);
    // The two flags follow the pointers given, so a style made with neither has both clear.
    EXPECT_FALSE(bare.flags & (kPStyleFlagBlock | kPStyleFlagTextStyle));
}

TEST_F(PointTest, OnTheDisplayEveryContourOfTheLabelIsDrawn)
{
    ZvDbPoint* point = AddPoint({0, 0});
    point->SetStyle(Style(u"Shown", false, true));
    point->SetText(u"B B");
    struct Case {
        double pixelSize;
        size_t items;
    };
    // At height 2: no pixel size, or a label a few pixels high, gives each glyph's cell box; a
    // fine pixel every contour.
    for (const Case& c : {Case{0.0, 2}, Case{0.5, 2}, Case{0.05, 4}, Case{0.001, 4}}) {
        SCOPED_TRACE(c.pixelSize);
        CYqList items;
        point->AppendLabel(items, nullptr, c.pixelSize);
        EXPECT_EQ(items.Count(), c.items);
        gePlineListDestroy(items);
    }
    // Without a label or a text style there is nothing.
    point->SetText(u"");
    CYqList none;
    point->AppendLabel(none, nullptr, 0.001);
    EXPECT_EQ(none.Count(), 0u);
}

TEST_F(PointTest, SnapshotsCarryPositionOffsetAndAngles)
{
    ZvDbPoint* point = AddPoint({1, 2});
    point->SetTextOffset(3, 4);
    point->SetBlockAngle(0.5);
    point->SetTextAngle(0.25);
    std::array<uint8_t, kPointSnapshotSize> saved{};
    ASSERT_TRUE(point->SaveSnapshot(saved));
    // A buffer one byte too small is refused. The full one saved before is what the restore uses.
    EXPECT_FALSE(point->SaveSnapshot(std::span<uint8_t>(saved.data(), kPointSnapshotSize - 1)));
    point->Move({5, 5});
    point->SetTextOffset(0, 0);
    point->SetBlockAngle(1.0);
    point->SetTextAngle(1.0);
    ASSERT_TRUE(point->RestoreSnapshot(saved));
    EXPECT_EQ(point->Position(), (CGePoint{1, 2}));
    // The label's position is the point's plus the offset: (1 + 3, 2 + 4) = (4, 6). It comes out
    // right only if both were restored.
    EXPECT_EQ(point->LabelPosition(), (CGePoint{4, 6}));
    EXPECT_EQ(point->BlockAngle(), 0.5);
    EXPECT_EQ(point->TextAngle(), 0.25);
}

TEST_F(PointTest, TypedValuesGoThroughTheRegistersWithOrWithoutAReport)
{
    struct Case {
        std::string what;
        bool styled;
        int32_t propId;
        double value;
        std::function<double(const ZvDbPoint&)> get;
        bool reports;
    };
    // The styled flag follows the two row layouts: size is a row only without a style, angles and
    // offsets only with one, and x and y are in both. Size is the one value here that is set
    // without a report.
    const std::vector<Case> cases{
        {"x", false, kPointPropX, 4.0, [](const ZvDbPoint& p) { return p.Position().x; }, true},
        {"y", true, kPointPropY, -4.0, [](const ZvDbPoint& p) { return p.Position().y; }, true},
        {"size", false, kPointPropSize, 2.5, [](const ZvDbPoint& p) { return p.PointSize(); }, false},
        {"block angle", true, kPointPropBlockAngle, 1.0, [](const ZvDbPoint& p) { return p.BlockAngle(); }, true},
        {"label dx", true, kPointPropTextDx, 6.0, [](const ZvDbPoint& p) { return p.TextDx(); }, true},
        {"label dy", true, kPointPropTextDy, 7.0, [](const ZvDbPoint& p) { return p.TextDy(); }, true},
        {"label angle", true, kPointPropTextAngle, 2.0, [](const ZvDbPoint& p) { return p.TextAngle(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbPoint* point = AddPoint({1, 1});
        if (c.styled)
            point->SetStyle(static_cast<ZvDbPntStyle*>(drw.PntStyles().FirstRecord()));
        Forget();
        apiRegisters().real = c.value;
        // The real register whatever kind the host names.
        EXPECT_TRUE(point->PutProp(c.propId, kApiTypeInt));
        EXPECT_EQ(c.get(*point), c.value);
        EXPECT_EQ(SeenProps().size(), c.reports ? 1u : 0u);
        // The register is cleared first, so the value found in it afterwards must have been put
        // there by GetProp. None of the values in the table is 0.
        apiRegisters().real = 0.0;
        EXPECT_TRUE(point->GetProp(c.propId));
        EXPECT_EQ(apiRegisters().real, c.value);
    }
    ZvDbPoint* point = AddPoint({1, 1});
    // The register carries the whole mode with its marks, whereas the text of the mode row further
    // down gives only the shape, "3". The marks have rows of their own.
    apiRegisters().integer = kPointModeFilled + kPointModeSquare + kPointModeX;
    EXPECT_TRUE(point->PutProp(kPointPropMode, kApiTypeInt));
    EXPECT_EQ(point->PointMode(), kPointModeFilled + kPointModeSquare + kPointModeX);
    std::u16string text;
    ASSERT_TRUE(point->GetPropText(kPointPropMode, text));
    EXPECT_EQ(text, u"3");
    EXPECT_TRUE(point->PutPropText(kEntPropZ, u"4.5"));
    EXPECT_EQ(point->Elevation(), 4.5);
    // The mode and the elevation are both changed by now, and neither sent a report.
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(point->GetProp(kPointPropTextLen));
    EXPECT_FALSE(point->GetPropText(kPointPropTextLen, text));
    EXPECT_FALSE(point->PutPropText(kPointPropTextLen, u"3"));
}

TEST_F(PointTest, TheStyleIsUndoneToAndFromNoneAndATypedSerialZeroKeepsIt)
{
    ZvDbPoint* point = AddPoint({0, 0});
    ZvDbPntStyle* named = Style(u"Named", false, false);
    // Two groups make two undo steps: from none to the named style, and from that back to none.
    // Undo must restore a style from nothing as well as take one away.
    drw.UndoManager().BeginGroup();
    apiRegisters().handle = named->Handle();
    EXPECT_TRUE(point->PutProp(kPointPropStyle, kApiTypeHandle));
    drw.UndoManager().EndGroup();
    drw.UndoManager().BeginGroup();
    apiRegisters().handle = 0;
    EXPECT_TRUE(point->PutProp(kPointPropStyle, kApiTypeHandle));
    drw.UndoManager().EndGroup();
    EXPECT_EQ(point->Style(), nullptr);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(point->Style(), named);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(point->Style(), nullptr);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(point->Style(), named);
    // The style row offers no none item: a typed 0 takes no style and keeps the one held.
    EXPECT_TRUE(point->PutPropText(kPointPropStyle, u"0"));
    EXPECT_EQ(point->Style(), named);
    // The serial text of the style already held is accepted and changes nothing, so true here
    // means that the text was valid.
    EXPECT_TRUE(point->PutPropText(kPointPropStyle, named->GetSerialText()));
    EXPECT_EQ(point->Style(), named);
}

TEST_F(PointTest, ARealThatIsNotANumberIsRefusedAndChangesNothing)
{
    for (const int32_t id : {kPointPropX, kPointPropY, kPointPropSize, kPointPropBlockAngle, kPointPropTextDx,
                             kPointPropTextDy, kPointPropTextAngle}) {
        SCOPED_TRACE(id);
        ZvDbPoint* point = AddPoint({1, 2});
        // The whole saved record serves as the comparison, so a change to any value it holds is
        // noticed, not just one to the property being put.
        const EntBytes saved = EntSave(*point);
        apiRegisters().real = std::numeric_limits<double>::quiet_NaN();
        EXPECT_FALSE(point->PutProp(id, kApiTypeReal));
        EXPECT_EQ(EntSave(*point), saved);
        EXPECT_TRUE(Seen().empty());
    }
}

} // namespace
