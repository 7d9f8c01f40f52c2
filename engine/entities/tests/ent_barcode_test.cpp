// The barcode entity: layout of linear and matrix symbols, the human-readable line, setters and
// their reports, regeneration, grips, transforms and the explode into polylines.
#include "ent_barcode_support.h"

#include "engine/entities/ent_barcode.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_grip.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <functional>
#include <optional>
#include <random>

namespace {

// Marker updates suppressed for the life of the scope, as while grips are dragged.
class BarcodeSuppressScope {
public:
    // The destructor sets the flag to false instead of putting back an earlier value, so these
    // scopes must not be nested: the inner one would end the suppression for the outer one too.
    BarcodeSuppressScope() { apiState().wndSuppressMarkerUpdate = true; }
    ~BarcodeSuppressScope() { apiState().wndSuppressMarkerUpdate = false; }
    // A copy would clear the flag in its own destructor while the first scope still runs, hence no
    // copying.
    BarcodeSuppressScope(const BarcodeSuppressScope&) = delete;
    BarcodeSuppressScope& operator=(const BarcodeSuppressScope&) = delete;
};

// Makes a grip move inside the scope behave as if Ctrl were held, which lets the resize test ask a
// linear symbol to keep its proportion. The flag is global state and is cleared at the end of the
// scope, so later moves are free again.
class BarcodeCtrlScope {
public:
    BarcodeCtrlScope() { apiState().wndGripCtrl = true; }
    ~BarcodeCtrlScope() { apiState().wndGripCtrl = false; }
    BarcodeCtrlScope(const BarcodeCtrlScope&) = delete;
    BarcodeCtrlScope& operator=(const BarcodeCtrlScope&) = delete;
};

using BarcodeLayout = BarcodeTest;

// The text height is the factor times the entity's height, and the expected strip under the bars
// is 1.15 text heights. Factor 0.2 gives text 2 and a strip of 2.3, leaving 7.7 for the bars;
// factor 0.5 gives 5, 5.75 and 4.25. The guard extension is 0.65 text heights, so 1.3 and 3.25.
// Turned a quarter, "up" is -x, so the origin moves from (15, -5) to (12.7, -5).
TEST_F(BarcodeLayout, ALinearSymbolStandsAboveItsTextStrip)
{
    struct Case {
        bool hide;
        double factor;
        double angle;
        CGePoint origin;
        double symbolHeight;
        double guard;
    };
    // Centre (10, 5), 20 x 10: the lower-left corner is (0, 0), or (15, -5) turned a quarter.
    const Case cases[] = {
        {true, 0.2, 0.0, {0, 0}, 10.0, 0.0},
        {false, 0.2, 0.0, {0, 2.3}, 7.7, 1.3},
        {false, 0.5, 0.0, {0, 5.75}, 4.25, 3.25},
        {false, 0.2, kGeHalfPi, {12.7, -5}, 7.7, 1.3},
        {true, 0.2, kGeHalfPi, {15, -5}, 10.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hide << " " << c.factor << " " << c.angle);
        ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10, c.angle);
        // SetHideText returns false when the value does not change, and a new barcode shows its
        // text, so a false result is accepted for the cases that leave the text shown.
        ASSERT_TRUE(b->SetHideText(c.hide) || c.hide == false);
        ASSERT_TRUE(b->SetTextHeight(c.factor));
        // Update runs after both setters so that the checks below read a layout made from the
        // final values.
        b->Update();
        BarcodeExpectNear(b->origin, c.origin);
        EXPECT_NEAR(b->symbolHeight, c.symbolHeight, 1e-9);
        EXPECT_NEAR(b->guardExtension, c.guard, 1e-9);
        EXPECT_EQ(b->symbolWidth, 20.0);
        EXPECT_EQ(b->Height(), 10.0);
    }
}

// The quarter turn puts the lower-left corner at (15, -5) with the baseline running along +y. A
// quiet zone of 1 then shortens the 20 long line at both ends, from y = -4 to y = 14.
TEST_F(BarcodeLayout, TextZoneRunsInsideTheQuietZoneOrBoundsTheEanGroups)
{
    ZvDbBarcode* b = Add(kBcCode39, {10, 5}, 20, 10, kGeHalfPi);
    ASSERT_TRUE(b->SetQuietZone(1.0));
    b->Update();
    BarcodeExpectNear(b->TextZone()[0], {15, -4});
    BarcodeExpectNear(b->TextZone()[1], {15, 14});
    // EAN 13: module 1 (20 / 20), groups recorded at 3, 9, 11 and 17.
    ZvDbBarcode* e = Add(kBcEan13, {10, 5}, 20, 10, 0.0, u"123456789012");
    // The recorded groups 3..9 and 11..17 are narrowed by 2 at both ends, giving 5..7 and 13..15.
    // The leading -2 is the bound of the first digit, which stands left of the symbol.
    const std::array<double, 5> xs{-2, 5, 7, 13, 15};
    for (size_t i = 0; i < xs.size(); ++i)
        BarcodeExpectNear(e->TextZone()[i], {xs[i], 0});
    // The generator completed the check digit.
    EXPECT_EQ(e->Data().size(), 13u);
}

// For a square matrix symbol one side decides the other: whichever side is set, the other follows,
// but the report names just the side that was set. Sizes that are negative or too small are
// refused.
TEST_F(BarcodeLayout, SquareMatrixSymbolsKeepTheirProportionBothWays)
{
    // The width wins over the height on creation: 30 x 10 becomes 30 x 30, so the origin lies 15
    // left of and 15 below the centre.
    ZvDbBarcode* qr = Add(kBcQr, {0, 0}, 30, 10);
    EXPECT_EQ(qr->Height(), 30.0);
    EXPECT_EQ(qr->symbolHeight, 30.0);
    BarcodeExpectNear(qr->origin, {-15, -15});
    ASSERT_TRUE(qr->SetHeight(20));
    EXPECT_EQ(qr->Width(), 20.0);
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kBarcPropH});
    // The log is emptied here so that the next comparison sees the width report alone.
    Forget();
    ASSERT_TRUE(qr->SetWidth(10));
    EXPECT_EQ(qr->Height(), 10.0);
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kBarcPropW});
    EXPECT_FALSE(qr->SetWidth(0.00001));
    EXPECT_FALSE(qr->SetHeight(-1));
    // A linear symbol's sides are free.
    ZvDbBarcode* lin = Add(kBcCode39, {0, 0}, 30, 10);
    ASSERT_TRUE(lin->SetWidth(15));
    EXPECT_EQ(lin->Height(), 10.0);
    // The rectangular Data Matrix takes the height of the measured symbol; without an encoder
    // the symbol takes the entity's.
    ZvDbBarcode* rect = Add(kBcDataMatrixRect, {0, 0}, 12, 10);
    // The test encoder answers a measuring call with half the width, so a width of 12 replaces the
    // requested height of 10 by 6.
    EXPECT_EQ(rect->Height(), 6.0);
    // bcSetEncoder returns the encoder it replaces, and line by line that value is needed to put
    // the table back below. If an ASSERT leaves the test early, the fixture's destructor still
    // restores the encoders it saved.
    const BcEncoder was = bcSetEncoder(kBcDataMatrixRect, nullptr);
    ASSERT_TRUE(rect->SetHeight(7));
    rect->Update();
    EXPECT_EQ(rect->symbolHeight, rect->Height());
    bcSetEncoder(kBcDataMatrixRect, was);
}

// The line is placed within the symbol's width of 20. Centred it starts at (20 - 5.2) / 2 = 7.4,
// and aligned right at 20 - 5.2 = 14.8. It stands on the entity's bottom edge, so its box runs
// from 0 to the text height of 2.
TEST_F(BarcodeLayout, TheHumanReadableLineFollowsItsAlignment)
{
    // Glyphs 1.2 x 2 with an advance of 2: "123" is 5.2 long.
    struct Case {
        int32_t align;
        double left;
    };
    for (const Case& c : {Case{kBarcAlignLeft, 0.0}, Case{kBarcAlignCentre, 7.4}, Case{kBarcAlignRight, 14.8}}) {
        SCOPED_TRACE(c.align);
        ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10);
        ASSERT_TRUE(b->SetTextAlign(c.align));
        b->Update();
        CYqList line;
        b->LayoutTextLine(line, 1);
        EXPECT_EQ(line.Count(), 3u);
        const CGeRect box = BarcodeListBox(line);
        EXPECT_NEAR(box.left, c.left, 1e-9);
        EXPECT_NEAR(box.right, c.left + 5.2, 1e-9);
        EXPECT_NEAR(box.bottom, 0.0, 1e-9);
        EXPECT_NEAR(box.top, 2.0, 1e-9);
        // The caller owns the outlines that LayoutTextLine appends and has to destroy them before
        // the list goes out of scope or is used again.
        gePlineListDestroy(line);
    }
    // Width factor and spacing widen the line; a hidden line and matrix symbols have none.
    ZvDbBarcode* wide = Add(kBcCode39, {10, 5}, 20, 10);
    ASSERT_TRUE(wide->SetTextAlign(kBarcAlignLeft));
    ASSERT_TRUE(wide->SetTextWidth(2.0));
    ASSERT_TRUE(wide->SetTextCharSpace(0.5));
    wide->Update();
    CYqList line;
    wide->LayoutTextLine(line, 1);
    // The spacing of 0.5 stretches the advance of 2 to 3 and the width factor of 2 doubles it to
    // 6. Two advances make 12, and the last glyph adds its own box, 1.2 x 2 = 2.4, without a
    // trailing advance: 14.4 in all.
    EXPECT_NEAR(BarcodeListBox(line).right, 2 * (2 * 1.5 * 2) + 2.4, 1e-9);
    gePlineListDestroy(line);
    ASSERT_TRUE(wide->SetHideText(true));
    wide->LayoutTextLine(line, 1);
    EXPECT_TRUE(line.Empty());
    ZvDbBarcode* qr = Add(kBcQr, {0, 0}, 10, 10);
    qr->LayoutTextLine(line, 1);
    EXPECT_TRUE(line.Empty());
}

// The encoder pads the twelve given characters to thirteen with a zero, so thirteen outlines are
// expected. The test font has one box per character, which lets an outline stand for a digit.
TEST_F(BarcodeLayout, EanDigitsFillTheirCellsAndAShortTextPlacesOnlyItsOwn)
{
    ZvDbBarcode* e = Add(kBcEan13, {10, 5}, 20, 10, 0.0, u"123456789012");
    CYqList line;
    e->LayoutTextLine(line, 1);
    ASSERT_EQ(line.Count(), 13u);
    std::vector<CGeRect> boxes;
    for (const CYqObject* o = line.First(); o; o = o->Next()) {
        CGeRect box;
        const auto* p = static_cast<const CItemPline*>(o);
        // gePlineListExtents measures a whole list, so the outline is put into a list of its own
        // to get the box of a single digit.
        CYqList one;
        gePlineListAdd(one, *p, 0);
        gePlineListExtents(one, box);
        gePlineListDestroy(one);
        boxes.push_back(box);
    }
    // The first digit ends at the first bound, left of the symbol; the others are centred in
    // cells a third wide from 5 and from 13.
    EXPECT_NEAR(boxes[0].right, -2.0, 1e-9);
    // Six digits share a group 2 wide, so a cell is 1/3 wide and its middle lies half a cell in.
    // Digit i = 0 is centred at 5 + 0.5 / 3 = 5.167 and i = 11 at 13 + 5.5 / 3 = 14.833. The box
    // index is i + 1 because box 0 is the digit left of the symbol.
    for (int i = 0; i < 12; ++i) {
        const double start = i < 6 ? 5.0 : 13.0;
        const double centre = start + ((i % 6) + 0.5) / 3.0;
        EXPECT_NEAR((boxes[static_cast<size_t>(i + 1)].left + boxes[static_cast<size_t>(i + 1)].right) / 2.0, centre,
                    1e-9)
            << i;
    }
    gePlineListDestroy(line);
    // A text the generator refuses keeps its three characters, and only they are placed.
    for (const int32_t code : {kBcEan13, kBcEan8}) {
        // The encoder returns false for "BAD" before it pads the text or records digit groups. The
        // layout therefore has to go by the length of the text it holds, not by the 13 or 8 digits
        // of the symbology.
        ZvDbBarcode* bad = Add(code, {10, 5}, 20, 10, 0.0, u"BAD");
        bad->LayoutTextLine(line, 1);
        EXPECT_EQ(line.Count(), 3u);
        gePlineListDestroy(line);
    }
    ZvDbBarcode* e8 = Add(kBcEan8, {10, 5}, 20, 10, 0.0, u"1234567");
    e8->LayoutTextLine(line, 0);
    EXPECT_EQ(line.Count(), 8u);
    gePlineListDestroy(line);
}

// A resolution of 4 is taken as it stands, even for a font without curves, and 0 takes the
// drawing's 3 whatever the step. With -1 the level grows with the text height divided by the step:
// 10 / 2 = 5 gives level 0, 10 / 0.1 = 100 gives 3 and 10 / 0.001 = 10000 gives 7. A step of 0,
// which allows no division, gives 3, and an uncurved font at step 0.1 gets 1 instead of 3.
TEST_F(BarcodeLayout, TheLevelOfDetailFollowsTheHeightOnScreen)
{
    struct Case {
        int32_t resolution;
        bool curved;
        double step;
        int32_t level;
    };
    // Text height 10; the drawing's text resolution 3.
    const Case cases[] = {
        {4, false, 0.0, 4},  {0, true, 1.0, 3},   {-1, true, 0.0, 3},  {-1, true, 2.0, 0},  {-1, false, 0.1, 1},
        {-1, true, 0.5, 1},  {-1, true, 0.25, 2}, {-1, true, 0.1, 3},  {-1, true, 0.03, 4}, {-1, true, 0.01, 5},
        {-1, true, 0.007, 6}, {-1, true, 0.001, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entTextDetailLevel(c.resolution, 3, 10.0, c.curved, nullptr, c.step), c.level)
            << c.resolution << " " << c.curved << " " << c.step;
}

using BarcodeSetters = BarcodeTest;

// A case pairs a call with its return value and the properties it reports. The return value does
// not tell whether something changed: an equal type, centre or angle gives false, while an equal
// text height, alignment or text gives true with no report. The empty report list is what marks an
// unchanged value.
TEST_F(BarcodeSetters, EachSetterChecksComparesAndReportsItsValue)
{
    struct Case {
        const char* name;
        // The call is stored as a function because it runs twice, on one barcode with reports and
        // on another in a quiet block.
        std::function<bool(ZvDbBarcode&)> call;
        bool result;
        std::vector<int32_t> reported;
    };
    ZvDbTextStyle* other = drw.TextStyles().AddTextStyle(u"Other");
    // The cases sit on the limits: a text height of 0.5, a text width of 0.2, a spacing of 2.0 and
    // a resolution of 10 are accepted, and the values just beyond are refused. A full turn equals
    // the angle 0 and so counts as no change. Moving the centre from (10, 5) to (1, 5) reports X
    // alone, since Y stays.
    const std::vector<Case> cases{
        {"type", [](ZvDbBarcode& b) { return b.SetType(kBcQr); }, true, {kBarcPropType}},
        {"same type", [](ZvDbBarcode& b) { return b.SetType(kBcCode128); }, false, {}},
        {"unknown type", [](ZvDbBarcode& b) { return b.SetType(5); }, false, {}},
        {"centre", [](ZvDbBarcode& b) { return b.SetCenter({1, 5}); }, true, {kBarcPropX}},
        {"same centre", [](ZvDbBarcode& b) { return b.SetCenter({10, 5}); }, false, {}},
        {"angle", [](ZvDbBarcode& b) { return b.SetAngle(-kGeHalfPi); }, true, {kBarcPropAngle}},
        {"full turn", [](ZvDbBarcode& b) { return b.SetAngle(kGeTwoPi); }, false, {}},
        {"ratio", [](ZvDbBarcode& b) { return b.SetWideRatio(3.0); }, true, {kBarcPropWideRatio}},
        {"ratio low", [](ZvDbBarcode& b) { return b.SetWideRatio(1.9); }, false, {}},
        {"quiet zone", [](ZvDbBarcode& b) { return b.SetQuietZone(2.0); }, true, {kBarcPropQZone}},
        {"quiet zone below 0", [](ZvDbBarcode& b) { return b.SetQuietZone(-0.1); }, false, {}},
        {"reduction", [](ZvDbBarcode& b) { return b.SetOffset(0.1); }, true, {kBarcPropOffset}},
        {"reduction nan", [](ZvDbBarcode& b) { return b.SetOffset(std::nan("")); }, false, {}},
        {"invert", [](ZvDbBarcode& b) { return b.SetInvert(true); }, true, {kBarcPropInvert}},
        {"checksum", [](ZvDbBarcode& b) { return b.SetChecksum(true); }, true, {kBarcPropChecksum}},
        {"hide", [](ZvDbBarcode& b) { return b.SetHideText(true); }, true, {kBarcPropHideText}},
        {"style", [other](ZvDbBarcode& b) { return b.SetTextStyle(other); }, true, {kBarcPropTStyle}},
        {"no style", [](ZvDbBarcode& b) { return b.SetTextStyle(nullptr); }, false, {}},
        {"text height", [](ZvDbBarcode& b) { return b.SetTextHeight(0.5); }, true, {kBarcPropTextH}},
        {"same text height", [](ZvDbBarcode& b) { return b.SetTextHeight(0.2); }, true, {}},
        {"text height high", [](ZvDbBarcode& b) { return b.SetTextHeight(0.51); }, false, {}},
        {"text width", [](ZvDbBarcode& b) { return b.SetTextWidth(0.2); }, true, {kBarcPropTextW}},
        {"text width low", [](ZvDbBarcode& b) { return b.SetTextWidth(0.19); }, false, {}},
        {"spacing", [](ZvDbBarcode& b) { return b.SetTextCharSpace(2.0); }, true, {kBarcPropTextCS}},
        {"spacing high", [](ZvDbBarcode& b) { return b.SetTextCharSpace(2.1); }, false, {}},
        {"align", [](ZvDbBarcode& b) { return b.SetTextAlign(2); }, true, {kBarcPropTextAlign}},
        {"same align", [](ZvDbBarcode& b) { return b.SetTextAlign(1); }, true, {}},
        {"align negative", [](ZvDbBarcode& b) { return b.SetTextAlign(-1); }, false, {}},
        {"resolution", [](ZvDbBarcode& b) { return b.SetTextResolution(10); }, true, {kBarcPropTextRes}},
        {"resolution high", [](ZvDbBarcode& b) { return b.SetTextResolution(11); }, false, {}},
        {"error correction", [](ZvDbBarcode& b) { return b.SetEcLevel(3); }, true, {kBarcPropEcLevel}},
        {"text", [](ZvDbBarcode& b) { return b.SetText(u"9\t8\n7"); }, true, {kBarcPropText}},
        {"same text", [](ZvDbBarcode& b) { return b.SetText(u"123"); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new barcode per case keeps one case's values out of the next. Add also empties the log
        // and clears the modified flag, which the comparisons below depend on.
        ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10);
        EXPECT_EQ(c.call(*b), c.result);
        EXPECT_EQ(SeenProps(), c.reported);
        // The drawing counts as modified exactly when something was reported, so a refused or
        // equal value must leave the flag clear.
        EXPECT_EQ(drw.modified, !c.reported.empty());
        // In a quiet block the same call stores without a report.
        ZvDbBarcode* q = Add(kBcCode128, {10, 5}, 20, 10);
        // The quiet flag belongs to the model shared by the whole test, so it is cleared right
        // after the call; otherwise the next case would log nothing.
        model->quiet = true;
        EXPECT_EQ(c.call(*q), c.result);
        model->quiet = false;
        EXPECT_TRUE(Seen().empty());
    }
    ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10);
    // Control characters are dropped and not replaced by spaces: the tab, the line feed and 0x1f
    // vanish and "987" remains.
    b->SetText(u"9\t8\n7\x1f");
    EXPECT_EQ(b->Data(), u"987");
}

// An overlong text is cut to kEntTextStoredMax characters and the setter still returns true, so
// success does not mean that the whole text was stored. An empty text is a valid value.
TEST_F(BarcodeSetters, ATextLongerThanTheReaderTakesIsCut)
{
    ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10);
    ASSERT_TRUE(b->SetText(std::u16string(3000, u'4')));
    EXPECT_EQ(b->Data().size(), kEntTextStoredMax);
    ASSERT_TRUE(b->SetText(u""));
    EXPECT_TRUE(b->Data().empty());
}

// The flag is set through the textual property path, where "1" means true. The change has to leave
// a single undo record, and undoing the group has to bring the flag back to false.
TEST_F(BarcodeSetters, TheChecksumFlagIsUndone)
{
    ZvDbBarcode* b = Add(kBcCode39, {10, 5}, 20, 10);
    drw.UndoManager().BeginGroup();
    EXPECT_TRUE(b->PutPropText(kBarcPropChecksum, u"1"));
    drw.UndoManager().EndGroup();
    EXPECT_TRUE(b->checksum);
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kBarcPropChecksum});
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(UndoRecords(), 1u);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(b->checksum);
}

// A width of 0 leaves the width at 20, while the height becomes 12. The centre moves from (10, 5)
// to (10, 6), so Y is reported and X is not.
TEST_F(BarcodeSetters, SetParamsReportsOnceAsACompoundEdit)
{
    ZvDbBarcode* b = Add(kBcCode39, {10, 5}, 20, 10);
    b->SetParams({10, 6}, 0.0, 12, 1.0);
    EXPECT_EQ(b->Width(), 20.0);
    EXPECT_EQ(b->Height(), 12.0);
    // The angle reports from its setter and from the compound report.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kBarcPropAngle, kBarcPropY, kBarcPropH, kBarcPropAngle}));
}

using BarcodeRegen = BarcodeTest;

// The first, a middle and the last of the ten bars are checked. Where the bars form a filled
// group, the first carries 3 and the last gets further bits. With the solid setting the last is
// 0x15 whatever the lineweight; without it a filled symbol ends in 5 for lineweight 0 and in 13
// for -1 or 25. Unfilled and not solid, the bars stay at 1. The entity's closed flag is the
// reverse of the solid setting.
TEST_F(BarcodeRegen, GroupFlagsFollowTheSolidSettingFillingAndLineweight)
{
    struct Case {
        bool solidSetting;
        bool filled;
        int32_t lineweight;
        uint8_t last;
        bool closedFlag;
    };
    const Case cases[] = {
        {true, false, -1, 0x15, false}, {true, true, 0, 0x15, false}, {false, false, -1, 1, true},
        {false, true, 0, 5, true},      {false, true, -1, 13, true},  {false, true, 25, 13, true},
    };
    CRegenBuffer buffer;
    buffer.Alloc();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solidSetting << " " << c.filled << " " << c.lineweight);
        drw.SetBarcodeSolid(c.solidSetting);
        ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10);
        // The hidden text leaves the bars as the sole polygons, so index 9 is the last bar and not
        // a glyph.
        ASSERT_TRUE(b->SetHideText(true));
        if (c.filled) {
            ASSERT_TRUE(b->SetSolidFill());
        }
        b->SetLineweight(c.lineweight);
        b->Update();
        EXPECT_EQ((b->flags & kEntFlagClosed) != 0, c.closedFlag);
        // Polygons collect in the buffer, so it is reset before each barcode to make the indices
        // start at 0.
        buffer.Reset();
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        b->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
        ASSERT_EQ(buffer.polygonCount, 10u);
        EXPECT_EQ(buffer.polygonFlags[0], c.last == 1 ? 1 : 3);
        EXPECT_EQ(buffer.polygonFlags[5], 1);
        EXPECT_EQ(buffer.polygonFlags[9], c.last);
    }
}

// The same barcode is regenerated into a buffer and into an item list, with and without suppressed
// markers. The full picture has 10 bars and 3 glyphs of "123", 13 in both forms; the reduced one
// is a single closed frame of four points.
TEST_F(BarcodeRegen, TheLineFollowsTheBarsAndTheFrameStandsAloneWhileDragging)
{
    CRegenBuffer buffer;
    buffer.Alloc();
    ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10);
    {
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        b->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
    }
    // Ten bars, then a glyph outline per character, not grouped with an open style.
    ASSERT_EQ(buffer.polygonCount, 13u);
    EXPECT_EQ(buffer.polygonFlags[12], 0);
    EXPECT_TRUE(buffer.plainOutline);
    {
        // The suppression ends with this block, so the next Regen outside it draws the bars and
        // the text again.
        BarcodeSuppressScope suppress;
        buffer.Reset();
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        b->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
        ASSERT_EQ(buffer.polygonCount, 1u);
        EXPECT_EQ(buffer.polygonFlags[0], kRegenClosed);
        EXPECT_EQ(buffer.PolygonPoints(0).size(), 4u);
    }
    // Without a buffer: the bars and the line as items, or the frame alone.
    CYqList items;
    // With no target in the options the polygons go into the item list, which the caller destroys
    // before using it for the frame.
    b->Regen(items, nullptr, {});
    EXPECT_EQ(items.Count(), 13u);
    gePlineListDestroy(items);
    {
        BarcodeSuppressScope suppress;
        b->Regen(items, nullptr, {});
        ASSERT_EQ(items.Count(), 1u);
        EXPECT_EQ(static_cast<CItemPline*>(items.First())->Count(), 4);
        gePlineListDestroy(items);
    }
    // The contour: one item per bar and per outline.
    CYqList path;
    // GetPath returns the number of items it adds, so the result and the list's count must agree.
    EXPECT_EQ(b->GetPath(path, nullptr, nullptr), 13);
    EXPECT_EQ(path.Count(), 13u);
}

// The encoder refuses "BAD", and the layout then still has to supply polygons. They must stay
// within the symbol's width and height, so they may not reach down into the text strip.
TEST_F(BarcodeRegen, ThePlaceholderLiesInsideTheSymbolArea)
{
    for (const double angle : {0.0, 0.4}) {
        ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10, angle, u"BAD");
        // Without this check an empty list would skip the loop and the test would pass having
        // compared nothing.
        ASSERT_FALSE(b->Polygons().Empty());
        for (const CYqObject* o = b->Polygons().First(); o; o = o->Next())
            for (const CGeVertex* v = static_cast<const CItemPline*>(o)->FirstVertex(); v; v = v->NextVertex()) {
                // The vertex is taken relative to the origin and projected on the barcode's own
                // axes, (cos, sin) along the baseline and (-sin, cos) upwards. This makes one pair
                // of limits serve both angles. At angle 0 the point (20, 10) less the origin (0,
                // 2.3) gives 20 and 7.7, just on the limits.
                const CGePoint d = v->point - b->origin;
                const double along = d.x * std::cos(angle) + d.y * std::sin(angle);
                const double up = -d.x * std::sin(angle) + d.y * std::cos(angle);
                EXPECT_GE(along, -1e-9);
                EXPECT_LE(along, b->symbolWidth + 1e-9);
                EXPECT_GE(up, -1e-9);
                EXPECT_LE(up, b->symbolHeight + 1e-9);
            }
    }
}

// The test never calls Update after switching the setting, so the changed flags show that
// SetBarcodeSolid itself lays out the barcodes, in the model as well as in another block.
TEST_F(BarcodeRegen, ChangingTheSolidSettingLaysOutEveryBarcodeOfEveryBlock)
{
    ZvDbBarcode* inModel = Add(kBcCode39, {0, 0}, 10, 5);
    ZvDbBlock* block = drw.Blocks().AddBlock(u"Labels");
    ASSERT_NE(block, nullptr);
    // The fixture's Add places barcodes in the model, so this one is added to the other block
    // directly.
    ZvDbBarcode* inBlock = entAddBarcode(*block, kBcQr, {0, 0}, 10, 10, 0.0, u"X", 0.0);
    ASSERT_NE(inBlock, nullptr);
    EXPECT_FALSE(inModel->flags & kEntFlagClosed);
    ASSERT_TRUE(drw.SetBarcodeSolid(false));
    EXPECT_TRUE(inModel->flags & kEntFlagClosed);
    EXPECT_TRUE(inBlock->flags & kEntFlagClosed);
    ASSERT_TRUE(drw.SetBarcodeSolid(true));
    EXPECT_FALSE(inBlock->flags & kEntFlagClosed);
}

using BarcodeEdit = BarcodeTest;

// Grip 0 is the centre, grip 1 the centre with rotation, and grips 2 to 9 are the frame points 0
// to 7, starting at the corner GetCornerPoint returns. Grip 10 is out of range for reading and for
// moving. Grip 1 takes the angle argument as the new angle.
TEST_F(BarcodeEdit, TenGripsOnTheCentreAndTheFrame)
{
    ZvDbBarcode* b = Add(kBcCode39, {0, 0}, 20, 10, 0.5);
    ZvGrip grip;
    ASSERT_TRUE(b->GetGrip(0, grip));
    EXPECT_EQ(grip.gripKind, kGripPoint);
    ASSERT_TRUE(b->GetGrip(1, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    EXPECT_EQ(grip.angle, 0.5);
    const auto frame = b->GetFramePoints();
    for (int32_t n = 2; n < 10; ++n) {
        ASSERT_TRUE(b->GetGrip(n, grip));
        BarcodeExpectNear(grip.position, frame[static_cast<size_t>(n - 2)]);
    }
    EXPECT_FALSE(b->GetGrip(10, grip));
    BarcodeExpectNear(frame[0], b->GetCornerPoint());
    EXPECT_FALSE(b->PutGrip(10, {0, 0}, 0.0, 0));
    ASSERT_TRUE(b->PutGrip(1, {0, 0}, 1.0, 0));
    EXPECT_EQ(b->Angle(), 1.0);
}

// The point or side opposite the grip stays fixed. The linear corner keeps (-10, -5), so a move to
// (15, 10) gives 25 x 15. With Ctrl the 2 : 1 proportion holds: a height of 15 needs a width of
// 30, and the larger size wins. A side grip ignores the other coordinate. The matrix corner asks
// for 25 x 8 and becomes 25 x 25; its left grip gives 14 x 14, growing evenly up and down.
TEST_F(BarcodeEdit, ResizeGripsKeepTheOppositeSideAndTheProportionWhereAsked)
{
    struct Case {
        const char* name;
        int32_t code;
        bool ctrl;
        int32_t grip;
        CGePoint to;
        CGePoint centre;
        double w;
        double h;
    };
    // Linear 20 x 10 and matrix 10 x 10 about the origin.
    const Case cases[] = {
        {"linear corner", kBcCode128, false, 6, {15, 10}, {2.5, 2.5}, 25, 15},
        {"linear corner with Ctrl", kBcCode128, true, 6, {15, 10}, {5, 2.5}, 30, 15},
        {"linear bottom", kBcCode128, false, 9, {3, -9}, {0, -2}, 20, 14},
        {"linear right", kBcCode128, false, 7, {14, 3}, {2, 0}, 24, 10},
        {"matrix corner", kBcQr, false, 4, {-20, 3}, {-7.5, 7.5}, 25, 25},
        {"matrix left", kBcQr, false, 3, {-9, 0}, {-2, 0}, 14, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbBarcode* b = Add(c.code, {0, 0}, c.code == kBcQr ? 10 : 20, 10);
        // The optional is created anew in each pass, so the Ctrl state ends with its case and does
        // not reach the next one.
        std::optional<BarcodeCtrlScope> ctrl;
        if (c.ctrl)
            ctrl.emplace();
        ASSERT_TRUE(b->PutGrip(c.grip, c.to, 0.0, 0));
        BarcodeExpectNear(b->Centre(), c.centre);
        EXPECT_NEAR(b->Width(), c.w, 1e-9);
        EXPECT_NEAR(b->Height(), c.h, 1e-9);
    }
}

// Random barcodes of the listed symbologies are resized by a random frame grip. A move that the
// entity refuses also passes, because the barcode then stays as it was.
TEST_F(BarcodeEdit, AResizeKeepsTheOppositeCornerOrSideWhereverTheGripGoes)
{
    // The fixed seed repeats the run, but C++ leaves the order in which function arguments are
    // evaluated open, so a case number may stand for other values under another compiler.
    std::mt19937 random(38);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    std::uniform_real_distribution<double> size(0.5, 30.0);
    std::uniform_real_distribution<double> turn(0.0, kGeTwoPi);
    std::uniform_int_distribution<int32_t> grip(2, 9);
    std::uniform_int_distribution<size_t> kind(0, bcTypeList.size() - 1);
    for (int i = 0; i < 400; ++i) {
        const int32_t code = bcTypeList[kind(random)].code;
        ZvDbBarcode* b = Add(code, {coord(random), coord(random)}, size(random), size(random), turn(random));
        const int32_t n = grip(random);
        // The frame points run round the rectangle, so the opposite one is four further on, modulo
        // 8. Grip 9 is point 7, and (7 + 4) % 8 = 3 is the middle of the top side.
        const size_t opposite = static_cast<size_t>((n - 2 + 4) % 8);
        const CGePoint kept = b->GetFramePoints()[opposite];
        // The ratio is read after Add because a matrix symbol may have replaced the requested
        // height by its own.
        const double ratio = b->Height() / b->Width();
        ASSERT_TRUE(b->PutGrip(n, {coord(random), coord(random)}, 0.0, 0));
        SCOPED_TRACE(testing::Message() << i << " code " << code << " grip " << n);
        BarcodeExpectNear(b->GetFramePoints()[opposite], kept, 1e-7);
        if (bcIsMatrix(code)) {
            EXPECT_NEAR(b->Height() / b->Width(), ratio, 1e-9);
        }
        EXPECT_GT(b->Width(), kBarcSizeMin);
        EXPECT_GT(b->Height(), kBarcSizeMin);
    }
}

// These targets fall on the opposite side and leave a width or height of zero: grip 6 at x = -10
// meets the left side, grip 9 at y = 5 the top. PutGrip still returns true, so the unchanged
// geometry and the empty log are what show the refusal.
TEST_F(BarcodeEdit, ARefusedResizeMovesNothing)
{
    ZvDbBarcode* b = Add(kBcCode128, {0, 0}, 20, 10);
    for (const auto& [grip, to] : {std::pair{6, CGePoint{-10, 10}}, {7, CGePoint{-10, 3}}, {9, CGePoint{4, 5}},
                                   {2, CGePoint{3, 5}}}) {
        SCOPED_TRACE(grip);
        ASSERT_TRUE(b->PutGrip(grip, to, 0.0, 0));
        BarcodeExpectNear(b->Centre(), {0, 0});
        EXPECT_EQ(b->Width(), 20.0);
        EXPECT_EQ(b->Height(), 10.0);
        EXPECT_TRUE(Seen().empty());
    }
}

// Each step starts from the state the one before left behind. The mirror axis runs through the
// centre, which would not move anyway, so the empty log is the telling check.
TEST_F(BarcodeEdit, TransformsMoveTurnAndScaleButNeverMirror)
{
    ZvDbBarcode* b = Add(kBcCode39, {0, 0}, 20, 10);
    b->Mirror({0, -1}, {0, 1});
    BarcodeExpectNear(b->Centre(), {0, 0});
    EXPECT_TRUE(Seen().empty());
    // The centre lies 100 left of the pivot, and a quarter turn brings it 100 below, to (100,
    // -100). The report names the angle alone although the centre moves as well.
    b->Rotate({100, 0}, kGeHalfPi);
    BarcodeExpectNear(b->Centre(), {100, -100});
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kBarcPropAngle});
    Forget();
    b->Move({1, 0});
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kBarcPropX});
    Forget();
    // The centre (101, -100) is scaled by 2 and -3 to (202, 300), but both sides grow by the first
    // factor: 20 x 10 becomes 40 x 20. The negative factor neither mirrors the symbol nor gives a
    // negative size.
    b->Scale({0, 0}, 2, -3);
    BarcodeExpectNear(b->Centre(), {202, 300});
    EXPECT_EQ(b->Width(), 40.0);
    EXPECT_EQ(b->Height(), 20.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kBarcPropX, kBarcPropY, kBarcPropW, kBarcPropH}));
    Forget();
    // A factor of 0 would collapse the symbol, so the whole call is ignored and nothing is logged.
    b->Scale({0, 0}, 0, 2);
    EXPECT_TRUE(Seen().empty());
    // A snapshot restores the geometry without a report.
    std::array<uint8_t, kBarcSnapshotSize> snap{};
    ASSERT_TRUE(b->SaveSnapshot(snap));
    b->Move({5, 5});
    ASSERT_TRUE(b->RestoreSnapshot(snap));
    BarcodeExpectNear(b->Centre(), {202, 300});
}

// The text is shown, yet ten polylines are expected: the bars are exploded and the human-readable
// line is not.
TEST_F(BarcodeEdit, ExplodeMakesOnePolylinePerPolygonAndOneUndoRemovesThem)
{
    ZvDbBarcode* b = Add(kBcCode128, {10, 5}, 20, 10);
    ASSERT_TRUE(b->SetColor(3));
    Forget();
    // The group ties the ten additions together, so the single Undo below removes them all.
    drw.UndoManager().BeginGroup();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(b->Explode(&count, &first));
    drw.UndoManager().EndGroup();
    EXPECT_EQ(count, 10);
    ASSERT_NE(first, nullptr);
    size_t added = 0;
    for (const EntSeenEvent& e : Seen())
        added += e.kind == kEventAddEntity;
    EXPECT_EQ(added, 10u);
    std::vector<ZvDbPolyline*> plines;
    // The model also holds the barcode, so the cast picks out the polylines. They must follow in
    // the order of creation, with the one returned by Explode in front.
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        if (auto* p = dynamic_cast<ZvDbPolyline*>(e))
            plines.push_back(p);
    ASSERT_EQ(plines.size(), 10u);
    EXPECT_EQ(plines[0], first);
    for (const ZvDbPolyline* p : plines) {
        EXPECT_EQ(p->VertexCount(), 4);
        EXPECT_TRUE(p->IsPlineClosed());
        EXPECT_EQ(p->Color(), b->Color());
    }
    // The undo marks the polylines as deleted but keeps the objects, which is why the pointers
    // collected above can still be asked.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    for (const ZvDbPolyline* p : plines)
        EXPECT_TRUE(p->IsDeleted());
    EXPECT_FALSE(b->IsDeleted());
    // Without polygons there is nothing to explode.
    ZvDbBarcode* none = entNewBarcode(*model);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->Explode(&count, &first));
    EXPECT_EQ(count, 0);
}

} // namespace
