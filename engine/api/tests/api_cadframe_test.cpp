// The frame window's arithmetic: the parts' layout for every set of parts and many client sizes,
// the drawing window's style, the table of live frames, the button catalogue and toolbar, the
// commands, help topics, status texts and the export walk over a block.
#include "engine/api/api_cadframe.h"

#include "api_block_support.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_entity_consts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

// Feeds plain numbers to the frame window's calculations and compares the results with values
// worked out by hand. The layout tests combine client sizes with a set of parts, and the table
// tests use addresses of single bytes as frames. The catalogue, toolbar and command tests follow
// one command number from the button list to the action it starts. The export tests share a walker
// that keeps its place between calls: Start picks the block, NextPline moves to an entity, and
// NextVertex then reads that entity's points.
struct FrameSize {
    int32_t width;
    int32_t height;
};

// The sizes include the edges. A width of 253 equals the drawing window's left edge when the pane
// is shown, so exactly no width is left. 100x40 is too narrow for the pane and too low for both
// bars, and 0x0 and 1x1 are smaller still.
constexpr std::array<FrameSize, 8> kFrameSizes{{{320, 240}, {1280, 1024}, {640, 480}, {253, 60},
                                               {100, 40}, {0, 0}, {1, 1}, {4000, 3000}}};

// A part may reach past a client area too small for it, but never has a negative size.
bool FrameRectSound(const WndPlace& r)
{
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0;
}

} // namespace

TEST(CadFrameLayout, PartsTileTheClientAreaForEverySetOfPartsAndSize)
{
    // The loop counter is a bit mask: 1 shows the property pane, 2 the toolbar, 4 the status bar.
    // For example, 5 means pane and status bar without a toolbar.
    for (int32_t parts = 0; parts < 8; ++parts) {
        CadFrameParts p;
        p.propWindow = (parts & 1) != 0;
        p.toolbarHeight = (parts & 2) ? 30 : 0;
        p.statusHeight = (parts & 4) ? 23 : 0;
        for (const FrameSize& size : kFrameSizes) {
            SCOPED_TRACE(std::to_string(parts) + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
            const CadFrameLayout l = cadFrameLayout(size.width, size.height, p);
            // The status rectangle is left out here because its top may be negative: with height 0
            // and a bar of 23 it is 0 - 23 + 1 = -22.
            for (const WndPlace* r : {&l.toolbar, &l.drawing, &l.props, &l.splitter})
                EXPECT_TRUE(FrameRectSound(*r));
            EXPECT_EQ(l.toolbar, (WndPlace{0, 0, size.width, p.toolbarHeight}));
            // Pane, splitter and drawing window sit side by side under the toolbar, equally high.
            EXPECT_EQ(l.drawing.y, p.toolbarHeight);
            EXPECT_EQ(l.props.y, l.drawing.y);
            EXPECT_EQ(l.splitter.y, l.drawing.y);
            EXPECT_EQ(l.props.height, l.drawing.height);
            EXPECT_EQ(l.splitter.height, l.drawing.height);
            EXPECT_EQ(l.splitter.x, l.props.x + l.props.width);
            EXPECT_EQ(l.drawing.x, l.splitter.x + l.splitter.width);
            // The 253 is the default pane width plus the splitter, so a change to either default
            // moves this edge.
            EXPECT_EQ(l.drawing.x, p.propWindow ? 253 : 0);
            // The status bar is at the bottom, its own height, as wide as the frame.
            EXPECT_EQ(l.status.height, p.statusHeight);
            EXPECT_EQ(l.status.width, size.width);
            // The bar starts one unit lower than height minus bar height, and the drawing window
            // gains that unit. A height of 240 with a bar of 23 gives 218.
            EXPECT_EQ(l.status.y, size.height - p.statusHeight + 1);
            // Height left for the drawing window. At 240 with both bars it is 240 + 1 - 23 - 30 =
            // 188, so the window runs from 30 to 218, the top of the status bar. At 40 it is -12,
            // and the height must stop at 0.
            const int32_t room = size.height + 1 - p.statusHeight - p.toolbarHeight;
            if (room >= 0) {
                EXPECT_EQ(l.drawing.y + l.drawing.height, l.status.y);
            } else {
                EXPECT_EQ(l.drawing.height, 0);
            }
            // The same rule holds for the width. At 320 with the pane, 67 remain beside the left
            // edge of 253; at 100 the edge lies outside the client area and the width is held at
            // 0.
            if (size.width >= l.drawing.x) {
                EXPECT_EQ(l.drawing.x + l.drawing.width, size.width);
            } else {
                EXPECT_EQ(l.drawing.width, 0);
            }
        }
    }
}

TEST(CadFrameLayout, WithoutPropertyWindowThePaneAndSplitterTakeNoRoom)
{
    CadFrameParts p;
    p.propWindow = false;
    // A pane width is set on purpose although the pane is off: the layout has to ignore it, or the
    // drawing window would start at 400.
    p.paneWidth = 400;
    const CadFrameLayout l = cadFrameLayout(500, 300, p);
    EXPECT_EQ(l.props.width, 0);
    EXPECT_EQ(l.splitter.width, 0);
    // With no bars the height is 300 + 1 = 301, which also shows that both bar heights default to
    // 0.
    EXPECT_EQ(l.drawing, (WndPlace{0, 0, 500, 301}));
}

TEST(CadFrameLayout, AMovedSplitterChangesThePaneWidth)
{
    CadFrameParts p;
    p.propWindow = true;
    p.paneWidth = 120;
    const CadFrameLayout l = cadFrameLayout(600, 400, p);
    EXPECT_EQ(l.props, (WndPlace{0, 0, 120, 401}));
    // The splitter begins where the pane ends and is 3 wide, so the drawing window starts at 123
    // and keeps 600 - 123 = 477.
    EXPECT_EQ(l.splitter, (WndPlace{120, 0, 3, 401}));
    EXPECT_EQ(l.drawing, (WndPlace{123, 0, 477, 401}));
}

TEST(CadFrameStyle, EveryFlagSetGivesTheDrawingWindowItsStyle)
{
    for (int32_t flags = 0; flags < 64; ++flags) {
        SCOPED_TRACE(flags);
        const int32_t style = cadFrameWindowStyle(flags);
        EXPECT_EQ(style & CAD_WS_BORDER, CAD_WS_BORDER);
        // Both sides are reduced to true or false because the flag and the style bit come from
        // different sets and need not have the same value.
        EXPECT_EQ((style & CAD_WS_RULERS) != 0, (flags & CAD_WS2_RULERS) != 0);
        // One scroll flag controls both scroll bars, so the horizontal and the vertical bit must
        // appear and vanish together.
        EXPECT_EQ((style & CAD_WS_HSCROLL) != 0, (flags & CAD_WS2_SCROLLS) != 0);
        EXPECT_EQ((style & CAD_WS_VSCROLL) != 0, (flags & CAD_WS2_SCROLLS) != 0);
        // Masks out the four known style bits; whatever remains would be a style that no flag
        // should bring in.
        EXPECT_EQ(style & ~(CAD_WS_BORDER | CAD_WS_RULERS | CAD_WS_HSCROLL | CAD_WS_VSCROLL), 0);
    }
    EXPECT_EQ(CAD_WS2_DEFAULT, CAD_WS2_PROPWND | CAD_WS2_RULERS | CAD_WS2_SCROLLS | CAD_WS2_STATBAR | CAD_WS2_TOOLBAR);
}

TEST(CadFrameTableBounds, HundredFramesFitAndTheNextIsRefused)
{
    CadFrameTable table;
    // Each byte lends its address to one frame, which makes the pointers distinct. They point to
    // no real frame object, so nothing may be read through them. The extra byte is for the frame
    // that no longer fits.
    std::vector<char> frames(kCadFrameSlots + 1);
    auto frame = [&](size_t i) { return reinterpret_cast<CCadFrame*>(&frames[i]); };
    for (size_t i = 0; i < kCadFrameSlots; ++i)
        ASSERT_TRUE(table.Enter(frame(i))) << i;
    EXPECT_EQ(table.Count(), kCadFrameSlots);
    EXPECT_FALSE(table.Enter(frame(kCadFrameSlots)));
    EXPECT_FALSE(table.Holds(frame(kCadFrameSlots)));

    // A freed slot is the first empty one again and takes the next frame.
    table.Remove(frame(37));
    EXPECT_EQ(table.Count(), kCadFrameSlots - 1);
    EXPECT_FALSE(table.Holds(frame(37)));
    ASSERT_TRUE(table.Enter(frame(kCadFrameSlots)));
    // The table was filled from empty, so frame 37 sat in slot 37. Finding the new frame there
    // shows that the hole was reused.
    EXPECT_EQ(table.Slots()[37], frame(kCadFrameSlots));

    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
}

TEST(CadFrameTableBounds, NoFrameIsRefusedAndRemovingEmptiesEverySlotOfTheFrame)
{
    CadFrameTable table;
    char a = 0;
    char b = 0;
    auto* fa = reinterpret_cast<CCadFrame*>(&a);
    auto* fb = reinterpret_cast<CCadFrame*>(&b);
    EXPECT_FALSE(table.Enter(nullptr));
    EXPECT_FALSE(table.Holds(nullptr));
    ASSERT_TRUE(table.Enter(fa));
    ASSERT_TRUE(table.Enter(fb));
    // Entering the same frame twice is accepted and takes a second slot, so the table now holds
    // fa, fb, fa.
    ASSERT_TRUE(table.Enter(fa));
    // A single removal has to clear both slots of fa. If it stopped at the first match, the count
    // would be 2 instead of 1.
    table.Remove(fa);
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_TRUE(table.Holds(fb));
    // Removing a frame that is no longer there changes nothing.
    table.Remove(fa);
    EXPECT_EQ(table.Count(), 1u);
}

TEST(CadFrameCatalogue, HundredAndOneEntriesWithOwnBitmapsAndSixteenLabels)
{
    const auto catalogue = cadFrameCatalogue();
    ASSERT_EQ(catalogue.size(), 101u);
    EXPECT_EQ(catalogue[0].command, 0);
    EXPECT_EQ(catalogue[0].key, u"DG_TB_SEPARATOR");
    std::set<int32_t> bitmaps;
    std::set<int32_t> commands;
    size_t labels = 0;
    for (const CadFrameButton& b : catalogue) {
        // The insert reports false for a value already in the set, so a bitmap or command used
        // twice fails at the entry that repeats it.
        EXPECT_TRUE(bitmaps.insert(b.bitmap).second) << b.bitmap;
        EXPECT_TRUE(commands.insert(b.command).second) << b.command;
        EXPECT_TRUE(b.bitmap >= 300 && b.bitmap <= 471) << b.bitmap;
        labels += b.label.empty() ? 0 : 1;
    }
    EXPECT_EQ(labels, 16u);
}

TEST(CadFrameCatalogue, TooltipsAreTheBuiltInTextsOfTheirKeys)
{
    struct Row {
        std::u16string_view key;
        std::u16string_view text;
    };
    // The last row is a key without a text of its own: the lookup then hands back the key itself.
    constexpr Row kRows[] = {{u"TT_NEW", u"New File"},
                             {u"TT_RECENT", u"Open Recent Files List"},
                             {u"TT_COLORS", u"Colors..."},
                             {u"TT_IMAGE", u"Insert Image..."},
                             {u"TT_SNAPNOD", u"Snap to Node (point)"},
                             {u"TT_CLRHIDE", u"Hide clip rects when not active"},
                             {u"TT_TSP2", u"Order objects by shortcut"},
                             {u"DG_TB_SEPARATOR", u"DG_TB_SEPARATOR"}};
    // The built-in texts have to be in the table before the lookups below, which otherwise would
    // not depend on this test alone.
    yqLangAddDefaults();
    for (const Row& row : kRows)
        EXPECT_TRUE(yqLangText(row.key) == row.text) << std::string(row.key.begin(), row.key.end());
    for (const CadFrameButton& b : cadFrameCatalogue()) {
        // The separator, command 0, has no text, as the last row above shows, and command 213 is
        // excepted as well. Any other entry must have its key in the table.
        if (b.command != 0 && b.command != 213) {
            EXPECT_NE(yqLangFind(b.key), nullptr) << b.command;
        }
    }
}

TEST(CadFrameToolbar, EveryShownButtonIsCataloguedAndAllButTwoAct)
{
    const auto toolbar = cadFrameToolbarCommands();
    EXPECT_EQ(toolbar.size(), 40u);
    // Four of the 40 entries are separators, which leaves 36 real buttons. The catalogue lists
    // command 0 just once, so repeats are allowed only in the toolbar.
    EXPECT_EQ(std::count(toolbar.begin(), toolbar.end(), 0), 4);
    const auto catalogue = cadFrameCatalogue();
    for (const int32_t command : toolbar) {
        SCOPED_TRACE(command);
        EXPECT_NE(std::find_if(catalogue.begin(), catalogue.end(),
                               [&](const CadFrameButton& b) { return b.command == command; }),
                  catalogue.end());
        // 128 and 129 are shown on the toolbar yet give no action, and a separator gives none
        // either.
        const bool noAction = command == 0 || command == 128 || command == 129;
        EXPECT_EQ(cadFrameCommand(command).has_value(), !noAction);
    }
    // Buttons of the catalogue that the toolbar does not show do nothing.
    for (const int32_t command : {57643, 108, 121, 191, 201, 231, 57634, 264, 267})
        EXPECT_FALSE(cadFrameCommand(command).has_value()) << command;
}

TEST(CadFrameCommands, ButtonsRunTheirWindowCommandsWithTheirParameters)
{
    struct Row {
        int32_t button;
        CadFrameAction action;
        int32_t windowCommand;
        int32_t parameter;
    };
    // The 1020 and 1030 buttons share one window command and differ only in the parameter, 1001
    // against 1000. The three file rows carry window command 0, since their action alone says what
    // to do.
    constexpr Row kRows[] = {
        {57600, CadFrameAction::FileNew, 0, 0},
        {103, CadFrameAction::FileRecent, 0, 0},
        {105, CadFrameAction::FileSaveAs, 0, 0},
        {57607, CadFrameAction::Print, CAD_CMD_PRINT, 0},
        {130, CadFrameAction::JumpLines, CAD_CMD_JUMPLINES, 0},
        {133, CadFrameAction::WindowCommand, CAD_CMD_LAYERORD, 0},
        {142, CadFrameAction::WindowCommand, CAD_CMD_FILLING, 0},
        {1020, CadFrameAction::WindowCommand, CAD_CMD_XLINE, 1001},
        {1030, CadFrameAction::WindowCommand, CAD_CMD_XLINE, 1000},
        {1120, CadFrameAction::WindowCommand, CAD_CMD_IMAGE, 0},
        {265, CadFrameAction::WindowCommand, CAD_CMD_TSP2, 0},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.button);
        const auto found = cadFrameCommand(row.button);
        // Must stop the test when nothing is found, because the lines after it read through the
        // optional.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->action, row.action);
        EXPECT_EQ(found->windowCommand, row.windowCommand);
        EXPECT_EQ(found->parameter, row.parameter);
    }
    // The way back: a window's file command is turned into the number of the matching button. A
    // command that is no file command gives 0.
    EXPECT_EQ(cadFrameFileCommand(CAD_CMD_FILENEW), 57600);
    EXPECT_EQ(cadFrameFileCommand(CAD_CMD_FILEOPEN), 57601);
    EXPECT_EQ(cadFrameFileCommand(CAD_CMD_FILERECENT), 103);
    EXPECT_EQ(cadFrameFileCommand(CAD_CMD_LINE), 0);
}

TEST(CadFrameTexts, HelpTopicsByTheEventsFirstInteger)
{
    EXPECT_TRUE(cadFrameHelpTopic(0) == u"default.htm");
    EXPECT_TRUE(cadFrameHelpTopic(1) == u"default.htm");
    EXPECT_TRUE(cadFrameHelpTopic(36) == u"fenster_zeichnungseinheiten.htm");
    // 2, 35 and 37 lie right beside the special values, so a range check in place of exact matches
    // would be noticed.
    for (const int32_t other : {-1, 2, 35, 37, 1000})
        EXPECT_TRUE(cadFrameHelpTopic(other) == u"menuleiste_systemmenu.htm") << other;
}

TEST(CadFrameTexts, StatusNumbersKeepOneDecimalAndAtMostFive)
{
    struct Row {
        double value;
        std::u16string_view text;
    };
    // Values are rounded to five decimals and trailing zeros dropped down to one. So 1.234567
    // becomes 1.23457, and 0.000004 rounds to nothing and reads 0.0.
    constexpr Row kRows[] = {{0.0, u"0.0"}, {12.0, u"12.0"}, {-3.5, u"-3.5"}, {1.234567, u"1.23457"},
                             {0.000004, u"0.0"}, {100.10001, u"100.10001"}};
    for (const Row& row : kRows)
        EXPECT_TRUE(cadFrameStatusNumber(row.value) == row.text) << row.value;
    // The arguments are left, bottom, right, top. Width is 9.5 - (-1) = 10.5 and height 12.25 - 2
    // = 10.25, here with two fixed decimals; the spacing, including the final blank, is part of
    // the text.
    EXPECT_TRUE(cadFrameVisibleArea(-1.0, 2.0, 9.5, 12.25) ==
                u"Visible area:  L=-1.00  B=2.00  R=9.50  T=12.25   W=10.50  H=10.25 ");
}

class CadFrameExportWalk : public ApiBlockTest {
protected:
    // Reads the vertices left in the current entity until NextVertex returns false. This uses them
    // up, so a second call without a new NextPline finds none.
    std::vector<CGePoint> Vertices()
    {
        std::vector<CGePoint> out;
        for (CGePoint p; walk.NextVertex(p);)
            out.push_back(p);
        return out;
    }
    // Keeps its place between calls; GoogleTest builds a new fixture for each test, so no walk
    // carries over into another.
    CadFrameExport walk;
};

TEST_F(CadFrameExportWalk, AClosedFourSidedPolylineGivesFiveVerticesEndingAtTheFirst)
{
    for (const auto& [x, y] : std::array<std::array<double, 2>, 4>{{{0, 0}, {10, 0}, {10, 5}, {0, 5}}})
        zvPlineAddVer(0, 0, x, y);
    // Builds the polyline from the vertices added just before, so it has to come after them.
    const ZVHANDLE pline = zvBlockAddPolyline(hModel, 0, 1, 0);
    ASSERT_NE(pline, 0u);
    ASSERT_EQ(walk.Start(&Model()), 1);
    EXPECT_EQ(walk.Entity(), 0u);
    // Four corners plus the first one repeated, which closes the outline for a reader that only
    // joins successive points.
    ASSERT_EQ(walk.NextPline(), 5);
    EXPECT_EQ(walk.Entity(), pline);
    const std::vector<CGePoint> points = Vertices();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front().x, points.back().x);
    EXPECT_EQ(points.front().y, points.back().y);
    EXPECT_EQ(points[2].x, 10.0);
    // After the last entity the walk stays at its end: further steps give 0, the handle is 0 and
    // no vertex is handed out.
    EXPECT_EQ(walk.NextPline(), 0);
    EXPECT_EQ(walk.Entity(), 0u);
    EXPECT_EQ(walk.NextPline(), 0);
    CGePoint p;
    EXPECT_FALSE(walk.NextVertex(p));
}

TEST_F(CadFrameExportWalk, ErasedAndHiddenEntitiesAreLeftOutAndAnEarlyStepStartsTheNextAtItsFirstVertex)
{
    const ZVHANDLE first = zvBlockAddLine(hModel, 0, 0, 1, 1);
    const ZVHANDLE erased = zvBlockAddLine(hModel, 5, 5, 6, 6);
    const ZVHANDLE hidden = zvBlockAddLine(hModel, 7, 7, 8, 8);
    const ZVHANDLE last = zvBlockAddLine(hModel, 2, 3, 4, 5);
    // The flags are set on the finished entities, so the walk must look at them itself; Start
    // counts two of the four lines.
    Ent(erased)->flags |= kEntFlagDeleted;
    Ent(hidden)->flags |= kEntFlagHidden;
    ASSERT_EQ(walk.Start(&Model()), 2);
    ASSERT_EQ(walk.NextPline(), 2);
    EXPECT_EQ(walk.Entity(), first);
    CGePoint p;
    // Reads just one of the two vertices, so the next step leaves a vertex unread. It must not
    // turn up as the first point of the last line, which begins at 2, 3.
    ASSERT_TRUE(walk.NextVertex(p));
    ASSERT_EQ(walk.NextPline(), 2);
    EXPECT_EQ(walk.Entity(), last);
    ASSERT_TRUE(walk.NextVertex(p));
    EXPECT_EQ(p.x, 2.0);
    EXPECT_EQ(p.y, 3.0);
    // A new start begins the walk again.
    ASSERT_EQ(walk.Start(&Model()), 2);
    EXPECT_EQ(walk.Entity(), 0u);
    // A null block gives a count of 0 and also drops the walk begun just before, so no line of the
    // old block follows.
    EXPECT_EQ(walk.Start(nullptr), 0);
    EXPECT_EQ(walk.NextPline(), 0);
}
