// The line's properties: the grid rows with their flags and record items, the texts of every
// identifier and their edits, the typed get and put through the value registers, and a copy of
// a line into another drawing that takes that drawing's dimension styles.
#include "ent_test_support.h"

#include "engine/entities/ent_line.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_file.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_desc.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace {

// The fixture adds nothing to EntDrawingTest, which supplies the drawing, its model block, the
// standard dimension style and the helpers that add lines and styles.
class LineProps : public EntDrawingTest {};

// Widens the narrow digits one by one. That is enough because std::to_string of an integer yields
// plain ASCII digits and at most a minus sign, so 42 becomes u"42".
std::u16string DecimalText(int64_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

TEST_F(LineProps, RowsFollowTheGridOrder)
{
    ZvDbLine* line = AddLine({0, 0}, {1, 0});
    ASSERT_EQ(line->GetPropRowCount(), 14);
    // The position in this table is the row number, so its length must agree with the count of 14
    // above. The z coordinates and the z difference have no row here, although GetPropText serves
    // them by identifier.
    const std::vector<std::pair<int32_t, int32_t>> rows{
        {0, kPropEditCaption},
        {kLinePropX0, kPropEditField},     {kLinePropY0, kPropEditField},  {kLinePropX1, kPropEditField},
        {kLinePropY1, kPropEditField},     {kLinePropDx, kPropEditField},  {kLinePropDy, kPropEditField},
        {kLinePropLength, kPropEditField}, {kLinePropAngle, kPropEditField}, {kLinePropW0, kPropEditField},
        {kLinePropW1, kPropEditField},     {kLinePropSolid, kPropEditChoice}, {kLinePropArrow0, kPropEditList},
        {kLinePropArrow1, kPropEditList},
    };
    for (size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        ZvPropDesc desc;
        ASSERT_TRUE(line->GetPropRow(static_cast<int32_t>(n), desc));
        EXPECT_EQ(desc.id, rows[n].first);
        EXPECT_EQ(desc.editKind, rows[n].second);
        // The solid row is read-only here just because the new line has no width; the end of the
        // test gives it one and the row becomes editable.
        EXPECT_EQ(desc.readOnly, n == 0 || rows[n].first == kLinePropSolid);
    }
    ZvPropDesc header;
    ASSERT_TRUE(line->GetPropRow(0, header));
    // The language text is cut to the length of the caption received, so a caption that holds just
    // the beginning of a long text still matches.
    EXPECT_EQ(header.caption, yqLangText(u"PROP_LINE").substr(0, header.caption.size()));
    EXPECT_TRUE(header.valueText.empty());
    ZvPropDesc past;
    // With 14 rows the valid numbers run from 0 to 13, so these two calls stand just outside the
    // range on either side.
    EXPECT_FALSE(line->GetPropRow(14, past));
    EXPECT_FALSE(line->GetPropRow(-1, past));

    // The solid row is unavailable until the line has a width.
    ZvPropDesc solid;
    ASSERT_TRUE(line->GetPropRow(11, solid));
    EXPECT_TRUE(solid.unavailable);
    EXPECT_EQ(solid.shortTexts[0], yqLangText(u"PROP_NO").substr(0, kPropShortTextMax));
    // A width at one end is enough to make the solid row available; the start width stays zero.
    line->SetEndWidth(0.5);
    ASSERT_TRUE(line->GetPropRow(11, solid));
    EXPECT_FALSE(solid.unavailable);
    EXPECT_FALSE(solid.readOnly);
}

TEST_F(LineProps, ArrowRowsListEveryDimensionStyleAfterTheNoneItem)
{
    // More styles than the grid's old limit of 2,000 items.
    std::vector<int32_t> serials{standard->Serial()};
    for (int i = 0; i < 2100; ++i)
        serials.push_back(drw.DimStyles().AddDimStyle(u"S" + DecimalText(i))->Serial());
    ZvDbLine* line = AddLine({0, 0}, {1, 0});
    // Rows 12 and 13 are the start and end arrows. With 2,101 styles each must hold 2,102 items:
    // the leading 0 and one serial number per style.
    for (const int32_t row : {12, 13}) {
        ZvPropDesc desc;
        ASSERT_TRUE(line->GetPropRow(row, desc));
        ASSERT_EQ(desc.items.size(), serials.size() + 1);
        // The 0 in front stands for no arrowhead; it is the same value that removes an arrow when
        // it is put as text.
        EXPECT_EQ(desc.items[0], 0);
        EXPECT_TRUE(std::equal(serials.begin(), serials.end(), desc.items.begin() + 1));
    }
    // The last of them can be picked by its text.
    EXPECT_TRUE(line->PutPropText(kLinePropArrow1, DecimalText(serials.back())));
    ASSERT_NE(line->ArrowStyle(kLineArrowEnd), nullptr);
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd)->Serial(), serials.back());
}

TEST_F(LineProps, TextsOfEveryIdentifier)
{
    // The expected linear texts below depend on this setting: with two decimals the value 1 reads
    // "1.00".
    drw.settings.linearPrecision = 2;
    // The ends are 3 apart in x and 4 in y, so the length comes out as exactly 5.
    ZvDbLine* line = AddLine({1, 2}, {4, 6});
    // The z values differ by 1.5, which appears as the z difference. The expected length stays
    // 5.00, so z takes no part in it; a spatial length would be about 5.22.
    line->SetZ0(0.5);
    line->SetZ1(2.0);
    line->SetStartWidth(0.25);
    line->SetArrowStyle(standard, kLineArrowEnd);
    // Arrow texts are serial numbers, with "0" where the end has no style. The angle's text is
    // built with the drawing's own settings, so the expectation follows its angle format instead
    // of fixing one here.
    const std::vector<std::pair<int32_t, std::u16string>> cases{
        {kLinePropX0, u"1.00"}, {kLinePropY0, u"2.00"}, {kLinePropZ0, u"0.50"},    {kLinePropX1, u"4.00"},
        {kLinePropY1, u"6.00"}, {kLinePropZ1, u"2.00"}, {kLinePropDx, u"3.00"},    {kLinePropDy, u"4.00"},
        {kLinePropDz, u"1.50"}, {kLinePropLength, u"5.00"}, {kLinePropW0, u"0.25"}, {kLinePropW1, u"0.00"},
        {kLinePropSolid, u"0"}, {kLinePropArrow0, u"0"},   {kLinePropArrow1, standard->GetSerialText()},
        {kLinePropAngle, dbFormatAngle(drw.settings, kAngleUnitDrawing, std::atan2(4.0, 3.0), true)},
    };
    for (const auto& [id, expected] : cases) {
        SCOPED_TRACE(id);
        std::u16string text;
        ASSERT_TRUE(line->GetPropText(id, text));
        EXPECT_EQ(text, expected);
    }
    std::u16string text;
    // The line has no property under either number, and GetPropText must say so by its result.
    EXPECT_FALSE(line->GetPropText(5147, text));
    EXPECT_FALSE(line->GetPropText(5130, text));
}

TEST_F(LineProps, TypedTextsGoThroughTheSetters)
{
    // The two points are the whole line expected after the edit, so an edit that also moved a
    // coordinate it should leave alone would fail.
    struct Edit {
        int32_t id;
        std::u16string text;
        CGePoint start;
        CGePoint end;
    };
    // Edits of the differences, the length and the angle move the end and hold the start: a dx of
    // 4 puts the end at 0 + 4, and 90 typed as an angle turns (10, 0) to (0, 10). Lengths of 0 and
    // -2 and a text that is no number leave the line as it was.
    const std::vector<Edit> edits{
        {kLinePropX0, u"2", {2, 0}, {10, 0}},
        {kLinePropY1, u"-3.5", {0, 0}, {10, -3.5}},
        {kLinePropDx, u"4", {0, 0}, {4, 0}},
        {kLinePropDy, u"2", {0, 0}, {10, 2}},
        {kLinePropLength, u"5", {0, 0}, {5, 0}},
        {kLinePropLength, u"0", {0, 0}, {10, 0}},
        {kLinePropLength, u"-2", {0, 0}, {10, 0}},
        {kLinePropAngle, u"90", {0, 0}, {0, 10}},
        {kLinePropX0, u"no number", {0, 0}, {10, 0}},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.id);
        // A new line per case keeps the edits independent, since the expected points all assume a
        // line from (0, 0) to (10, 0).
        ZvDbLine* line = AddLine({0, 0}, {10, 0});
        // The result is true even for the refused values in the table. It tells that the
        // identifier is one of the line's, not that something changed, so the points have to be
        // checked as well.
        EXPECT_TRUE(line->PutPropText(e.id, e.text));
        EXPECT_NEAR(line->start.x, e.start.x, 1e-12);
        EXPECT_NEAR(line->start.y, e.start.y, 1e-12);
        EXPECT_NEAR(line->end.x, e.end.x, 1e-12);
        EXPECT_NEAR(line->end.y, e.end.y, 1e-12);
    }
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    EXPECT_TRUE(line->PutPropText(kLinePropW0, u"1.5"));
    // A negative width is refused behind a true result, which is why the end width is still 0
    // below.
    EXPECT_TRUE(line->PutPropText(kLinePropW1, u"-1"));
    EXPECT_TRUE(line->PutPropText(kLinePropSolid, u"1"));
    EXPECT_TRUE(line->PutPropText(kLinePropZ1, u"7"));
    // The z difference is measured from the start: with the start at z 0, putting 2 sets the end's
    // z to 2 and replaces the 7 put just before.
    EXPECT_TRUE(line->PutPropText(kLinePropDz, u"2"));
    EXPECT_TRUE(line->PutPropText(kLinePropArrow0, standard->GetSerialText()));
    EXPECT_EQ(line->StartWidth(), 1.5);
    EXPECT_EQ(line->EndWidth(), 0.0);
    EXPECT_TRUE(line->IsSolid());
    EXPECT_EQ(line->Z1(), 2.0);
    EXPECT_EQ(line->ArrowStyle(kLineArrowStart), standard);
    // A serial number no style has leaves the arrow; 0 removes it.
    EXPECT_TRUE(line->PutPropText(kLinePropArrow0, u"99999"));
    EXPECT_EQ(line->ArrowStyle(kLineArrowStart), standard);
    EXPECT_TRUE(line->PutPropText(kLinePropArrow0, u"0"));
    EXPECT_EQ(line->ArrowStyle(kLineArrowStart), nullptr);
    EXPECT_FALSE(line->PutPropText(5147, u"1"));
}

// Undo of an arrow put by text puts the arrow back as it was, none included.
TEST_F(LineProps, ArrowPutsByTextAreUndoneAndRedoneToAndFromNone)
{
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    // Each put gets an undo group of its own, so one call of Undo takes back exactly one put.
    const auto put = [&](std::u16string_view text) {
        drw.UndoManager().BeginGroup();
        EXPECT_TRUE(line->PutPropText(kLinePropArrow1, text));
        drw.UndoManager().EndGroup();
    };
    put(standard->GetSerialText());
    ASSERT_EQ(line->ArrowStyle(kLineArrowEnd), standard);
    // The old value here is "no style", so the undo record must be able to carry an absent style
    // and put it back.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), nullptr);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), standard);
    // The second put goes the other way, from a style to none. It starts from the redone state, so
    // the arrow is set again at this point.
    put(u"0");
    ASSERT_EQ(line->ArrowStyle(kLineArrowEnd), nullptr);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), standard);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), nullptr);
}

TEST_F(LineProps, TypedValuesTravelThroughTheRegisters)
{
    ZvDbLine* line = AddLine({1, 2}, {4, 6});
    line->SetArrowStyle(standard, kLineArrowStart);
    // GetProp leaves its result in these registers and PutProp takes its value from them, so the
    // reference shows what the line wrote and lets the test supply input.
    ApiValueRegisters& regs = apiRegisters();
    const std::vector<std::pair<int32_t, double>> reals{
        {kLinePropX0, 1}, {kLinePropY0, 2}, {kLinePropX1, 4},   {kLinePropY1, 6},
        {kLinePropDx, 3}, {kLinePropDy, 4}, {kLinePropLength, 5}, {kLinePropZ0, 0},
    };
    for (const auto& [id, value] : reals) {
        // Clearing before each read keeps a value left by the previous identifier from passing for
        // this one's result.
        apiClearValueRegisters();
        ASSERT_TRUE(line->GetProp(id));
        EXPECT_EQ(regs.real, value);
    }
    apiClearValueRegisters();
    ASSERT_TRUE(line->GetProp(kLinePropArrow0));
    EXPECT_EQ(regs.handle, standard->Handle());
    // Reading an arrow fills two registers: the handle of its style and the style's name as text.
    EXPECT_EQ(apiResultText(), u"Standard");
    apiClearValueRegisters();
    ASSERT_TRUE(line->GetProp(kLinePropArrow1));
    // An end without a style is still a successful read; the handle 0 tells that there is none.
    EXPECT_EQ(regs.handle, 0u);
    // Widths and the solid flag are not served, nor are ids past the line's.
    for (const int32_t id : {kLinePropW0, kLinePropW1, kLinePropSolid, 5147, 5200}) {
        EXPECT_FALSE(line->GetProp(id)) << id;
        EXPECT_FALSE(line->PutProp(id, kApiTypeReal)) << id;
    }

    // Reals are taken from the real register whatever the kind.
    regs.real = 9.0;
    EXPECT_TRUE(line->PutProp(kLinePropX1, kApiTypeInt));
    EXPECT_EQ(line->end.x, 9.0);
    // A refused value gives false here, whereas PutPropText answered true for a typed length of 0:
    // this route passes the refusal on.
    regs.real = 0.0;
    EXPECT_FALSE(line->PutProp(kLinePropLength, kApiTypeReal));
    // The angle is in radians on this route, unlike the "90" typed as text in the edits above.
    regs.real = std::numbers::pi;
    EXPECT_TRUE(line->PutProp(kLinePropAngle, kApiTypeReal));
    EXPECT_NEAR(line->Angle(), std::numbers::pi, 1e-12);
    // The differences can be read through the registers and typed as text, but they cannot be put
    // through the registers.
    for (const int32_t id : {kLinePropDx, kLinePropDy, kLinePropDz})
        EXPECT_FALSE(line->PutProp(id, kApiTypeReal)) << id;

    // Styles by handle or by name; anything else is refused and changes nothing.
    ZvDbDimStyle* open = AddStyle(u"Open", 6);
    regs.handle = open->Handle();
    EXPECT_TRUE(line->PutProp(kLinePropArrow1, kApiTypeHandle));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), open);
    // This handle belongs to a record of the same drawing that is a layer and not a dimension
    // style, so finding some record under the handle is not enough.
    regs.handle = drw.Layers().FirstRecord()->Handle();
    EXPECT_FALSE(line->PutProp(kLinePropArrow1, kApiTypeHandle));
    // The style's name is "Standard"; the lower-case text shows that the search by name ignores
    // case.
    apiSetResultText(u"standard");
    EXPECT_TRUE(line->PutProp(kLinePropArrow1, kApiTypeText));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), standard);
    apiSetResultText(u"none of them");
    EXPECT_FALSE(line->PutProp(kLinePropArrow1, kApiTypeText));
    // For an arrow the kind matters, unlike for the reals: it chooses between the handle and the
    // text register, and an integer is refused.
    EXPECT_FALSE(line->PutProp(kLinePropArrow1, kApiTypeInt));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), standard);
}

TEST_F(LineProps, ALineCopiedIntoAnotherDrawingHoldsThatDrawingsStyles)
{
    ZvDbDimStyle* open = AddStyle(u"Open", 6);
    // The size differs from the 2.5 of the standard style, so the check on the copied style can
    // tell carried values from defaults.
    open->arrowSize = 4.0;
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    line->SetArrowStyle(standard, kLineArrowStart);
    line->SetArrowStyle(open, kLineArrowEnd);

    ZvDbDrawing target;
    target.InitNew();
    // The new drawing brings its own standard style, which the copy must use for its start arrow.
    // It has no style named "Open", so the end arrow takes the other path.
    ZvDbDimStyle* targetStandard = static_cast<ZvDbDimStyle*>(target.DimStyles().FirstRecord());
    ZvDbEntity* copy = line->CloneToDrawing(*target.Blocks().FirstBlock());
    auto* copied = dynamic_cast<ZvDbLine*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->end, line->end);
    // Found by name, or copied into the target with the source's values.
    EXPECT_EQ(copied->ArrowStyle(kLineArrowStart), targetStandard);
    ZvDbDimStyle* made = copied->ArrowStyle(kLineArrowEnd);
    ASSERT_NE(made, nullptr);
    // Sharing the source's object would leave the copy holding a style that belongs to another
    // drawing, so the style must be a separate one, owned by the target and found in its table.
    EXPECT_NE(made, open);
    EXPECT_EQ(&made->Drawing(), &target);
    EXPECT_EQ(made->Name(), u"Open");
    EXPECT_EQ(made->arrowSize, 4.0);
    EXPECT_EQ(target.DimStyles().FindByName(u"Open"), made);

    // The copy saves and reads back in its own drawing.
    const EntBytes bytes = EntSave(*copied);
    // This line starts with other ends and no arrows, so the style it holds after loading can come
    // only from the saved bytes, resolved in the target drawing.
    ZvDbLine* back = entAddLine(*target.Blocks().FirstBlock(), {0, 0}, {1, 0});
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(back->ArrowStyle(kLineArrowEnd), made);

    // A copy within the drawing keeps the styles themselves.
    auto* twin = dynamic_cast<ZvDbLine*>(line->CloneTo(nullptr));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->ArrowStyle(kLineArrowEnd), open);
}

} // namespace
