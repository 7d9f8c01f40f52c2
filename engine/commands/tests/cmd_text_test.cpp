// TEXT, WTEXT, ATEXT and MTEXT run through the window's command loop over the scripted pump, their
// dialogs answered by stand-ins in the dialog registry: placement per alignment and on-screen
// choice, the aligned and fit steps, typed values, blank strings asked again, the remembered
// string and boxes, Esc and Cancel leaving nothing behind; MTEXT's rectangle from any two corners,
// its wrap width and a string longer than its buffer.
#include "engine/commands/cmd_text.h"
#include "engine/commands/cmd_text_figures.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_mtext.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_hooks.h"
#include "include/zorvik.h"

#include <functional>
#include <variant>
#include <string>
#include <vector>

namespace {

// What the stand-in of a text dialog does with the prototype, in turn; none left is Cancel.
using CmdTextReply = std::function<void(ZvDbText&, std::array<bool, 3>&)>;

// Answers TEXT's dialog from a queue of replies, one per opening, and records what the dialog was
// shown. A test fills replies, queues clicks and typed text, then calls Run; input is asked for
// only where the reply ticked a box or the alignment needs a second point. The boxes stand for
// position, height and rotation, in that order.
class CmdTextCommands : public CmdDrawFixture {
protected:
    CmdTextCommands()
    {
        wndDialogs().Register<CmdTextDialogRecord>(kCmdTextDialog, [this](CBaseWnd&, CmdTextDialogRecord& r) {
            // Counts the opening and notes the string and boxes before a reply can change them. A
            // cancelled opening is therefore counted and noted as well.
            ++asked;
            shownText = r.text->Text();
            shownBoxes = r.onScreen;
            if (replies.empty())
                return 0;
            // Copied out before the erase, which destroys the element front() refers to.
            const CmdTextReply reply = replies.front();
            replies.erase(replies.begin());
            reply(*r.text, r.onScreen);
            return 1;
        });
    }
    static CmdTextReply Typed(std::u16string text, CGePoint at, int32_t align, std::array<bool, 3> boxes,
                              double height = 2.0)
    {
        // Captures by value, since the reply runs later, inside the dialog, when the arguments of
        // Typed are gone.
        return [=](ZvDbText& t, std::array<bool, 3>& onScreen) {
            t.SetText(text);
            t.SetPos(at);
            t.SetAlign(align);
            t.SetHeight(height);
            onScreen = boxes;
        };
    }
    // Gives null when the model does not hold exactly one entity or when that one is no ZvDbText,
    // so callers must test the result. A hidden leftover in Entities() would count too and fail
    // the test.
    ZvDbText* Only() const
    {
        const std::vector<ZvDbEntity*> all = Entities();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? dynamic_cast<ZvDbText*>(all[0]) : nullptr;
    }

    std::vector<CmdTextReply> replies;
    int32_t asked = 0;
    std::u16string shownText;
    std::array<bool, 3> shownBoxes{};
};

TEST_F(CmdTextCommands, EachAlignmentAndOnScreenChoicePlacesTheTextByItsPicksAndTypedValues)
{
    // Marks a case without a second point to check. It works because the real second points here
    // have x values above 0.
    constexpr double kNoValue = -1.0;
    using Input = std::variant<CGePoint, std::u16string>;
    // Worked from the dialog's position (5, 6) and height 2. The height click at (5, 9) is 3 away,
    // so the height is 3; the rotation click at (10, 40) lies straight above (10, 20), so the
    // angle is pi / 2. Among typed values 0 and -1 are refused as heights and "east" as an angle,
    // and the step waits for the next input. For fit text the order is position, height, second
    // point: (10, 10), then (10, 13) for a height of 3, then (40, 10).
    const struct {
        const char* what;
        int32_t align;
        std::array<bool, 3> boxes;
        std::vector<Input> inputs;
        CGePoint position;
        double height;
        double angle;
        CGePoint fitPoint;
    } cases[] = {
        {"nothing on screen: added at once", 4, {false, false, false}, {}, {5, 6}, 2.0, 0.0, {kNoValue, 0}},
        {"position picked", 0, {true, false, false}, {CGePoint{10, 20}}, {10, 20}, 2.0, 0.0, {kNoValue, 0}},
        {"right top, position and rotation picked", 8, {true, false, true}, {CGePoint{10, 20}, CGePoint{10, 40}},
         {10, 20}, 2.0, kGePi / 2.0, {kNoValue, 0}},
        {"height picked from the dialog's position", 1, {false, true, false}, {CGePoint{5, 9}}, {5, 6}, 3.0,
         0.0, {kNoValue, 0}},
        {"height and rotation typed, refused values ignored", 3, {false, true, true},
         {u"0", u"4.5", u"east", u"90"}, {5, 6}, 4.5, kGePi / 2.0, {kNoValue, 0}},
        {"position typed", 5, {true, false, false}, {u"6,8"}, {6, 8}, 2.0, 0.0, {kNoValue, 0}},
        {"fit with no box: the second point only", 12, {false, false, false}, {CGePoint{25, 6}}, {5, 6}, 2.0,
         0.0, {25, 6}},
        {"aligned by two picks", 11, {true, false, false}, {CGePoint{10, 10}, CGePoint{30, 10}}, {10, 10}, 2.0,
         0.0, {30, 10}},
        {"fit by two picks and a picked height", 12, {true, true, false},
         {CGePoint{10, 10}, CGePoint{10, 13}, CGePoint{40, 10}}, {10, 10}, 3.0, 0.0, {40, 10}},
        {"fit with the height typed in its step and the second point typed", 12, {true, true, false},
         {CGePoint{10, 10}, u"-1", u"5", u"40,10"}, {10, 10}, 5.0, 0.0, {40, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (ZvDbEntity* e = model->FirstEntity(); e; e = model->FirstEntity())
            model->RemoveEntity(*e);
        FreshScript();
        replies = {Typed(u"Label", {5, 6}, c.align, c.boxes)};
        for (const Input& input : c.inputs) {
            if (const auto* click = std::get_if<CGePoint>(&input))
                ClickThen(*click);
            else
                TypeThen(std::get<std::u16string>(input));
        }
        Run(CAD_CMD_TEXT, 0);
        const ZvDbText* text = Only();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->IsHidden());
        EXPECT_EQ(text->Text(), u"Label");
        EXPECT_EQ(text->Align(), c.align);
        EXPECT_NEAR(text->Position().x, c.position.x, kDrawTol);
        EXPECT_NEAR(text->Position().y, c.position.y, kDrawTol);
        // The height of aligned text is left out of the check, and the angle further down is
        // checked only for alignments below kTextAlignAligned. Aligned and fit texts are checked
        // by their second point instead.
        if (c.align != kTextAlignAligned) {
            EXPECT_NEAR(text->Height(), c.height, kDrawTol);
        }
        if (c.align < kTextAlignAligned) {
            EXPECT_NEAR(text->Angle(), c.angle, kDrawTol);
        }
        if (c.fitPoint.x != kNoValue) {
            EXPECT_NEAR(text->SecondPoint().x, c.fitPoint.x, kDrawTol);
            EXPECT_NEAR(text->SecondPoint().y, c.fitPoint.y, kDrawTol);
        }
        EXPECT_FALSE(model->quiet);
    }
}

// The first reply is three blanks, so the dialog opens again and takes the second reply: two
// openings in one run. In the second run the reply leaves the string alone, so "First" in the new
// text can only come from what the command remembered.
TEST_F(CmdTextCommands, ABlankStringIsAskedAgainAndTheNextRunShowsTheLastStringAndBoxes)
{
    Listen(kEventAddEntity);
    replies = {Typed(u"   ", {1, 1}, 0, {false, false, false}), Typed(u"First", {1, 1}, 0, {true, false, true})};
    ClickThen({10, 10});
    ClickThen({20, 10});
    Run(CAD_CMD_TEXT, 0);
    EXPECT_EQ(asked, 2);
    // The second run opens on what the first one confirmed: its string and its boxes.
    replies = {[](ZvDbText&, std::array<bool, 3>& boxes) { boxes = {false, false, false}; }};
    FreshScript();
    Run(CAD_CMD_TEXT, 0);
    EXPECT_EQ(shownText, u"First");
    EXPECT_EQ(shownBoxes, (std::array<bool, 3>{true, false, true}));
    const std::vector<ZvDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(static_cast<ZvDbText*>(all[1])->Text(), u"First");
    EXPECT_EQ(Seen().size(), 2u);
    EXPECT_EQ(all[1]->id, startCounter + 2);
}

TEST_F(CmdTextCommands, CancelAndEscLeaveNothingAndTheRightButtonAsksAgainMidRun)
{
    // Cancel at once.
    Run(CAD_CMD_TEXT, 0);
    ExpectNothingBehind();
    // Esc while the position is to be picked.
    replies = {Typed(u"Gone", {1, 1}, 0, {true, false, false})};
    FreshScript();
    Run(CAD_CMD_TEXT, 0);
    ExpectNothingBehind();
    // The right button opens the dialog again: there the boxes are cleared, so the run ends with
    // the text; a Cancel there would have ended it with nothing.
    replies = {Typed(u"Kept", {1, 1}, 0, {true, true, false}),
               [](ZvDbText& t, std::array<bool, 3>& boxes) {
                   t.SetText(u"Changed");
                   boxes = {false, false, false};
               }};
    FreshScript();
    RightClickThen({50, 50});
    Run(CAD_CMD_TEXT, 0);
    EXPECT_EQ(shownBoxes, (std::array<bool, 3>{true, true, false}));
    const ZvDbText* text = Only();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Changed");
    replies = {Typed(u"Dropped", {1, 1}, 0, {true, false, false})};
    FreshScript();
    RightClickThen({50, 50});
    ClickThen({5, 5});
    Run(CAD_CMD_TEXT, 0);
    EXPECT_EQ(Entities().size(), 1u);
}

class CmdTextWinArc : public CmdDrawFixture {};

// The style is tested before the dialog opens, so with an unsuitable one the message is shown and
// the dialog is not asked. Once a TrueType style is current, the second click, (10, 5), lies
// straight below the first, (10, 20), which gives an angle of 270 degrees, 1.5 pi.
TEST_F(CmdTextWinArc, WindowTextNeedsATrueTypeStyleAndTakesItsPicks)
{
    answers.ExpectMessageBox(kIdOk);
    int32_t asked = 0;
    wndDialogs().Register<CmdTextWinDialogRecord>(kCmdTextWinDialog, [&](CBaseWnd&, CmdTextWinDialogRecord& r) {
        ++asked;
        r.text->StoreText(u"Win");
        r.text->SetHeight(3.0);
        r.onScreen = {true, false, true};
        return 1;
    });
    Run(CAD_CMD_TEXTW, 0);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"Current text style don't have TrueType font");
    EXPECT_EQ(asked, 0);
    ExpectNothingBehind();

    ZvDbTextStyle* style = drw.TextStyles().AddTextStyle(u"Windows", u"Arial", kTStyleKindTrueType);
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->FontKind(), kTStyleKindTrueType);
    ASSERT_TRUE(drw.TextStyles().SetCurrent(style));
    FreshScript();
    ClickThen({10, 20});
    ClickThen({10, 5});
    ASSERT_TRUE(Run(CAD_CMD_TEXTW, 0));
    const std::vector<ZvDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    const auto* text = dynamic_cast<ZvDbTextWin*>(all[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Win");
    EXPECT_NEAR(text->Position().x, 10.0, kDrawTol);
    EXPECT_NEAR(text->Angle(), 1.5 * kGePi, kDrawTol);
}

TEST_F(CmdTextWinArc, ArcTextTakesItsCentreRadiusAngleAndASignedTypedHeight)
{
    // Captured by reference, so the handler, registered once, returns the boxes of the case in
    // hand. They stand for centre, radius, angle and height.
    std::array<bool, 4> boxes{};
    wndDialogs().Register<CmdArcTextDialogRecord>(kCmdArcTextDialog, [&](CBaseWnd&, CmdArcTextDialogRecord& r) {
        r.text->SetText(u"Around");
        r.text->SetCenter({1, 1});
        r.text->SetRadius(5.0);
        r.text->SetHeight(2.0);
        r.onScreen = boxes;
        return 1;
    });
    // In the first case (20, 30) is 10 straight above the centre (20, 20) and gives both radius 10
    // and angle pi / 2; the typed -1.5 becomes a height of 1.5 with the direction no longer
    // clockwise. In the last, radius 5 and 90 degrees from the centre (1, 1) put the base point at
    // (1, 6), so the click at (1, 10) gives a height of 4.
    const struct {
        const char* what;
        std::array<bool, 4> boxes;
        std::vector<CGePoint> clicks;
        std::vector<std::u16string> typed;
        CGePoint centre;
        double radius;
        double angle;
        double height;
        bool clockwise;
    } cases[] = {
        {"centre, then radius and angle from one pick, then a negative typed height",
         {true, true, true, true}, {{20, 20}, {20, 30}}, {u"-1.5"}, {20, 20}, 10.0, kGePi / 2.0, 1.5, false},
        {"the radius typed from the dialog's centre", {false, true, false, false}, {}, {u"0", u"7"}, {1, 1}, 7.0, 0.0,
         2.0, true},
        {"the angle typed, then the height picked from the base point", {false, false, true, true}, {{1, 10}}, {u"90"},
         {1, 1}, 5.0, kGePi / 2.0, 4.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (ZvDbEntity* e = model->FirstEntity(); e; e = model->FirstEntity())
            model->RemoveEntity(*e);
        FreshScript();
        boxes = c.boxes;
        // Input is queued in the order of the steps: with the centre picked, both clicks come
        // before the typed height; otherwise the typed radius or angle comes before a click.
        if (c.boxes[kArcTextPickCentre]) {
            ClickThen(c.clicks[0]);
            ClickThen(c.clicks[1]);
            for (const std::u16string& t : c.typed)
                TypeThen(t);
        } else {
            for (const std::u16string& t : c.typed)
                TypeThen(t);
            for (const CGePoint& p : c.clicks)
                ClickThen(p);
        }
        Run(CAD_CMD_ATEXT, 0);
        const std::vector<ZvDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), 1u);
        const auto* text = dynamic_cast<ZvDbArcText*>(all[0]);
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->Center().x, c.centre.x, kDrawTol);
        EXPECT_NEAR(text->Center().y, c.centre.y, kDrawTol);
        EXPECT_NEAR(text->Radius(), c.radius, kDrawTol);
        EXPECT_NEAR(text->Angle(), c.angle, kDrawTol);
        EXPECT_NEAR(text->EffHeight(), c.height, kDrawTol);
        EXPECT_EQ(text->IsClockwise(), c.clockwise);
    }
}

TEST_F(CmdTextWinArc, AnEmptyArcTextIsTakenByTheDialogAndAddsNothing)
{
    wndDialogs().Register<CmdArcTextDialogRecord>(kCmdArcTextDialog, [](CBaseWnd&, CmdArcTextDialogRecord& r) {
        r.text->SetText(u"");
        r.onScreen = {false, false, false, false};
        return 1;
    });
    Run(CAD_CMD_ATEXT, 0);
    ExpectNothingBehind();
}

class CmdMText : public CmdDrawFixture {
protected:
    CmdMText()
    {
        wndDialogs().Register<CmdTextEntryRecord>(kCmdTextEntryDialog, [this](CBaseWnd&, CmdTextEntryRecord& r) {
            // Copied before the reply, so shown holds what the command offered, also when the
            // entry is cancelled.
            shown = r;
            if (!confirm)
                return 0;
            r.text = typed;
            return 1;
        });
    }
    std::u16string typed = u"Two\r\nlines";
    bool confirm = true;
    CmdTextEntryRecord shown;
};

// The position is the smaller x and the smaller y of the two corners, and the wrap width is their
// distance in x: (40, 20) and (10, 5) give (10, 5) and 40 - 10 = 30.
TEST_F(CmdMText, TheRectangleOfAnyTwoCornersGivesThePositionAndTheWrapWidth)
{
    const struct {
        CGePoint a;
        CGePoint b;
    } corners[] = {{{10, 20}, {40, 5}}, {{40, 5}, {10, 20}}, {{40, 20}, {10, 5}}, {{10, 5}, {40, 20}}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.a.x * 100 + c.a.y);
        const CmdMTextPlace place = cmdMTextPlace(c.a, c.b);
        EXPECT_EQ(place.position, (CGePoint{10, 5}));
        EXPECT_DOUBLE_EQ(place.wrapWidth, 30.0);
    }
    // Through the command: two picks, the entry titled, the text at the rectangle's corner.
    ClickThen({10, 20});
    ClickThen({40, 5});
    Run(CAD_CMD_MTEXT, 0);
    EXPECT_EQ(shown.title, u"Input text string");
    EXPECT_EQ(shown.size, kCmdTextBufferUnits);
    const std::vector<ZvDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    const auto* text = dynamic_cast<ZvDbMText*>(all[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsHidden());
    EXPECT_NEAR(text->Position().x, 10.0, kDrawTol);
    EXPECT_NEAR(text->Position().y, 5.0, kDrawTol);
    EXPECT_NEAR(text->wrapWidth, 30.0, kDrawTol);
    EXPECT_FALSE(model->quiet);
    // The next run opens with the last string.
    confirm = false;
    FreshScript();
    ClickThen({0, 0});
    ClickThen({5, 5});
    Run(CAD_CMD_MTEXT, 0);
    EXPECT_EQ(shown.text, u"Two\r\nlines");
    EXPECT_EQ(Entities().size(), 1u);
}

// The buffer keeps at most kCmdTextBufferUnits - 1 units. In the pair case the first half of the
// pair would be the last unit to fit; as half a pair is no character, the cut goes before it and
// kCmdTextBufferUnits - 2 units remain.
TEST_F(CmdMText, BlankCancelledAndOverLongStringsNeverGoPastTheBuffer)
{
    const std::u16string pair = u"\U0001F600";
    const struct {
        const char* what;
        std::u16string typed;
        bool confirm;
        bool added;
        size_t kept;
    } cases[] = {
        {"blank", u"  \r\n ", true, false, 0},
        {"cancelled", u"Never", false, false, 0},
        {"exactly the buffer", std::u16string(kCmdTextBufferUnits - 1, u'a'), true, true, kCmdTextBufferUnits - 1},
        {"a pair across the end", std::u16string(kCmdTextBufferUnits - 2, u'a') + pair + u"tail", true, true,
         kCmdTextBufferUnits - 2},
        {"far too long", std::u16string(3 * kCmdTextBufferUnits, u'b'), true, true, kCmdTextBufferUnits - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (ZvDbEntity* e = model->FirstEntity(); e; e = model->FirstEntity())
            model->RemoveEntity(*e);
        const uint64_t before = drw.IdCounter();
        FreshScript();
        typed = c.typed;
        confirm = c.confirm;
        ClickThen({0, 0});
        ClickThen({50, 10});
        Run(CAD_CMD_MTEXT, 0);
        auto* command = dynamic_cast<CCmd_MTEXT*>(window->FindCommand(CAD_CMD_MTEXT));
        ASSERT_NE(command, nullptr);
        EXPECT_LT(command->buffer.size(), kCmdTextBufferUnits);
        ASSERT_EQ(Entities().size(), c.added ? 1u : 0u);
        if (!c.added) {
            EXPECT_EQ(drw.IdCounter(), before);
            continue;
        }
        EXPECT_EQ(command->buffer.size(), c.kept);
        EXPECT_EQ(command->buffer, c.typed.substr(0, c.kept));
    }
}

TEST(CmdTextFigures, BlankStringsAndTextsCutForABufferAtACharacterBoundary)
{
    for (const std::u16string_view blank : {u"", u" ", u"  \t\r\n"})
        EXPECT_TRUE(cmdTextIsBlank(blank));
    // The no-break space U+00A0 does not count as blank.
    for (const std::u16string_view text : {u"a", u" .", u"\u00A0"})
        EXPECT_FALSE(cmdTextIsBlank(text));
    const std::u16string pair = u"\U0001F600";
    // One unit of the size stays free, so size 4 has room for 3. U+1F600 takes two UTF-16 units:
    // after "ab" it fits in size 5 but not in size 4, where only "ab" is left.
    const struct {
        std::u16string text;
        size_t units;
        std::u16string kept;
    } cases[] = {
        {u"abc", 4, u"abc"},
        {u"abcd", 4, u"abc"},
        {u"ab" + pair, 5, u"ab" + pair},
        {u"ab" + pair, 4, u"ab"},
        {u"abc" + pair, 4, u"abc"},
        {u"a" + pair + u"b", 3, u"a"},
        {pair, 2, u""},
        {u"abc", 0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cmdTextForBuffer(c.text, c.units), c.kept);
}

} // namespace
