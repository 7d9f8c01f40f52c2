// The dimension-style dialogs: the centre-mark and text-frame encodings both ways, the text
// template split and joined within its 15 units, the precision rows per unit with the stored row
// kept when the unit changes, each page's fields stored or refused by field, the reserved
// "Standard" style, new and rename with the duplicate check, and the preview block that no table
// holds, and the texts of its sample dimensions drawn in the style's font.
#include "engine/annotations/ann_dim.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/dialogs/dlg_dimstyles.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The sign of a stored number carries a choice and its magnitude carries the size, so the dialog
// has to split each number and build it again without loss.
TEST(DlgDimStyleForms, TheCentreMarkAndTheTextFrameEncodingsGoBothWays)
{
    // A positive size means the mark row, a negative one the line row, and zero no centre: -2.5 is
    // shown as the line row with 2.5.
    struct Centre {
        double stored;
        int32_t row;
        double size;
    };
    // The value -0.001 checks that the sign alone decides the row. A tolerance around zero in the
    // split would turn this small line into "None".
    for (const Centre c : {Centre{0.0, kDlgDimCentreNone, 0.0}, Centre{2.5, kDlgDimCentreMark, 2.5},
                           Centre{-2.5, kDlgDimCentreLine, 2.5}, Centre{-0.001, kDlgDimCentreLine, 0.001}}) {
        SCOPED_TRACE(c.stored);
        const DlgDimCentre shown = dlgDimCentreOf(c.stored);
        EXPECT_EQ(shown.row, c.row);
        EXPECT_EQ(shown.size, c.size);
        // The way back is compared exactly, so the pair of functions may change a sign but must
        // not round or scale the size.
        EXPECT_EQ(dlgDimCentreMark(shown.row, shown.size), c.stored);
    }
    // A size typed with a sign counts by its absolute value; "None" stores 0 whatever the size.
    EXPECT_EQ(dlgDimCentreMark(kDlgDimCentreLine, 2.5), -2.5);
    EXPECT_EQ(dlgDimCentreMark(kDlgDimCentreMark, -3.0), 3.0);
    EXPECT_EQ(dlgDimCentreMark(kDlgDimCentreNone, 4.0), 0.0);
    struct Gap {
        double stored;
        double offset;
        bool frame;
    };
    // For the text gap the sign carries the frame: -0.625 splits into an offset of 0.625 with the
    // frame on. Zero reads as no frame.
    for (const Gap g : {Gap{0.625, 0.625, false}, Gap{-0.625, 0.625, true}, Gap{0.0, 0.0, false}}) {
        SCOPED_TRACE(g.stored);
        const DlgDimGap shown = dlgDimGapOf(g.stored);
        EXPECT_EQ(shown.offset, g.offset);
        EXPECT_EQ(shown.frame, g.frame);
        EXPECT_EQ(dlgDimGap(shown.offset, shown.frame), g.stored);
    }
    // The typed sign is dropped before the frame flag sets its own, so a negative offset cannot
    // turn the frame on: -0.625 without a frame stores 0.625.
    EXPECT_EQ(dlgDimGap(-0.625, true), -0.625);
    EXPECT_EQ(dlgDimGap(-0.625, false), 0.625);
}

TEST(DlgDimStyleForms, TheTemplateJoinsKeepingTheMeasurementPlace)
{
    struct Join {
        std::u16string_view prefix;
        std::u16string_view suffix;
        std::u16string_view stored;
    };
    // The two marks take 2 of the 15 units, which leaves 13 for both texts. A prefix of 7 leaves
    // 6, so "hijklmn" loses its last letter; a prefix of 11 leaves 2, so "xyz" becomes "xy".
    // Cutting the prefix at 11 is what keeps room for the marks.
    const Join joins[] = {
        {u"R", u"mm", u"R<>mm"},
        {u"", u"", u"<>"},
        {u"abcdef", u"ghijklm", u"abcdef<>ghijklm"},       // exactly 15 units
        {u"abcdefg", u"hijklmn", u"abcdefg<>hijklm"},      // the suffix gives way
        {u"abcdefghijk", u"xyz", u"abcdefghijk<>xy"},      // a long prefix, the place kept
        {u"abcdefghijklmnop", u"", u"abcdefghijk<>"},      // each text holds 11 characters
        {u"a<b", u"c>d", u"ab<>cd"},                       // the marks cannot be part of a text
    };
    for (const Join& c : joins) {
        // The iterator pair narrows each unit to a char, which is enough for a readable trace
        // because the table holds plain ASCII.
        SCOPED_TRACE(std::string(c.prefix.begin(), c.prefix.end()));
        const std::u16string joined = dlgDimJoinTemplate(c.prefix, c.suffix);
        EXPECT_EQ(joined, c.stored);
        // These two checks hold for whatever is typed: the template fits its field, and the place
        // of the measurement is not what gets cut.
        EXPECT_LE(joined.size(), kDimStyleTemplateMax);
        EXPECT_NE(joined.find(u"<>"), std::u16string::npos);
    }
}

TEST(DlgDimStyleForms, ThePrecisionRowsFollowTheUnit)
{
    struct Case {
        bool linear;
        int32_t unit;
        int32_t precision;
        std::u16string_view row;
    };
    // In the fractional units row n stands for 1/2^n, so row 4 gives 1/16 and row 8 gives 1/256.
    // For angular unit 1, row 1 adds minutes, row 2 adds seconds, and later rows add decimals to
    // the seconds, so row 4 has two. The trailing blanks are part of the expected text. Linear
    // unit 7 and angular unit 9 give plain decimals.
    const Case cases[] = {
        {true, 1, 0, u"0E+01"},        {true, 1, 8, u"0.00000000E+01"}, {true, 2, 0, u"0"},
        {true, 2, 3, u"0.000"},        {true, 7, 2, u"0.00"},           {true, 3, 0, u"0'-0\" "},
        {true, 3, 2, u"0'-0.00\" "},   {true, 4, 0, u"0'-0\" "},        {true, 4, 1, u"0'-0 1/2\"  "},
        {true, 4, 4, u"0'-0 1/16\" "}, {true, 4, 8, u"0'-0 1/256\""},   {true, 5, 0, u"0"},
        {true, 5, 3, u"0 1/8  "},      {true, 5, 5, u"0 1/32 "},        {true, 5, 7, u"0 1/128"},
        {false, 0, 0, u"0"},           {false, 0, 2, u"0.00"},          {false, 1, 0, u"0d"},
        {false, 1, 1, u"0d00'"},       {false, 1, 2, u"0d00'00\" "},    {false, 1, 4, u"0d00'00.00\" "},
        {false, 2, 1, u"0.0g"},        {false, 3, 8, u"0.00000000r"},   {false, 9, 1, u"0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linear << " " << c.unit << " " << c.precision);
        // The stored precision is the row index itself, with no offset. Precision 8 therefore
        // needs a list of at least nine rows, as the index is used without a check.
        const auto rows = c.linear ? dlgDimLinearPrecisionRows(c.unit) : dlgDimAngularPrecisionRows(c.unit);
        EXPECT_EQ(rows[static_cast<size_t>(c.precision)], c.row);
    }
}

// Gives each test a new drawing, a window on its first block, and the drawing's current dimension
// style. Dialogs are answered from a script, so a test queues its answers before the call that
// asks for them.
class DimStyles : public WindowFixture {
protected:
    // The entity and annotation classes are registered before the drawing is filled and the window
    // made, so that they are known by the time either needs them.
    DimStyles()
    {
        entRegisterClasses();
        annRegisterClasses();
        drw.InitNew();
        window = MakeWindow();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
        // The cast checks nothing and passes a null on, so the tests that use the style assert
        // first that it is there. The pointer is borrowed; the drawing's table holds the record.
        style = static_cast<ZvDbDimStyle*>(drw.DimStyles().CurrentRecord());
    }
    ZvDbDrawing drw;
    // Declared after the drawing, so it is destroyed before the drawing whose block it shows.
    std::unique_ptr<ZvWindow> window;
    ZvDbDimStyle* style = nullptr;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it ends while they still exist.
    YqAnswersScope scope{answers};
};

TEST_F(DimStyles, TheTemplateShowsItsPrefixAndSuffix)
{
    ASSERT_NE(style, nullptr);
    struct Split {
        std::u16string_view stored;
        std::u16string_view prefix;
        std::u16string_view suffix;
    };
    // Text between the marks is dropped, so "abc<xyz>def" splits into "abc" and "def". Without
    // marks the whole text is the prefix. Further marks vanish from the suffix, which turns "b<>c"
    // into "bc", and an opening mark that is not closed takes the rest of the text with it.
    const Split splits[] = {{u"R<>mm", u"R", u"mm"},     {u"abc<xyz>def", u"abc", u"def"}, {u"no place", u"no place", u""},
                            {u"<>", u"", u""},           {u"a<>b<>c", u"a", u"bc"},        {u"x<open", u"x", u""}};
    for (const Split& c : splits) {
        SCOPED_TRACE(std::string(c.stored.begin(), c.stored.end()));
        std::u16string prefix, suffix;
        style->SetTemplate(c.stored);
        style->GetPrefixSuffix(prefix, suffix);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(suffix, c.suffix);
    }
    // What the Units page stores reads back as typed.
    DlgDimUnitsPage page = dlgDimUnitsOf(*style);
    page.prefix = u"abcdefghijk";
    page.suffix = u"mm";
    // Apply returns the key of a refusal, so a false result means that the page was accepted. The
    // texts use 11 + 2 + 2 = 15 units, the full template, and so come back uncut.
    EXPECT_FALSE(dlgDimUnitsApply(page, *style, true));
    const DlgDimUnitsPage reopened = dlgDimUnitsOf(*style);
    EXPECT_EQ(reopened.prefix, u"abcdefghijk");
    EXPECT_EQ(reopened.suffix, u"mm");
}

TEST_F(DimStyles, TheUnitsPageKeepsTheStoredPrecisionRowWhenTheUnitChangesAndRefusesScalesNotAboveZero)
{
    ASSERT_NE(style, nullptr);
    style->decimals = 4;
    DlgDimUnitsPage page = dlgDimUnitsOf(*style);
    page.linearUnit = 4;
    // Choosing another unit leaves the row index alone and only changes what it means: index 4
    // picks the 1/16 row from the list of unit 4.
    EXPECT_EQ(page.linearPrecision, 4);
    EXPECT_EQ(dlgDimLinearPrecisionRows(page.linearUnit)[static_cast<size_t>(page.linearPrecision)], u"0'-0 1/16\" ");
    struct Case {
        const char* name;
        // Types one bad entry into an otherwise good page, so the key that comes back can only be
        // about that entry.
        std::function<void(DlgDimUnitsPage&)> type;
        std::u16string_view refused;
    };
    const Case cases[] = {
        {"a measurement scale of 0", [](DlgDimUnitsPage& p) { p.measurementScale = u"0"; }, u"DG_DS_MSCALE"},
        {"an overall scale that is text", [](DlgDimUnitsPage& p) { p.overallScale = u"big"; }, u"DG_DS_SCALE"},
        {"a negative overall scale", [](DlgDimUnitsPage& p) { p.overallScale = u"-1"; }, u"DG_DS_SCALE"},
        {"a negative round off", [](DlgDimUnitsPage& p) { p.roundOff = u"-0.5"; }, u"DG_DS_ROUND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double scale = style->linearScale;
        const double overall = style->overallScale;
        // A copy for each case keeps one bad entry from causing the next refusal, and leaves the
        // page itself good for the accepted call after the loop.
        DlgDimUnitsPage typed = page;
        c.type(typed);
        // These calls are all refused, yet they still carry the page's linear unit 4 into the
        // style, as the check after the loop expects.
        EXPECT_EQ(dlgDimUnitsApply(typed, *style, true).value_or(u""), c.refused);
        // Both scales are compared whichever entry was bad, because a refused page must not leave
        // one field stored and another not.
        EXPECT_EQ(style->linearScale, scale);
        EXPECT_EQ(style->overallScale, overall);
    }
    // The list choices stay with Cancel; the fields are stored on OK.
    EXPECT_EQ(style->linearUnits, 4);
    page.prefix = u"R";
    page.suffix = u"mm";
    page.measurementScale = u"2";
    page.suppressLinearZeros = false;
    EXPECT_FALSE(dlgDimUnitsApply(page, *style, true));
    EXPECT_EQ(style->Template(), u"R<>mm");
    EXPECT_EQ(style->linearScale, 2.0);
    // Bit 8 of the mask holds the linear zero suppression, and clearing the box has to clear it.
    // The other bits are not looked at here.
    EXPECT_EQ(style->zeroSuppression & 8, 0);
}

TEST_F(DimStyles, TheGeometryAndTextPagesStoreTheSignedEncodingsAndRefuseSizesThatDivide)
{
    ASSERT_NE(style, nullptr);
    DlgDimGeometryPage geometry = dlgDimGeometryOf(*style);
    geometry.centreRow = kDlgDimCentreLine;
    geometry.centreSize = u"2.5";
    EXPECT_FALSE(dlgDimGeometryApply(geometry, *style, true));
    // The page keeps the row and the size apart. Storing joins them into -2.5, and reopening has
    // to undo that and write the size as "2.5" again, sign removed.
    EXPECT_EQ(style->centreMark, -2.5);
    const DlgDimGeometryPage reopened = dlgDimGeometryOf(*style);
    EXPECT_EQ(reopened.centreRow, kDlgDimCentreLine);
    EXPECT_EQ(reopened.centreSize, u"2.5");
    // Arrowheads: the second follows the first while they are equal.
    geometry.arrow1 = geometry.arrow2 = 0;
    // The two arrows are compared as they were before the choice. With 0 and 0 both become the
    // dot; with the second set to 5 they differ, so only the first changes to 2.
    dlgDimChooseFirstArrow(geometry, kArrowDot);
    EXPECT_EQ(geometry.arrow2, kArrowDot);
    geometry.arrow2 = 5;
    dlgDimChooseFirstArrow(geometry, 2);
    EXPECT_EQ(geometry.arrow1, 2);
    EXPECT_EQ(geometry.arrow2, 5);
    struct Case {
        std::u16string_view arrowSize;
        std::u16string_view beyond;
        std::u16string_view refused;
    };
    // An arrow size of 0 or a text is refused, and so is an extension of -1. In that case the
    // arrow size 2 is valid by itself, yet it must not be stored, so the extension has to be
    // checked before the arrow size is written.
    for (const Case c : {Case{u"0", u"1", u"DG_DS_ARRSIZE"}, Case{u"x", u"1", u"DG_DS_ARRSIZE"},
                         Case{u"2", u"-1", u"DG_DS_EXTEXT"}, Case{u"2", u"", u"DG_DS_EXTEXT"}}) {
        DlgDimGeometryPage typed = geometry;
        typed.arrowSize = c.arrowSize;
        typed.extensionBeyond = c.beyond;
        const double size = style->arrowSize;
        EXPECT_EQ(dlgDimGeometryApply(typed, *style, true).value_or(u""), c.refused);
        EXPECT_EQ(style->arrowSize, size);
    }

    DlgDimTextPage text = dlgDimTextOf(*style);
    text.offset = u"0.625";
    text.frame = true;
    EXPECT_FALSE(dlgDimTextApply(text, *style, true));
    // The frame has no field of its own in the style. It lives in the sign of the gap, and reading
    // the page again has to find it there.
    EXPECT_EQ(style->textGap, -0.625);
    EXPECT_TRUE(dlgDimTextOf(*style).frame);
    text.height = u"0";
    // Only the height is bad here; the offset and the frame are those just accepted. The style
    // must keep a height above zero.
    EXPECT_EQ(dlgDimTextApply(text, *style, true).value_or(u""), u"DG_DS_TH");
    EXPECT_GT(style->textHeight, 0.0);
    // A read-only drawing stores nothing.
    drw.readOnly = true;
    text.height = u"7";
    // The result is the same as for a stored page, so it does not tell a caller that nothing was
    // written. Only the style's own height shows it.
    EXPECT_FALSE(dlgDimTextApply(text, *style, true));
    EXPECT_NE(style->textHeight, 7.0);
}

// The first half works the manager from inside its running dialog, and the second half calls it
// directly to follow a rename through its repeated questions.
TEST_F(DimStyles, TheManagerKeepsStandardReservedMakesAndRenamesStylesAndItsPreviewBlockIsInNoTable)
{
    ASSERT_NE(style, nullptr);
    const int32_t blocksBefore = drw.Blocks().Count();
    // This runs while the dialog call below waits for its answer, so the locals captured by
    // reference are still alive. A failed ASSERT leaves only this function, not the test.
    answers.ExpectDialog(kIdOk, [&](void* data) {
        auto& s = *static_cast<DlgDimStyles*>(data);
        ASSERT_NE(s.PreviewBlock(), nullptr);
        EXPECT_EQ(s.PreviewBlock()->Name(), kDlgDimPreviewBlockName);
        EXPECT_EQ(drw.Blocks().FindByName(kDlgDimPreviewBlockName), nullptr);
        EXPECT_EQ(drw.Blocks().Count(), blocksBefore);
        EXPECT_GT(s.PreviewBlock()->CountLiveEntities(), 0);
        // Each change of kind builds the block's contents anew, and none of the six may leave it
        // without live entities.
        for (int32_t kind = 0; kind < 6; ++kind) {
            s.SetPreviewKind(kind);
            EXPECT_GT(s.PreviewBlock()->CountLiveEntities(), 0) << kind;
        }
        s.SetPreviewKind(0);
        // Standard: reserved.
        EXPECT_EQ(s.Chosen()->Name(), u"Standard");
        EXPECT_FALSE(s.RenameEnabled());
        // No name is scripted for this call, so the refusal has to come before the name is asked.
        EXPECT_FALSE(s.Rename(0));
        // New picks the name "Style1" itself and makes the new style the chosen one. The current
        // style stays as it was until SetCurrent is called, so chosen and current differ in
        // between.
        ASSERT_TRUE(s.New());
        EXPECT_EQ(s.Chosen()->Name(), u"Style1");
        EXPECT_TRUE(s.RenameEnabled());
        EXPECT_NE(s.CurrentName(), u"Style1");
        s.SetCurrent();
        EXPECT_EQ(s.CurrentName(), u"Style1");
    });
    EXPECT_TRUE(dlgDimStyles(*window));
    EXPECT_EQ(drw.Blocks().Count(), blocksBefore);
    // Looked up in the drawing after the dialog has closed: both the new style and its being
    // current have to outlast the manager.
    ZvDbTableRecord* made = drw.DimStyles().FindByName(u"Style1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(drw.DimStyles().CurrentRecord(), made);

    // Rename: a taken name (any case, deleted styles too) asks again.
    ZvDbDimStyle* gone = drw.DimStyles().AddDimStyle(u"Gone");
    ASSERT_NE(gone, nullptr);
    // The top bit marks the record as deleted. It stays in the table, so its name still counts as
    // taken although the manager no longer lists it.
    gone->flags |= 0x80000000u;
    // Drops the question of the first dialog too; otherwise the count of 5 below would start from
    // 1.
    answers.Clear();
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgInputValueData*>(data)->text = u"STANDARD"; });
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgInputValueData*>(data)->text = u"gone"; });
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgInputValueData*>(data)->text = u"Metric"; });
    // A new manager starts on the drawing's current style, which is "Style1" by now, so the rename
    // acts on that record.
    DlgDimStyles s(*window);
    EXPECT_TRUE(s.Rename(0));
    EXPECT_EQ(made->Name(), u"Metric");
    // Three name dialogs and two messages between them make five questions. Index 1 is the message
    // after the first taken name.
    ASSERT_EQ(answers.Questions().size(), 5u);
    EXPECT_EQ(answers.Questions()[1].text, yqLangText(u"DG_DS_DUPNAME"));
    // The deleted style is not listed.
    for (const int32_t serial : s.Listed())
        EXPECT_NE(serial, gone->Serial());
}

TEST_F(DimStyles, ThePreviewLeavesTheUsersDrawingAsItWasAndShowsTheStyleAsItIsNow)
{
    ASSERT_NE(style, nullptr);
    // Sums over the drawing's whole chain of blocks, so that an entity put into a block other than
    // the one shown would be noticed too.
    const auto entities = [this] {
        int32_t n = 0;
        for (const ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock())
            n += b->Entities().Count();
        return n;
    };
    const int32_t entitiesBefore = entities();
    // The strictest of the measures: an object made and removed again could leave the counts
    // equal, but it would have moved this counter on.
    const uint64_t idsBefore = drw.IdCounter();
    const int32_t textStyles = drw.TextStyles().Count();
    drw.modified = false;
    const size_t undoRecords = drw.UndoManager().Records().Count();
    // Both endings are tried because OK must not carry anything of the preview into the drawing
    // either.
    for (const intptr_t ending : {kIdCancel, kIdOk}) {
        answers.ExpectDialog(ending, [&](void* data) {
            auto& s = *static_cast<DlgDimStyles*>(data);
            for (int32_t kind = 0; kind < static_cast<int32_t>(kDlgDimPreviewKinds.size()); ++kind) {
                s.SetPreviewKind(kind);
                ASSERT_NE(s.PreviewBlock(), nullptr);
                // The preview block belongs to another drawing. That is why its entities can come
                // and go without touching the identifiers, text styles or undo records compared
                // below.
                EXPECT_NE(&s.PreviewBlock()->Drawing(), &drw);
                EXPECT_GT(s.PreviewBlock()->CountLiveEntities(), 0) << kind;
            }
            s.SetPreviewKind(0);
            // A change of the style shows in the next preview: the dimensions carry its colour.
            const int32_t colour = style->textColour;
            // Written straight into the field, so it adds no undo record and does not mark the
            // drawing as modified. The old colour is put back before the dialog ends.
            style->textColour = 0x123456;
            s.RebuildPreview();
            // One dimension with the new colour is enough, and starting from false makes a preview
            // without dimensions fail as well.
            bool coloured = false;
            for (const ZvDbEntity* e = s.PreviewBlock()->FirstEntity(); e; e = e->NextEntity())
                if (const auto* dim = dynamic_cast<const ZvDbDim*>(e))
                    coloured = coloured || (dim->Style() && dim->Style()->textColour == 0x123456);
            EXPECT_TRUE(coloured);
            style->textColour = colour;
        });
        dlgDimStyles(*window);
        EXPECT_EQ(entities(), entitiesBefore);
        EXPECT_EQ(drw.IdCounter(), idsBefore) << "no identifier of the drawing taken";
        EXPECT_EQ(drw.TextStyles().Count(), textStyles);
        EXPECT_FALSE(drw.modified);
        EXPECT_EQ(drw.UndoManager().Records().Count(), undoRecords);
    }
}

TEST_F(DimStyles, ThePreviewsDimensionsShowTheirTextsInTheStylesFont)
{
    // The fonts the engine loads at start; the user's drawing was made before them.
    const FontManagerScope fonts;
    DlgDimStyles s(*window);
    // The last kind is left out, since each kind visited below has to contain at least one
    // dimension.
    const int32_t leaders = static_cast<int32_t>(kDlgDimPreviewKinds.size()) - 1;
    for (int32_t kind = 0; kind < leaders; ++kind) {
        SCOPED_TRACE(kind);
        s.SetPreviewKind(kind);
        ASSERT_NE(s.PreviewBlock(), nullptr);
        // The extents give the size of a pixel: a preview 600 units wide shown on 300 pixels has a
        // step of 2. The texts are judged at that scale, where too coarse a step could reduce them
        // to boxes.
        const CGeRect r = s.PreviewBlock()->GetExtents();
        // About the preview's width on screen in pixels.
        const double step = (r.right - r.left) / 300.0;
        int32_t dims = 0;
        for (const ZvDbEntity* e = s.PreviewBlock()->FirstEntity(); e; e = e->NextEntity()) {
            const auto* dim = dynamic_cast<const ZvDbDim*>(e);
            if (!dim)
                continue;
            ++dims;
            ZvDimText text;
            dim->BuildText(dim->FormatMeasure(u""), {0.0, 0.0}, 0.0, nullptr, step, 0, text);
            EXPECT_FALSE(text.asBox) << "glyphs, not their box, at the preview's size";
            EXPECT_GT(text.glyphs.Count(), 0U);
            // The frame's width includes the gap on both sides. With a gap of 0.625 and a height
            // of 2.5 it has to exceed 3.75, so the text itself must be wider than one text height.
            EXPECT_GT(text.frameWidth, 2.0 * text.gap + dim->Style()->textHeight) << "the text has ink";
        }
        EXPECT_GT(dims, 0);
    }
}

TEST_F(DimStyles, APageAnsweredByAHostIsCheckedAsItsOkChecksAndTheCommandReachesTheManager)
{
    ASSERT_NE(style, nullptr);
    const double overall = style->overallScale;
    // The script answers OK with a bad scale in the page, so the check has to be made after the
    // dialog returns, not only by its OK button.
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgDimUnitsPage*>(data)->overallScale = u"0"; });
    DlgDimStyles s(*window);
    EXPECT_FALSE(s.Units());
    EXPECT_EQ(style->overallScale, overall);
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgDimGeometryPage*>(data)->arrowSize = u"4"; });
    EXPECT_TRUE(s.Geometry());
    EXPECT_EQ(style->arrowSize, 4.0);
    // The size 5 is valid, so only the Cancel answer can be what keeps the style at 4.
    answers.ExpectDialog(kIdCancel, [](void* data) { static_cast<DlgDimGeometryPage*>(data)->arrowSize = u"5"; });
    EXPECT_FALSE(s.Geometry());
    EXPECT_EQ(style->arrowSize, 4.0);

    // Has to come before Open, which reaches the manager through the dialogs installed here.
    dlgInstallWindowHooks();
    answers.ExpectDialog(kIdCancel);
    WndOneShotDialogRecord record{&drw, drw.Blocks().FirstBlock(), nullptr, 0, nullptr};
    EXPECT_EQ(wndDialogs().Open(kWndDimStylesDialog, *window, record, 0), 0);
    // A result of 0 says only that the dialog was cancelled. The name of the last question proves
    // that the command opened the manager.
    EXPECT_EQ(answers.Questions().back().text, kDlgDimStylesName);
}

} // namespace

