// The attribute: tags, layout by alignment, extents, transforms and its record; definitions and
// the attributes of block references, matched by tag, kept in step and read back from a drawing
// (also a seed of the drawing reader's fuzz target).
#include "ent_text_test_support.h"

#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/base/yqlang.h"
#include "engine/entities/ent_attrib.h"
#include "engine/entities/ent_shared.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <numbers>
#include <string>
#include <vector>

namespace {

// This fixture adds one shared block to the text drawing tests, and its tests mostly run in the
// same order. AddDef puts definitions into the bolt, AddRef inserts the bolt into the model, and
// the reference then holds attributes of its own, separate objects that AttribOf reaches. Later
// edits to the definitions show in those attributes after the reference's Update. The names drw,
// model, plain and outline are not declared here but inherited.
class Attrib : public TextDrawingTest {
protected:
    Attrib()
    {
        // A constructor cannot hold an ASSERT, which returns from the function, so a missing block
        // is recorded by an EXPECT and the test body still runs.
        bolt = drw.Blocks().AddBlock(u"Bolt");
        EXPECT_NE(bolt, nullptr);
    }

    // A definition in the block with the tag, prompt and default value, height 2 at (0, 0).
    ZvDbAttrib* AddDef(ZvDbBlock* block, std::u16string_view tag, std::u16string_view value = u"",
                       double height = 2.0)
    {
        auto* a = entAsAttrib(block->NewEntity(kEntTypeAttrib, true));
        EXPECT_NE(a, nullptr);
        // ASSERT does not compile in a function that returns a value, hence the check by hand.
        // Callers use the result without testing it.
        if (!a)
            return nullptr;
        // The tag goes through the same setter as an edit would, so it is stored in its normal
        // form: "tag3" is kept as "TAG3".
        a->StoreTag(tag);
        a->StorePrompt(u"Enter");
        a->StoreHeight(height);
        a->StoreValue(value);
        return a;
    }

    // A reference to the bolt at (100, 0); the bolt gets a line first, so that it is never empty.
    ZvDbBlockRef* AddRef()
    {
        // Only the first entity is looked at, so a block that begins with a definition gets the
        // line as well. The line spans (0, 0) to (1, 1), which the insertion point puts at x 100
        // to 101. The tests of extents and hits count on those numbers.
        if (!bolt->FirstEntity() || bolt->FirstEntity()->TypeCode() != kEntTypeLine)
            entAddLine(*bolt, {0, 0}, {1, 1});
        // With unit scales and no rotation, a point (x, y) of the block lies at (100 + x, y) in
        // the model. A definition at (0, 5) therefore shows up at (100, 5).
        ZvDbBlockRef* ref = model->AddBlockRef(bolt, {100, 0}, 1.0, 1.0, 0.0);
        EXPECT_NE(ref, nullptr);
        return ref;
    }

    // The result is used without a null check throughout, so a test asserts AttribCount, or takes
    // k from below it, before calling this.
    static ZvDbAttrib* AttribOf(const ZvDbBlockRef& ref, int32_t k) { return entAsAttrib(ref.Attrib(k)); }

    // The block belongs to the drawing's block table. This pointer is a shortcut and is not
    // deleted here.
    ZvDbBlock* bolt = nullptr;
};

// A tag is normalised when it is stored, not when it is compared, so Tag() already returns the
// changed text.
TEST_F(Attrib, TagsAreUpperCasedWithBlanksAsUnderscores)
{
    ZvDbAttrib* a = AddDef(bolt, u"part number");
    EXPECT_EQ(a->Tag(), u"PART_NUMBER");
    // Only the ASCII letters change, alike in every locale.
    a->StoreTag(u"m\u00e4x 2\u0001b");
    // The a-umlaut stays as it is, the blank becomes an underscore and the control character
    // U+0001 is dropped. The escape takes exactly four hex digits, so the "b" after it is a letter
    // of its own.
    EXPECT_EQ(a->Tag(), u"M\u00e4X_2B");
}

// One row gives an alignment code with its mirror flags, and the start point expected for a text
// whose position is the origin.
struct AttribAlignCase {
    const char* name;
    int32_t align;
    bool backward;
    bool upsideDown;
    CGePoint start;
};

// "WW" at height 2 measures 4 (two advances of 1 height each).
TEST_F(Attrib, TheStartPointFollowsTheAlignment)
{
    // The codes here fit a grid of three by three, with code % 3 as the column and code / 3 as the
    // row. Code 4 is column 1, row 1, so the start moves back by half the length and half the
    // height, to (-2, -1). A mirror flag turns the sign of its own axis: backward makes -4 into 4,
    // and upside down makes -1 into 1.
    const AttribAlignCase cases[] = {
        {"left bottom", 0, false, false, {0, 0}},
        {"centre bottom", 1, false, false, {-2, 0}},
        {"right bottom", 2, false, false, {-4, 0}},
        {"right bottom backward", 2, true, false, {4, 0}},
        {"centre", 4, false, false, {-2, -1}},
        {"centre upside down", 4, false, true, {-2, 1}},
        {"right top", 8, false, false, {-4, -2}},
    };
    for (const AttribAlignCase& c : cases) {
        // A fresh definition for each case keeps the flags of one from leaking into the next. "WW"
        // is passed as the tag because a definition displays its tag, not its value.
        ZvDbAttrib* a = AddDef(bolt, u"WW");
        ASSERT_TRUE(a->StoreAlign(c.align));
        a->StoreBackward(c.backward);
        a->StoreUpsideDown(c.upsideDown);
        a->Update();
        EXPECT_NEAR(a->StartPoint().x, c.start.x, 1e-9) << c.name;
        EXPECT_NEAR(a->StartPoint().y, c.start.y, 1e-9) << c.name;
        // The length is a measure along the text and stays 4 when the text is mirrored, although
        // the start point changes sides.
        EXPECT_NEAR(a->LaidOutLength(), 4.0, 1e-9) << c.name;
    }
    ZvDbAttrib* a = AddDef(bolt, u"WW");
    // Code 9 is the first past the grid of 0 to 8. The setter reports the refusal through its
    // result.
    EXPECT_FALSE(a->StoreAlign(9));
    EXPECT_FALSE(a->StoreAlign(13));
}

// The two alignments use the second point differently: aligned changes the height and keeps the
// proportions, while fitted keeps the height and changes the width scale.
TEST_F(Attrib, AlignedAndFittedTextsTakeTheirSizeFromTheSecondPoint)
{
    ZvDbAttrib* aligned = AddDef(bolt, u"WW");
    aligned->StoreAlign(kTextAlignAligned);
    aligned->StoreSecondPoint({10, 0});
    aligned->Update();
    // At height 2 the text measures 4, and the points are 10 apart, so the height becomes 2 * 10 /
    // 4 = 5.
    EXPECT_NEAR(aligned->Height(), 5.0, 1e-9);
    EXPECT_NEAR(aligned->Angle(), 0.0, 1e-12);
    // Moving it moves the second point too, so the height stays.
    aligned->Move({3, 4});
    // Update derives the height again from the two points. Had only the position moved to (3, 4),
    // the distance to (10, 0) would be about 8.06 and the height about 4.03.
    aligned->Update();
    EXPECT_NEAR(aligned->Height(), 5.0, 1e-9);

    ZvDbAttrib* fitted = AddDef(bolt, u"WW");
    fitted->StoreAlign(kTextAlignFit);
    fitted->StoreSecondPoint({0, 8});
    fitted->Update();
    // The second point lies straight above the position, so the baseline turns by a quarter.
    EXPECT_NEAR(fitted->Angle(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(fitted->WidthScale(), 2.0, 1e-9) << "8 over 4 at height 2";
}

// Aligned and fitted texts divide by the measured length, which is 0 for an empty text. The stored
// size must survive that, and no infinite value may reach the extents.
TEST_F(Attrib, AnEmptyDisplayedTextKeepsItsSizeAndMeasuresAroundThePosition)
{
    // The definition would still show its tag, so the empty text has to be tested on the
    // reference's attribute, which shows the empty value.
    AddDef(bolt, u"SIZE", u"");
    ZvDbBlockRef* ref = AddRef();
    ASSERT_EQ(ref->AttribCount(), 1);
    ZvDbAttrib* a = AttribOf(*ref, 0);
    for (const int32_t align : {kTextAlignAligned, kTextAlignFit}) {
        a->StoreAlign(align);
        a->StoreSecondPoint({10, 0});
        // Height and width scale are set anew in each pass, so that a change made under the first
        // alignment cannot hide one made under the second.
        a->StoreHeight(2.0);
        a->StoreWidthScale(1.0);
        a->Update();
        // The comparison is exact because the value must be left alone, not computed again to
        // something close.
        EXPECT_EQ(a->Height(), 2.0) << align;
        EXPECT_EQ(a->WidthScale(), 1.0) << align;
        EXPECT_TRUE(std::isfinite(a->Extents().left));
    }
    a->StoreAlign(0);
    a->StorePos({5, 5});
    a->Update();
    // With nothing to measure, the extents are a box reaching 1 to each side of the position (5,
    // 5), hence 4 to 6 on both axes.
    const CGeRect e = a->Extents();
    EXPECT_NEAR(e.left, 4.0, 1e-12);
    EXPECT_NEAR(e.right, 6.0, 1e-12);
    EXPECT_NEAR(e.bottom, 4.0, 1e-12);
    EXPECT_NEAR(e.top, 6.0, 1e-12);
}

TEST_F(Attrib, ADefinitionShowsItsTagAndTheReferencesAttributeItsValue)
{
    // Tag and value differ in length, so the measured width tells which of them is displayed.
    ZvDbAttrib* def = AddDef(bolt, u"W", u"WWW");
    def->Update();
    ZvDbBlockRef* ref = AddRef();
    ASSERT_EQ(ref->AttribCount(), 1);
    ZvDbAttrib* a = AttribOf(*ref, 0);
    // The attribute is owned by the reference and not by the block, while its link to the
    // definition points into the block.
    EXPECT_EQ(a->Owner(), ref);
    EXPECT_EQ(a->Definition(), def);
    EXPECT_EQ(a->Tag(), u"W");
    EXPECT_EQ(a->Value(), u"WWW");
    // One glyph at height 2 is 2 wide and three are 6 wide: the definition was laid out from "W"
    // and the attribute from "WWW".
    EXPECT_NEAR(def->Extents().right - def->Extents().left, 2.0, 1e-9);
    EXPECT_NEAR(a->Extents().right - a->Extents().left, 6.0, 1e-9);
    // Tags match without regard to case.
    EXPECT_EQ(ref->FindAttrib(u"w"), a);
    // A height of 0 is the style's.
    def->StoreHeight(0.0);
    def->Update();
    // The extents are now as high as the style's own height, although the definition still stores
    // 0.
    EXPECT_NEAR(def->Extents().top - def->Extents().bottom, plain->height, 1e-9);
}

TEST_F(Attrib, NegativeScalesKeepTheHeightPositive)
{
    ZvDbAttrib* a = AddDef(bolt, u"WW");
    a->Scale({0, 0}, 2.0, -3.0);
    // The vertical factor sets the height by its size alone: 2 * 3 = 6, not -6.
    EXPECT_EQ(a->Height(), 6.0);
    // The position is the centre of the scaling, so it stays exactly where it was.
    EXPECT_EQ(a->Position(), (CGePoint{0, 0}));
    a->StorePos({1, 1});
    // The mirror line is the x axis, so the y of the position changes sign and the text is marked
    // upside down; the height is not made negative.
    a->Mirror({0, 0}, {1, 0});
    EXPECT_TRUE(a->IsUpsideDown());
    EXPECT_EQ(a->Position(), (CGePoint{1, -1}));
    // A quarter turn takes (x, y) to (-y, x), so (1, -1) lands on (1, 1).
    a->Rotate({0, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(a->Position().x, 1.0, 1e-12);
    EXPECT_NEAR(a->Position().y, 1.0, 1e-12);
}

TEST_F(Attrib, CopiesInTheSameBlockTakeTheFirstFreeTag)
{
    AddDef(bolt, u"TAG1");
    ZvDbAttrib* third = AddDef(bolt, u"tag3");
    // TAG1 and TAG3 are taken in this block, so the search from 1 upwards stops at 2. The number
    // is the lowest free one and not the one after the source's.
    auto* copy = entAsAttrib(third->Clone(*bolt));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Tag(), u"TAG2");
    EXPECT_EQ(copy->Prompt(), u"Enter");
    ZvDbBlock* other = drw.Blocks().AddBlock(u"Nut");
    auto* moved = entAsAttrib(third->Clone(*other));
    ASSERT_NE(moved, nullptr);
    // The other block has no such tag, so the copy keeps its own. Neither is it linked to the
    // definition it came from, since it is a definition itself.
    EXPECT_EQ(moved->Tag(), u"TAG3");
    EXPECT_EQ(moved->Definition(), nullptr);
    // With every tag from TAG1 to TAG1000 taken the copy's tag stays as it was.
    ZvDbBlock* full = drw.Blocks().AddBlock(u"Full");
    for (int32_t n = 1; n <= kAttAutoTagMax; ++n) {
        std::u16string tag = u"TAG";
        // The digits from to_string are plain ASCII, so each one widens to a single UTF-16 unit.
        for (const char c : std::to_string(n))
            tag.push_back(static_cast<char16_t>(c));
        AddDef(full, tag);
    }
    // Entities are kept in the order they were added, so the first one is TAG1. AutoTag is called
    // on it directly and finds no free number up to kAttAutoTagMax.
    ZvDbAttrib* last = entAsAttrib(full->FirstEntity());
    last->AutoTag();
    EXPECT_EQ(last->Tag(), u"TAG1");
}

// The reference is compared with the block's definitions at Update, by tag. The test covers two
// definitions of one tag, a deleted one and one added later.
TEST_F(Attrib, SynchronisationFollowsTheDefinitions)
{
    ZvDbAttrib* first = AddDef(bolt, u"NAME", u"one");
    // This tag is normalised to "NAME" as well, so both definitions compete for one attribute. The
    // different value and position show what is taken from which.
    ZvDbAttrib* twin = AddDef(bolt, u"name", u"two");
    twin->StorePos({0, 10});
    ZvDbAttrib* size = AddDef(bolt, u"SIZE", u"M8");
    ZvDbBlockRef* ref = AddRef();
    ref->Update();
    // Definitions of one tag share one attribute, linked to the last of them.
    ASSERT_EQ(ref->AttribCount(), 2);
    // Three definitions give two attributes. The first is linked to the twin and takes its
    // position, yet its value comes from the earlier definition.
    EXPECT_EQ(AttribOf(*ref, 0)->Definition(), twin);
    EXPECT_EQ(AttribOf(*ref, 0)->Value(), u"one") << "the value stays the first copy's";
    EXPECT_EQ(AttribOf(*ref, 0)->Position(), (CGePoint{0, 10})) << "the position follows";
    (void)first;
    // A deleted definition takes its attribute away at the reference's next update.
    size->SetDeleted(true);
    ref->Update();
    ASSERT_EQ(ref->AttribCount(), 1);
    EXPECT_EQ(ref->FindAttrib(u"SIZE"), nullptr);
    // A new definition gets an attribute with its default.
    AddDef(bolt, u"GRADE", u"8.8");
    ref->Update();
    ASSERT_NE(ref->FindAttrib(u"grade"), nullptr);
    EXPECT_EQ(entAsAttrib(ref->FindAttrib(u"grade"))->Value(), u"8.8");
}

// Random edits of the definitions; after each update the reference holds one attribute per live
// tag, linked to the last live definition of that tag, and keeps the value typed for it.
TEST_F(Attrib, AfterEveryUpdateEachLiveTagHasOneAttributeWithItsTypedValue)
{
    // The fixed seed makes each run take the same steps, so a failing step number can be
    // reproduced. The generator's output is laid down by the standard; reducing it with % avoids
    // the distributions, whose results differ between libraries.
    std::mt19937 random(20261214);
    // Both "b" and "B" are stored as "B", so five spellings give four tags, and definitions that
    // share a tag come up often.
    const std::u16string tags[] = {u"A", u"b", u"B", u"C", u"d_e"};
    std::vector<ZvDbAttrib*> defs;
    // The reference is made before any definition exists, so its attributes all arrive through
    // Update.
    ZvDbBlockRef* ref = AddRef();
    // Entries are not removed when a tag loses its last live definition. The test thus demands
    // that the typed value returns once the tag is live again.
    std::map<std::u16string, std::u16string> typed;
    for (int step = 0; step < 300; ++step) {
        // Action 3 edits nothing, as does action 2 while there are no attributes. Both check that
        // a further Update leaves the reference as it was.
        const uint32_t action = random() % 4;
        if (action == 0 || defs.empty()) {
            defs.push_back(AddDef(bolt, tags[random() % std::size(tags)], u"default"));
        } else if (action == 1) {
            ZvDbAttrib* d = defs[random() % defs.size()];
            // The mark is toggled, so a definition that was deleted earlier can come back and
            // become the last live one of its tag again.
            d->SetDeleted(!d->IsDeleted());
        } else if (action == 2 && ref->AttribCount() > 0) {
            const int32_t k = static_cast<int32_t>(random() % static_cast<uint32_t>(ref->AttribCount()));
            std::u16string value = u"v";
            // The last digit of the step makes the values run from "v0" to "v9", so an outdated
            // value is likely to be noticed.
            value.push_back(static_cast<char16_t>(u'0' + step % 10));
            // The row of an attribute is the first attribute row plus its index in the reference.
            ASSERT_TRUE(ref->PutPropText(kBlkRefRowAttribFirst + k, value));
            // The key is read from the attribute, so it is in the normalised form that lastLive
            // uses too.
            typed[AttribOf(*ref, k)->Tag()] = value;
        }
        ref->Update();
        std::map<std::u16string, const ZvDbAttrib*> lastLive;
        // The walk follows the order of the block, and a later definition overwrites an earlier
        // one of the same tag. The map ends up with the last live definition for each tag.
        for (const ZvDbEntity* e = bolt->FirstEntity(); e; e = e->NextEntity())
            if (const ZvDbAttrib* d = entAsAttrib(e); d && !d->IsDeleted())
                lastLive[d->Tag()] = d;
        // Equal counts rule out attributes left over for dead tags. The loop below then checks
        // that no live tag is without one.
        ASSERT_EQ(ref->AttribCount(), static_cast<int32_t>(lastLive.size())) << step;
        for (const auto& [tag, def] : lastLive) {
            const ZvDbAttrib* a = entAsAttrib(ref->FindAttrib(tag));
            ASSERT_NE(a, nullptr) << step;
            EXPECT_EQ(a->Definition(), def) << step;
            const auto seen = typed.find(tag);
            EXPECT_EQ(a->Value(), seen == typed.end() ? u"default" : seen->second) << step;
        }
    }
}

TEST_F(Attrib, UndoingTheDeletionOfADefinitionBringsBackTheTypedValue)
{
    ZvDbAttrib* def = AddDef(bolt, u"SIZE", u"M8");
    ZvDbBlockRef* ref = AddRef();
    // The value is typed before the undo group opens, so the Undo below takes back the deletion
    // alone.
    ASSERT_TRUE(ref->PutPropText(kBlkRefRowAttribFirst, u"M12"));
    drw.UndoManager().BeginGroup();
    def->SetDeleted(true);
    drw.UndoManager().EndGroup();
    ref->Update();
    EXPECT_EQ(ref->AttribCount(), 0);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(def->IsDeleted());
    // Undo restores the definition, but the reference gets its attribute back only when it is
    // updated. That attribute must hold "M12" and not the default "M8".
    ref->Update();
    ASSERT_EQ(ref->AttribCount(), 1);
    EXPECT_EQ(AttribOf(*ref, 0)->Value(), u"M12");
}

TEST_F(Attrib, TheReferenceShowsItsAttributesAsRows)
{
    AddDef(bolt, u"SIZE", u"M8");
    ZvDbBlockRef* ref = AddRef();
    const int32_t rows = ref->GetPropRowCount();
    ZvPropDesc desc;
    // Attribute rows come after the reference's own, so with one attribute the last row is the
    // first attribute row.
    ASSERT_TRUE(ref->GetPropRow(rows - 1, desc));
    EXPECT_EQ(desc.id, kBlkRefRowAttribFirst);
    std::u16string text;
    ASSERT_TRUE(ref->GetPropText(kBlkRefRowAttribFirst, text));
    EXPECT_EQ(text, u"M8");
    EXPECT_FALSE(ref->GetPropText(kBlkRefRowAttribFirst + 1, text));
    // The extents of the reference take in its attributes, beyond the block's line.
    ref->Update();
    // The attribute's extents are in the coordinates of the block, so the insertion's 100 is added
    // to compare them with the reference's.
    EXPECT_NEAR(ref->Extents().right, 100.0 + AttribOf(*ref, 0)->Extents().right, 1e-9);
    // The line alone would end at 101, so a larger value proves that the attribute was counted.
    EXPECT_GT(ref->Extents().right, 101.0);
}

TEST_F(Attrib, VisibleAttributesAddGripsAndAreHitThroughTheReference)
{
    AddDef(bolt, u"SIZE", u"WW")->StorePos({0, 5});
    // The three definitions differ in mode and only the first is moved to (0, 5), so a grip at
    // that height can come from no other.
    AddDef(bolt, u"HIDDEN", u"WW")->StoreMode(kAttribHidden);
    AddDef(bolt, u"LOCKED", u"WW")->StoreMode(kAttribLock);
    ZvDbBlockRef* ref = AddRef();
    ref->Update();
    ASSERT_EQ(ref->AttribCount(), 3);
    int32_t grips = 0;
    ZvGrip grip;
    // GetGrip answers false past the last grip, which is the way to count them here.
    while (ref->GetGrip(grips, grip))
        ++grips;
    ASSERT_TRUE(ref->GetGrip(grips - 1, grip));
    EXPECT_EQ(grip.position, (CGePoint{100, 5})) << "only the visible, unlocked attribute";
    ASSERT_TRUE(ref->GetGrip(grips - 2, grip));
    // The grip before the last one is elsewhere, so the attribute added a single grip at the end
    // of the list.
    EXPECT_NE(grip.position, (CGePoint{100, 5}));
    // A crossing box over the top edge of the attribute's first glyph, away from the block's line.
    const CGeRect box{100.5, 6.5, 101.0, 7.5};
    EXPECT_TRUE(ref->HitRect(box, true, false, kRegenStepNone));
    // The glyph fills x 100 to 102 and y 5 to 7. The box cuts its top edge at y 7, which is enough
    // for a crossing, but encloses nothing, so the window form misses.
    EXPECT_FALSE(ref->HitRect(box, false, false, kRegenStepNone));
}

TEST_F(Attrib, TypedAccessRefusesTheTagAndTheStartPoint)
{
    ZvDbAttrib* a = AddDef(bolt, u"SIZE");
    // PutProp takes its value from the shared registers. This one text serves the refused calls
    // and the accepted one, so a wrongly accepted tag would read "OTHER".
    apiSetResultText(u"OTHER");
    EXPECT_FALSE(a->PutProp(kAttPropTag, kApiTypeText));
    EXPECT_FALSE(a->PutProp(kAttPropPrompt, kApiTypeText));
    EXPECT_FALSE(a->PutProp(kAttPropX0, kApiTypeReal));
    EXPECT_EQ(a->Tag(), u"SIZE");
    EXPECT_TRUE(a->PutProp(kAttPropValue, kApiTypeText));
    EXPECT_EQ(a->Value(), u"OTHER");
    apiRegisters().real = -1.0;
    EXPECT_FALSE(a->PutProp(kAttPropH, kApiTypeReal));
    std::u16string text;
    a->StoreHeight(0.0);
    ASSERT_TRUE(a->GetPropText(kAttRowHeight, text));
    // The row shows the phrase for "by style" instead of a zero height.
    EXPECT_EQ(text, yqLangText(u"PROP_BYSTYLE"));
    // The style row takes the serial number of a record as text, not its name.
    ASSERT_TRUE(a->PutPropText(kAttRowStyle, outline->GetSerialText()));
    EXPECT_EQ(a->Style(), outline);
    ASSERT_TRUE(a->PutPropText(kAttRowInvisible, u"1"));
    // The mode equals the single flag, so the row set that bit and no other.
    EXPECT_EQ(a->Mode(), kAttribHidden);
    EXPECT_EQ(a->GetPropRowCount(), kAttRowCount);
    ZvPropDesc desc;
    EXPECT_FALSE(a->GetPropRow(kAttRowCount, desc));
}

// The record.

ZvDbAttrib* AttribBlank(ZvDbBlock* block)
{
    // AddDef passes true here and then fills the fields by its setters. These entities are created
    // with false and get their content from EntLoad.
    return entAsAttrib(block->NewEntity(kEntTypeAttrib, false));
}

TEST_F(Attrib, ARecordReadsBackAndSavesTheSameBytes)
{
    ZvDbAttrib* a = AddDef(bolt, u"SIZE", u"M8");
    a->StoreMode(kAttribHidden | kAttribLock);
    a->StoreAlign(kTextAlignFit);
    a->StoreSecondPoint({7, 1});
    a->StoreStyle(outline);
    a->StoreBackward(true);
    // Fitting derives the angle and the width scale, so they are settled before the record is
    // written.
    a->Update();
    const EntBytes bytes = EntSave(*a);
    ZvDbAttrib* back = AttribBlank(bolt);
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(back->Tag(), u"SIZE");
    EXPECT_EQ(back->Prompt(), u"Enter");
    EXPECT_EQ(back->Value(), u"M8");
    EXPECT_EQ(back->Mode(), kAttribHidden | kAttribLock);
    EXPECT_EQ(back->SecondPoint(), (CGePoint{7, 1}));
    EXPECT_EQ(back->Style(), outline);
    // Comparing the bytes also covers the fields not checked one by one above, such as the
    // alignment and the backward flag.
    EXPECT_EQ(EntSave(*back), bytes);
    // Empty texts are stored as empty texts and read back.
    ZvDbAttrib* empty = AddDef(bolt, u"");
    empty->StorePrompt(u"");
    const EntBytes emptyBytes = EntSave(*empty);
    ZvDbAttrib* emptyBack = AttribBlank(bolt);
    ASSERT_TRUE(EntLoad(*emptyBack, emptyBytes, kZvdVersion));
    EXPECT_TRUE(emptyBack->Tag().empty() && emptyBack->Prompt().empty() && emptyBack->Value().empty());
}

TEST_F(Attrib, CutAndLyingRecordsFailTheLoadAndUnknownStylesTakeTheFirst)
{
    ZvDbAttrib* a = AddDef(bolt, u"SIZE", u"M8");
    a->StoreAlign(kTextAlignAligned);
    const EntBytes good = EntSave(*a);
    // The loop stops short of the full size, so each length tried is a true cut and has to fail,
    // down to the empty record.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(EntLoad(*AttribBlank(bolt), EntBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)),
                             kZvdVersion))
            << length;
    for (size_t at = 0; at + 4 <= good.size(); ++at) {
        EntBytes lie = good;
        std::fill(lie.begin() + static_cast<std::ptrdiff_t>(at), lie.begin() + static_cast<std::ptrdiff_t>(at + 4), 0xFF);
        // The result is not checked, because some overwritten fields still make a readable record.
        // What counts is that the loader returns for each offset, whether the four bytes hit a
        // count, an id or part of a number.
        EntLoad(*AttribBlank(bolt), lie, kZvdVersion);
    }
    // The value at the reader's bound reads; one unit more fails.
    a->StoreValue(std::u16string(kEntTextStoredMax + 10, u'W'));
    // The setter was given 10 units more than the bound and cut the text, so what is saved can be
    // read back.
    EXPECT_EQ(a->Value().size(), kEntTextStoredMax);
    EntBytes longest = EntSave(*a);
    ASSERT_TRUE(EntLoad(*AttribBlank(bolt), longest, kZvdVersion));
    // The record ends with the value: a count of two bytes and then two bytes for each unit.
    // Stepping back over both finds the count.
    const size_t countAt = longest.size() - 2 - 2 * kEntTextStoredMax;
    // The count is stored low byte first. It is raised by one and one more "W" is appended to
    // match, so the record is complete and only the bound can make it fail.
    longest[countAt] = static_cast<uint8_t>((kEntTextStoredMax + 1) & 0xFF);
    longest[countAt + 1] = static_cast<uint8_t>((kEntTextStoredMax + 1) >> 8);
    longest.push_back(u'W');
    longest.push_back(0);
    EXPECT_FALSE(EntLoad(*AttribBlank(bolt), longest, kZvdVersion));
    // A style the drawing does not hold gives the first of the table.
    a->StoreStyle(outline);
    const EntBytes withStyle = EntSave(*a);
    drw.TextStyles().SetCurrent(plain);
    // A second drawing has a style table of its own, in which the saved id of the outline style is
    // not found.
    ZvDbDrawing other;
    other.InitNew();
    ZvDbBlock* otherModel = other.Blocks().FirstBlock();
    ZvDbAttrib* foreign = AttribBlank(otherModel);
    // The load succeeds despite the unknown style, so a record moved between drawings is not lost.
    ASSERT_TRUE(EntLoad(*foreign, withStyle, kZvdVersion));
    EXPECT_EQ(foreign->Style(), other.TextStyles().FirstRecord());
}

EntBytes AttribDrawingBytes(ZvDbDrawing& d)
{
    // The first call has no buffer and only measures; the second writes and must report the same
    // length, or the buffer would not fit the data.
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    // The signature is the tail of the stream. It is cut off because LoadFromMemory is handed the
    // drawing without it.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

const ZvDbBlockRef* AttribFirstRef(const ZvDbDrawing& d)
{
    // The first block holds the entities the tests add to the model. Null is returned when it has
    // no reference.
    for (const ZvDbEntity* e = d.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const ZvDbBlockRef* r = dbAsBlockRef(e))
            return r;
    return nullptr;
}

TEST_F(Attrib, DrawingsOfReferencesWithAttributesReadBackAndKeepTheirOverrides)
{
    AddDef(bolt, u"SIZE", u"M8");
    AddDef(bolt, u"GRADE", u"8.8");
    ZvDbBlockRef* ref = AddRef();
    ASSERT_EQ(ref->AttribCount(), 2);
    ASSERT_TRUE(ref->PutPropText(kBlkRefRowAttribFirst, u"M12"));
    ref->Update();
    // An edit the override flags do not know of yet: the loader finds it by comparison.
    AttribOf(*ref, 1)->StoreHeight(7.0);
    // The drawing is saved without another Update, so the new height goes out while the flags are
    // still unaware of it.
    const EntBytes bytes = AttribDrawingBytes(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const ZvDbBlockRef* read = AttribFirstRef(back);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->AttribCount(), 2);
    const ZvDbAttrib* size = entAsAttrib(read->FindAttrib(u"SIZE"));
    const ZvDbAttrib* grade = entAsAttrib(read->FindAttrib(u"GRADE"));
    ASSERT_TRUE(size && grade);
    EXPECT_EQ(size->Value(), u"M12");
    // A value that differs from the default is not an override: "M12" against "M8" sets no flag.
    EXPECT_EQ(size->Overrides(), 0u);
    // The height 7 differs from the definition's 2, so the loader marks it as the attribute's own.
    EXPECT_EQ(grade->Overrides(), kAttOverHeight);
    // The height that equals its definition's follows it; the other stays.
    ZvDbBlock* readBolt = back.Blocks().FindBlock(u"Bolt");
    ASSERT_NE(readBolt, nullptr);
    for (ZvDbEntity* e = readBolt->FirstEntity(); e; e = e->NextEntity())
        if (ZvDbAttrib* def = entAsAttrib(e))
            def->StoreHeight(3.0);
    // The search returns a const pointer, but the reference belongs to the non-const drawing
    // above, so casting the const away is allowed.
    const_cast<ZvDbBlockRef*>(read)->Update();
    EXPECT_EQ(size->Height(), 3.0);
    EXPECT_EQ(grade->Height(), 7.0);

    const EntBytes again = AttribDrawingBytes(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // The comparison starts from the second save, since the heights were changed after the first
    // load.
    EXPECT_EQ(AttribDrawingBytes(third), again);

    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "entities";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "attribs.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The step spreads roughly 211 cuts over the file. The lower bound of 1 keeps the loop moving
    // when the file is shorter than that.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

TEST_F(Attrib, CopiesOfAReferenceCarryCopiesOfItsAttributes)
{
    AddDef(bolt, u"SIZE", u"M8");
    ZvDbBlockRef* ref = AddRef();
    ASSERT_TRUE(ref->PutPropText(kBlkRefRowAttribFirst, u"M10"));
    auto* copy = dbAsBlockRef(ref->Clone(*model));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->AttribCount(), 1);
    EXPECT_EQ(AttribOf(*copy, 0)->Value(), u"M10");
    // The copied attribute is owned by the new reference; with the old owner the two references
    // would share it.
    EXPECT_EQ(AttribOf(*copy, 0)->Owner(), copy);
    copy->Update();
    // Update matches the copied attribute with the definition by its tag, so no second one is
    // added and the typed value stays.
    EXPECT_EQ(copy->AttribCount(), 1);
    EXPECT_EQ(AttribOf(*copy, 0)->Value(), u"M10");
    // A style only an attribute of a reference uses still counts as used.
    AttribOf(*copy, 0)->StoreStyle(outline);
    // The counts are taken anew, and the outline style is set on nothing but this attribute, so
    // the count must have reached into the reference.
    drw.CountRecordUsage();
    EXPECT_GE(outline->usageCount, 1);
    // A block without definitions leaves the reference without attributes.
    ZvDbBlock* plainBlock = drw.Blocks().AddBlock(u"Washer");
    entAddLine(*plainBlock, {0, 0}, {1, 0});
    ASSERT_TRUE(copy->SetBlock(plainBlock));
    copy->Update();
    EXPECT_EQ(copy->AttribCount(), 0);
    // With the attribute rows gone, the reference's own 15 rows remain.
    EXPECT_EQ(copy->GetPropRowCount(), 15);
}

} // namespace
