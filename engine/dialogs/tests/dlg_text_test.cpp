// The text dialogs' rules without a window: each prototype's form and the form applied on OK
// (ranges kept, blank strings refused where the dialog refuses them, over-long strings cut at a
// character boundary), the style list's order; the text entry's buffer and the Input Coordinates
// forms; and each dialog through the answer seam and the registry.
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A form as the fuzz target of the typed fields reads it: the settings byte, then the fields in
// order as UTF-16 units, each ended by unit 0.
void DlgTextSeed(const DlgTextForm& form, char settings, int index)
{
    std::string bytes(1, settings);
    // The reader takes the fields by position, so this order has to match its own. An empty field
    // still writes its two ending zero bytes, which keeps the later fields in place. The length is
    // given because a string built from a plain literal would stop at the first zero.
    for (const std::u16string* field : {&form.text, &form.x, &form.y, &form.z, &form.height, &form.widthScale,
                                        &form.rotation, &form.oblique, &form.radius})
        bytes += yqSeedBytes(*field) + std::string(2, '\0');
    // The index tells the seeds apart: the size test uses 0 to 2 and the length test 10 to 12, so
    // neither takes the other's number.
    yqWriteFuzzSeed("dlgform", bytes, index);
}

// Gives each test a fresh drawing and settings without opening a window; the tests that need one
// call MakeWindow themselves.
class DlgTextFixture : public WindowFixture {
protected:
    DlgTextFixture()
    {
        // Order matters: the classes are registered before entities are made by type code, and the
        // first block is asked for once InitNew has set up the drawing.
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
    }
    // The cast checks that the code really makes a T. A mismatch gives null and is only recorded
    // as a failure, without ending the test, so callers assert on the pointer before using it.
    template <class T> T* New(uint16_t code)
    {
        auto* made = dynamic_cast<T*>(model->NewEntity(code, true));
        EXPECT_NE(made, nullptr);
        return made;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDrwSettings settings;
};

TEST_F(DlgTextFixture, TheTextFormShowsTheStylesSizesAndOkKeepsEachValueInItsRange)
{
    ZvDbText* text = New<ZvDbText>(kEntTypeText);
    ASSERT_NE(text, nullptr);
    // A stored height of 0 is not shown as 0: the form below shows 2.5 in its place.
    text->SetHeight(0.0);
    text->SetText(u"Old");
    const DlgTextForm shown = dlgTextFormOf(*text, settings);
    EXPECT_EQ(shown.text, u"Old");
    EXPECT_EQ(shown.height, u"2.5");
    EXPECT_EQ(shown.widthScale, u"1.0");
    EXPECT_EQ(shown.rotation, u"0.00");
    const struct {
        const char* what;
        std::u16string height;
        std::u16string width;
        std::u16string rotation;
        std::u16string oblique;
        // What the entity must hold afterwards, with angles in radians although they are typed in
        // degrees: 90 becomes pi/2 and 30 becomes pi/6.
        double heightKept;
        double widthKept;
        double angleKept;
        double obliqueKept;
    } cases[] = {
        {"taken", u"3.5", u"0.5", u"90", u"30", 3.5, 0.5, kGePi / 2.0, kGePi / 6.0},
        {"out of range: kept", u"-60", u"25", u"north", u"80", 3.5, 0.5, kGePi / 2.0, kGePi / 6.0},
        {"sizes that are no numbers keep their values", u"abc", u"", u"0", u"x", 3.5, 0.5, 0.0, kGePi / 6.0},
    };
    // The rows build on each other, since all of them write to one entity. The first sets 3.5,
    // 0.5, 90 and 30 degrees; the second types only values out of range or unreadable, so those
    // four stay; the third changes nothing but the rotation, to 0. Reordering the rows would break
    // the expected values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DlgTextForm form = shown;
        // The tab is dropped and not turned into a space, hence Newtext below.
        form.text = u"New\ttext";
        form.x = u"12.5";
        form.y = u"-3";
        form.height = c.height;
        form.widthScale = c.width;
        form.rotation = c.rotation;
        form.oblique = c.oblique;
        form.upsideDown = true;
        // Subtracting the array's start from the address of c gives the row's index, which works
        // only because c is a reference into the array and not a copy.
        DlgTextSeed(form, '\x10', static_cast<int>(&c - cases));
        ASSERT_TRUE(dlgTextApply(form, *text, settings));
        EXPECT_EQ(text->Text(), u"Newtext");
        EXPECT_EQ(text->Position(), (CGePoint{12.5, -3}));
        EXPECT_NEAR(text->Height(), c.heightKept, 1e-12);
        EXPECT_NEAR(text->WidthScale(), c.widthKept, 1e-12);
        EXPECT_NEAR(text->Angle(), c.angleKept, 1e-12);
        EXPECT_NEAR(text->Oblique(), c.obliqueKept, 1e-12);
        EXPECT_TRUE(text->IsUpsideDown());
    }
    // A drawing counting clockwise from 90 degrees: 0 is straight up.
    ZvDrwSettings turned;
    turned.baseAngle = kGePi / 2.0;
    turned.clockwise = 1;
    DlgTextForm up = shown;
    up.rotation = u"0";
    ASSERT_TRUE(dlgTextApply(up, *text, turned));
    EXPECT_NEAR(text->Angle(), kGePi / 2.0, 1e-12);
}

TEST_F(DlgTextFixture, ASizeFieldThatIsNoNumberIsNamedAndTheAlignmentListMapsEveryCodeBothWays)
{
    const struct {
        const char* what;
        DlgTextSizes sizes;
        std::u16string height;
        std::u16string width;
        std::u16string oblique;
        // The label key of the field at fault, or nothing when every size the kind of text uses
        // can be read.
        std::optional<std::u16string_view> named;
    } cases[] = {
        {"all numbers", DlgTextSizes::Text, u"2", u"1", u"0", std::nullopt},
        {"an empty height", DlgTextSizes::Text, u"", u"1", u"0", u"DG_TXT_HEIGHT"},
        {"a width of letters", DlgTextSizes::Text, u"2", u"wide", u"0", u"DG_TXT_WSCALE"},
        {"an oblique of letters", DlgTextSizes::Text, u"2", u"1", u"-", u"DG_TXT_OBLIQUE"},
        {"window texts have no oblique", DlgTextSizes::Win, u"2", u"1", u"", std::nullopt},
        {"arc texts name their own labels", DlgTextSizes::Arc, u"2", u"x", u"", u"DG_ATXT_WSCALE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the three size fields are filled; the rest stay at their defaults. An empty oblique
        // is accepted for window and arc texts, which do not check it, so the arc row is named for
        // its width.
        DlgTextForm form;
        form.height = c.height;
        form.widthScale = c.width;
        form.oblique = c.oblique;
        EXPECT_EQ(dlgTextBadSize(form, c.sizes), c.named);
    }
    // The codes jump from 8 to 11, so from there on the position in the list is no longer the
    // code: code 11 sits at index 9 and code 12 at index 10.
    const int32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};
    for (size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_EQ(kDlgTextAlignments[i].code, codes[i]);
        EXPECT_EQ(dlgAlignIndex(kDlgTextAlignments, codes[i]), static_cast<int32_t>(i));
    }
    // Code 9 lies in the gap, and a code that is not in the list falls back to the first entry.
    EXPECT_EQ(dlgAlignIndex(kDlgTextAlignments, 9), 0);
    // Window texts use only the front part of the list. Code 11 is in the full list but not in
    // that part, so it falls back to index 0 as well.
    EXPECT_EQ(dlgAlignIndex(std::span(kDlgTextAlignments).first(kDlgTextWinAlignCount), 11), 0);
    EXPECT_EQ(dlgAlignIndex(kDlgArcTextAlignments, 2), 2);
}

TEST_F(DlgTextFixture, BlankStringsAreRefusedByTheirOwnRulesAndLongOnesCutAtACharacterBoundary)
{
    ZvDbText* text = New<ZvDbText>(kEntTypeText);
    ZvDbTextWin* win = New<ZvDbTextWin>(kEntTypeTextWin);
    ZvDbArcText* arc = New<ZvDbArcText>(kEntTypeArcText);
    ASSERT_TRUE(text && win && arc);
    const struct {
        const char* what;
        std::u16string typed;
        // Whether each kind of text accepts the string. Control characters are dropped before the
        // check, so a string of nothing else counts as empty. Spaces alone are refused by the
        // plain text only, and the arc text accepts even an empty string.
        bool text;
        bool win;
        bool arc;
    } blanks[] = {
        {"empty", u"", false, false, true},
        {"spaces", u"   ", false, true, true},
        {"control characters only", u"\t\r\n", false, false, true},
        {"a word", u" a ", true, true, true},
    };
    for (const auto& c : blanks) {
        SCOPED_TRACE(c.what);
        DlgTextForm form;
        form.text = c.typed;
        // The sizes are plain numbers in each row, so the string alone decides the result.
        form.height = u"1";
        form.widthScale = u"1";
        form.radius = u"1";
        EXPECT_EQ(dlgTextApply(form, *text, settings), c.text);
        EXPECT_EQ(dlgTextApply(form, *win, settings), c.win);
        EXPECT_EQ(dlgTextApply(form, *arc, settings), c.arc);
    }
    // A surrogate pair across each entity's bound is left out whole.
    const std::u16string pair = u"\U0001F600";
    const struct {
        const char* what;
        size_t bound;
        // Applies the form and hands back the entity's own stored string. The lambdas spell out
        // their reference return type; without it they would return a copy, and the reference
        // passed on would point to a string already gone.
        std::function<const std::u16string&(const DlgTextForm&)> apply;
    } bounds[] = {
        {"text", kTextStringMax,
         [&](const DlgTextForm& f) -> const std::u16string& {
             dlgTextApply(f, *text, settings);
             return text->Text();
         }},
        {"window text", kEntTextStoredMax,
         [&](const DlgTextForm& f) -> const std::u16string& {
             dlgTextApply(f, *win, settings);
             return win->Text();
         }},
        {"arc text", kATextStringMax,
         [&](const DlgTextForm& f) -> const std::u16string& {
             dlgTextApply(f, *arc, settings);
             return arc->Text();
         }},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.what);
        DlgTextForm form;
        // The newline is dropped before the length is counted. With a bound of 10 this leaves 9
        // letters, and the pair would take units 10 and 11. It does not fit whole, so the result
        // ends after the 9 letters and no half of the pair is stored.
        form.text = u"\n" + std::u16string(b.bound - 1, u'x') + pair + u"yz";
        DlgTextSeed(form, '\xC1', 10 + static_cast<int>(&b - bounds));
        EXPECT_EQ(b.apply(form), std::u16string(b.bound - 1, u'x'));
        // One letter fewer, and the pair just fits: with a bound of 10, 8 letters and the 2 units
        // of the pair make 10. Only the letters after it are cut.
        form.text = std::u16string(b.bound - 2, u'x') + pair + u"yz";
        EXPECT_EQ(b.apply(form), std::u16string(b.bound - 2, u'x') + pair);
    }
}

TEST_F(DlgTextFixture, WindowAndArcTextFormsApplyTheirOwnFields)
{
    ZvDbTextWin* win = New<ZvDbTextWin>(kEntTypeTextWin);
    ZvDbArcText* arc = New<ZvDbArcText>(kEntTypeArcText);
    ASSERT_TRUE(win && arc);
    DlgTextForm form = dlgTextFormOf(*win, settings);
    form.text = u"Win";
    // A negative angle is taken and stored as its positive equal: -90 degrees becomes 270, which
    // is 1.5 pi.
    form.rotation = u"-90";
    form.x = u"4";
    form.height = u"7";
    ASSERT_TRUE(dlgTextApply(form, *win, settings));
    EXPECT_NEAR(win->Angle(), 1.5 * kGePi, 1e-12);
    EXPECT_EQ(win->Position().x, 4.0);
    EXPECT_EQ(win->Height(), 7.0);

    // A linear precision of 2 still shows a radius of 3 as 3.0, because zeros at the end are
    // dropped down to one decimal.
    settings.linearPrecision = 2;
    arc->SetRadius(3.0);
    form = dlgTextFormOf(*arc, settings);
    EXPECT_EQ(form.radius, u"3.0");
    form.text = u"Arc";
    // Neither a radius of 0 nor a negative height is accepted, yet the form as a whole still
    // applies: the radius stays at 3 while the text, angle and centre change.
    form.radius = u"0";
    form.height = u"-1";
    form.rotation = u"45";
    form.clockwise = false;
    form.x = u"1";
    form.y = u"2";
    ASSERT_TRUE(dlgTextApply(form, *arc, settings));
    EXPECT_EQ(arc->Radius(), 3.0);
    // The test does not set the arc text's height beforehand, so it checks only that the typed -1
    // did not get in.
    EXPECT_GE(arc->Height(), 0.0);
    EXPECT_NEAR(arc->Angle(), kGePi / 4.0, 1e-12);
    EXPECT_FALSE(arc->IsClockwise());
    EXPECT_EQ(arc->Center(), (CGePoint{1, 2}));
}

TEST_F(DlgTextFixture, TheStyleListPutsTheLargerPriorityFirstThenTheNamesWithoutCase)
{
    ZvDbTextStyleTable& styles = drw.TextStyles();
    for (const std::u16string_view name : {u"beta", u"Alpha", u"gamma"}) {
        ZvDbTextStyle* style = styles.AddTextStyle(name);
        ASSERT_NE(style, nullptr);
        // The name that sorts last gets the priority, so its first place in the list can come only
        // from the priority. The other two are added in reverse order of name, which rules out the
        // order of adding.
        if (name == u"gamma")
            style->priority = 5;
    }
    std::vector<std::u16string> names;
    for (const ZvDbTextStyle* s : dlgListedTextStyles(drw))
        names.push_back(s->Name());
    // More than the three added here: a new drawing brings at least one text style of its own.
    // Only the first three places are checked.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], u"gamma");
    EXPECT_EQ(names[1], u"Alpha");
    EXPECT_EQ(names[2], u"beta");
}

TEST_F(DlgTextFixture, TheInputCoordinatesFormsShowOnePointInEachModeAndReadItBack)
{
    // The base point comes first, then the point itself. Modes 0 and 2 measure from the origin,
    // giving a distance of sqrt(13*13 + 14*14) = 19.10497; modes 1 and 3 measure from the base,
    // giving 3, 4 and a distance of 5.
    const CmdInputCoordsRecord record{{10, 10}, {13, 14}};
    const struct {
        int32_t mode;
        const char16_t* x;
        const char16_t* y;
        const char16_t* distance;
    } cases[] = {
        {0, u"13.0", u"14.0", u"19.10497"},
        {1, u"3.0", u"4.0", u"5.0"},
        {2, u"13.0", u"14.0", u"19.10497"},
        {3, u"3.0", u"4.0", u"5.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const DlgCoordsForm form = dlgCoordsFormOf(record, c.mode, settings);
        EXPECT_EQ(form.x, c.x);
        EXPECT_EQ(form.y, c.y);
        EXPECT_EQ(form.distance, c.distance);
        // Reading back is exact only as far as the shown text is. An angle rounded to two decimals
        // is off by up to 0.005 degrees, about 0.0000873 radians, which at a distance of 19.1
        // moves the point by up to 0.0017. That is why the tolerance is 0.002.
        CGePoint back;
        ASSERT_TRUE(dlgCoordsRead(form, record.base, settings, back));
        // The angle shows with the drawing's angle precision, two decimals here.
        EXPECT_NEAR(back.x, 13.0, 2e-3);
        EXPECT_NEAR(back.y, 14.0, 2e-3);
    }
    // Typed in polar relative form: 2 units at 90 degrees from the base point; a field that is no
    // number reads as 0.
    DlgCoordsForm typed{3, u"", u"", u"90", u"2"};
    CGePoint point;
    ASSERT_TRUE(dlgCoordsRead(typed, record.base, settings, point));
    EXPECT_NEAR(point.x, 10.0, 1e-12);
    EXPECT_NEAR(point.y, 12.0, 1e-12);
    typed = {1, u"abc", u"1", u"", u""};
    ASSERT_TRUE(dlgCoordsRead(typed, record.base, settings, point));
    EXPECT_EQ(point, (CGePoint{10, 11}));
    // Each number is finite, but base and offset add up to more than a double can hold. The read
    // fails and leaves the point as the previous read set it.
    typed = {1, u"1.7e308", u"0", u"", u""};
    EXPECT_FALSE(dlgCoordsRead(typed, {1.7e308, 0}, settings, point));
    EXPECT_EQ(point, (CGePoint{10, 11}));
}

TEST_F(DlgTextFixture, EachDialogIsRegisteredByNameAndAnsweredThroughTheSeam)
{
    // Has to come before the first Open, which finds the dialogs by name in the registry.
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    ZvDbText* text = New<ZvDbText>(kEntTypeText);
    ASSERT_NE(text, nullptr);

    answers.ExpectDialog(1, [](void* data) {
        auto* r = static_cast<CmdTextDialogRecord*>(data);
        // The record holds a pointer, so this writes straight to the drawing's entity, while the
        // flags set next are read back from the caller's record.
        r->text->SetText(u"Seam");
        r->onScreen = {false, true, false};
    });
    CmdTextDialogRecord textRecord{text, {true, true, true}};
    EXPECT_EQ(wndDialogs().Open(kCmdTextDialog, *window, textRecord, 0), kIdOk);
    EXPECT_EQ(text->Text(), u"Seam");
    EXPECT_EQ(textRecord.onScreen, (std::array<bool, 3>{false, true, false}));
    answers.ExpectDialog(0);
    EXPECT_EQ(wndDialogs().Open(kCmdTextDialog, *window, textRecord, 0), 0);

    // The text entry hands back no more than its buffer, never half a pair.
    const std::u16string pair = u"\U0001F600";
    answers.ExpectDialog(1, [&](void* data) { static_cast<CmdTextEntryRecord*>(data)->text = u"abc" + pair + u"d"; });
    // A size of 5 leaves room for 4 units, since one is kept for the end of the string. The
    // answer's abc and the pair need 5, so the pair is left out whole, and the d after it goes
    // too.
    CmdTextEntryRecord entry{u"Title", u"before", 5, true};
    EXPECT_EQ(wndDialogs().Open(kCmdTextEntryDialog, *window, entry, 0), kIdOk);
    EXPECT_EQ(entry.text, u"abc");
    answers.ExpectDialog(0, [](void* data) { static_cast<CmdTextEntryRecord*>(data)->text = u"lost"; });
    EXPECT_EQ(wndDialogs().Open(kCmdTextEntryDialog, *window, entry, 0), 0);
    EXPECT_EQ(entry.text, u"abc");

    answers.ExpectDialog(1, [](void* data) { static_cast<CmdInputCoordsRecord*>(data)->point = {7, 8}; });
    CmdInputCoordsRecord coords{{1, 1}, {2, 2}};
    EXPECT_EQ(wndDialogs().Open(kCmdInputCoordsDialog, *window, coords, 0), kIdOk);
    EXPECT_EQ(coords.point, (CGePoint{7, 8}));
    // Questions are kept in the order asked, cancelled ones included: 0 and 1 are the text dialog,
    // 2 and 3 the text entry, 4 the coordinates. A dialog opened in between would shift these
    // indexes.
    ASSERT_GE(answers.Questions().size(), 5u);
    EXPECT_EQ(answers.Questions()[0].text, kCmdTextDialog);
    EXPECT_EQ(answers.Questions()[2].text, kCmdTextEntryDialog);
    EXPECT_EQ(answers.Questions()[4].text, kCmdInputCoordsDialog);
    // These two are checked for being registered but are not opened here.
    for (const std::u16string_view name : {kCmdTextWinDialog, kCmdArcTextDialog})
        EXPECT_TRUE(wndDialogs().Has(name));
}

} // namespace

// Calls the two dialog functions directly, without the registry, so no hooks are installed.
TEST_F(DlgTextFixture, TheEntryAndCoordinatesDialogsApplyOnlyAConfirmedUsableAnswer)
{
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        intptr_t answer;
        CGePoint typed;
        intptr_t result;
        CGePoint kept;
    } cases[] = {
        {"confirmed", 1, {7, 8}, kIdOk, {7, 8}},
        {"cancelled", 0, {7, 8}, 0, {2, 2}},
        {"another code", 3, {7, 8}, 0, {2, 2}},
        {"no finite point", 1, {inf, 8}, 0, {2, 2}},
        {"not a number", 1, {std::nan(""), 8}, 0, {2, 2}},
    };
    for (const auto& c : cases) {
        // Drops the answers and questions of the previous row, so each row starts with an empty
        // queue.
        answers.Clear();
        answers.ExpectDialog(c.answer, [&c](void* data) { static_cast<CmdInputCoordsRecord*>(data)->point = c.typed; });
        CmdInputCoordsRecord coords{{1, 1}, {2, 2}};
        // Only the code 1 confirms; 3 counts as Cancel. One coordinate that is not finite refuses
        // the whole point, so the usable 8 beside it is not taken either.
        EXPECT_EQ(dlgInputCoords(*window, coords), c.result) << c.what;
        EXPECT_EQ(coords.point, c.kept) << c.what;
        EXPECT_EQ(coords.base, (CGePoint{1, 1})) << c.what;
    }

    // The entry is shown the caller's text cut to its buffer; a buffer of no units asks nothing.
    answers.Clear();
    std::u16string shown;
    answers.ExpectDialog(1, [&shown](void* data) {
        auto* r = static_cast<CmdTextEntryRecord*>(data);
        // The caller's size of 4 leaves 3 units, so abcdefgh is shown as abc. The cut of the
        // answer goes by the same size and not by the 100 written into the record, which gives
        // 012.
        shown = r->text;
        r->size = 100; // an answer cannot widen the caller's buffer
        r->text = u"0123456789";
    });
    CmdTextEntryRecord entry{u"Title", u"abcdefgh", 4, true};
    EXPECT_EQ(dlgTextEntry(*window, entry), kIdOk);
    EXPECT_EQ(shown, u"abc");
    EXPECT_EQ(entry.text, u"012");
    EXPECT_EQ(entry.size, 4u);
    CmdTextEntryRecord none{u"Title", u"kept", 0, true};
    EXPECT_EQ(dlgTextEntry(*window, none), 0);
    EXPECT_EQ(none.text, u"kept");
    // Still the one question of the first entry: a size of 0 returns before anything is asked.
    EXPECT_EQ(answers.Questions().size(), 1u);
}
