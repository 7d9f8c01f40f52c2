// The toolbars on their docks: rows stacked across a dock, toolbars along a row without overlap,
// a drop finding its row, and a toolbar moved or floated keeping what the settings file needs to
// bring it back; the form reads the layout at creation and writes it at close.
#include "app/shell/ks_toolbar_docks.h"
#include "app/shell/tests/ks_engine_fixture.h"
#include "app/shell/tests/ks_test_folder.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Every toolbar 100 long and 20 thick, the Draw toolbar 30 thick.
std::array<KsBarSize, std::size(kKsToolbars)> DockTestSizes()
{
    std::array<KsBarSize, std::size(kKsToolbars)> sizes{};
    // Gives every slot the common size first; the Draw toolbar at index 0 is then overwritten, so
    // the order of the two statements matters.
    sizes.fill({100, 20});
    sizes[0] = {100, 30};
    return sizes;
}

// Holds just the three values the tests compare; the defaulted equality lets whole vectors be
// compared at once.
struct DockTestBar {
    size_t toolbar;
    int32_t along;
    int32_t across;
    bool operator==(const DockTestBar&) const = default;
};

std::vector<DockTestBar> DockTestBars(const KsDockArrangement& arrangement)
{
    std::vector<DockTestBar> bars;
    // The arrangement's order is kept, so the expected lists check the sequence of the toolbars as
    // well as their places.
    for (const KsDockedBar& bar : arrangement.bars)
        bars.push_back({bar.toolbar, bar.along, bar.across});
    return bars;
}

// File 2, Edit 3, Tools 4, Modify 5, CAM 6 sit on the top dock at design.
TEST(KsToolbarDocks, TheToolbarsOfADockGoInRowsAndNeverOverlap)
{
    const auto sizes = DockTestSizes();
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; each gets the
        // layout as its argument.
        void (*change)(KsToolbarLayout&);
        int32_t length;
        std::vector<DockTestBar> top;
        int32_t thickness;
    };
    const Case cases[] = {
        {"the design: one row in table order", [](KsToolbarLayout&) {}, 1000,
         {{2, 0, 0}, {3, 100, 0}, {4, 200, 0}, {5, 300, 0}, {6, 400, 0}}, 20},
        {"positions kept where there is room",
         [](KsToolbarLayout& l) {
             // Toolbars are placed by ascending position, each at its own position or at the end
             // of the one before, whichever is greater. Here 2, 5 and 6 fill 0 to 300, so 4 moves
             // from 120 to 300 and 3 from 250 to 400.
             l[3].pos = 250;
             l[4].pos = 120;
         },
         1000, {{2, 0, 0}, {5, 100, 0}, {6, 200, 0}, {4, 300, 0}, {3, 400, 0}}, 20},
        {"a second row under the first, as thick as its thickest toolbar",
         [](KsToolbarLayout& l) {
             // Toolbar 6 wants 50 but 5 reaches to 100, so it starts there, while Draw keeps 400.
             // The first row is 20 thick and the second 30 because of Draw, 50 in all.
             l[5].row = 1;
             l[6].row = 1;
             l[6].pos = 50;
             ksDockToolbar(l, 0, u"TBDockTop", 1, 400);
         },
         1000, {{2, 0, 0}, {3, 100, 0}, {4, 200, 0}, {5, 0, 20}, {6, 100, 20}, {0, 400, 20}}, 50},
        {"rows numbered with gaps stack without gaps",
         [](KsToolbarLayout& l) {
             // Row numbers give only the order: rows 0, 3 and 7 lie at 0, 20 and 40.
             l[2].row = 3;
             l[3].row = 7;
         },
         1000, {{4, 0, 0}, {5, 100, 0}, {6, 200, 0}, {2, 0, 20}, {3, 0, 40}}, 60},
        {"past the end: a further line behind others, pulled back when alone",
         [](KsToolbarLayout& l) {
             // On a dock 250 long, toolbar 3 at 900 does not fit behind 2, so it goes to a line of
             // its own and is pulled back to 250 - 100 = 150. Toolbar 4 is alone in its row
             // already and is pulled back the same way from 950. Row 1 thus takes two lines and
             // row 2 moves down to 60.
             l[2].row = 1;
             l[3].row = 1;
             l[3].pos = 900;
             l[4].row = 2;
             l[4].pos = 950;
         },
         250, {{5, 0, 0}, {6, 100, 0}, {2, 0, 20}, {3, 150, 40}, {4, 150, 60}}, 80},
        {"a row too long for the dock wraps", [](KsToolbarLayout&) {}, 250,
         {{2, 0, 0}, {3, 100, 0}, {4, 0, 20}, {5, 100, 20}, {6, 0, 40}}, 60},
        {"a toolbar longer than the dock starts at its beginning", [](KsToolbarLayout&) {}, 60,
         {{2, 0, 0}, {3, 0, 20}, {4, 0, 40}, {5, 0, 60}, {6, 0, 80}}, 100},
        {"a floated toolbar leaves its dock", [](KsToolbarLayout& l) { ksFloatToolbar(l, 3); }, 1000,
         {{2, 0, 0}, {4, 100, 0}, {5, 200, 0}, {6, 300, 0}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh design layout, so no change carries over to the next.
        KsToolbarLayout layout = ksDefaultToolbarLayout();
        c.change(layout);
        const KsDockArrangement top = ksArrangeDock(layout, u"TBDockTop", sizes, c.length);
        EXPECT_EQ(DockTestBars(top), c.top);
        EXPECT_EQ(top.thickness, c.thickness);
    }
    // A dock with nothing on it takes no room.
    KsToolbarLayout layout = ksDefaultToolbarLayout();
    // Toolbar 1 is the only one on the right dock at design, so floating it empties the dock.
    ksFloatToolbar(layout, 1);
    EXPECT_EQ(ksArrangeDock(layout, u"TBDockRight", sizes, 500).thickness, 0);
    EXPECT_TRUE(ksArrangeDock(layout, u"TBDockRight", sizes, 500).bars.empty());
}

TEST(KsToolbarDocks, ADropFindsItsRow)
{
    KsToolbarLayout layout = ksDefaultToolbarLayout();
    layout[5].row = 4; // Modify alone on a second line
    const KsDockArrangement top = ksArrangeDock(layout, u"TBDockTop", DockTestSizes(), 1000);
    struct Case {
        int32_t across;
        int32_t row;
    };
    // The result is the stored row number and not the line's place: offsets 20 to 39 fall on the
    // second line and give row 4. An offset before the dock counts as its first line, and from 40
    // on the answer is the last row plus one, 5.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{19, 0}, Case{20, 4}, Case{39, 4}, Case{40, 5}, Case{400, 5}}) {
        SCOPED_TRACE(c.across);
        EXPECT_EQ(ksRowAtOffset(top, c.across), c.row);
    }
    // Format alone on the right: beyond it a new row.
    EXPECT_EQ(ksRowAtOffset(ksArrangeDock(layout, u"TBDockRight", DockTestSizes(), 500), 30), 1);
    // With the only row already at the maximum, a drop beyond it cannot open another and stays in
    // that row.
    layout[1].row = kKsToolbarRowMax;
    EXPECT_EQ(ksRowAtOffset(ksArrangeDock(layout, u"TBDockRight", DockTestSizes(), 500), 30), kKsToolbarRowMax);
    ksFloatToolbar(layout, 1);
    // An empty dock has no last row to count on from, so the drop gives row 0.
    EXPECT_EQ(ksRowAtOffset(ksArrangeDock(layout, u"TBDockRight", DockTestSizes(), 500), 30), 0);
}

TEST(KsToolbarDocks, AMovedOrFloatedToolbarComesBackOnItsLastDock)
{
    const KsTestFolder folder;
    folder.WriteIni("");
    KsToolbarLayout layout = ksDefaultToolbarLayout();
    struct Case {
        const char* what;
        size_t toolbar;
        std::u16string_view dock;
        int32_t row;
        int32_t pos;
        bool moved;
    };
    // The cases share one layout and build on each other; the checks after the loop rely on the
    // moves of toolbars 7 and 2.
    const Case cases[] = {
        {"to another dock", 7, u"TBDockTop", 1, 240, true},
        {"rows and positions clamped", 2, u"TBDockLeft", 99, -3, true},
        {"an unknown dock refused", 4, u"Form1", 1, 1, false},
        {"an unknown toolbar refused", std::size(kKsToolbars), u"TBDockTop", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KsToolbarLayout before = layout;
        EXPECT_EQ(ksDockToolbar(layout, c.toolbar, c.dock, c.row, c.pos), c.moved);
        if (!c.moved) {
            // A refused move must leave the toolbars on their docks; only the dock names are
            // compared here.
            for (size_t i = 0; i < layout.size(); ++i)
                EXPECT_EQ(layout[i].dock, before[i].dock);
        }
    }
    // Row 99 came down to the maximum and position -3 went up to 0, although the move itself was
    // accepted.
    EXPECT_EQ(layout[2].row, kKsToolbarRowMax);
    EXPECT_EQ(layout[2].pos, 0);
    // Docked on the left, then floated: the settings keep the left dock.
    ASSERT_TRUE(ksFloatToolbar(layout, 2));
    EXPECT_FALSE(ksFloatToolbar(layout, std::size(kKsToolbars)));
    TKsIniFile ini(folder.Ini().u16string());
    SaveToolbarLayout(ini, layout);
    // Loads through a second ini object, so the values must have reached the file and not just the
    // first object's memory.
    const KsToolbarLayout back = LoadToolbarLayout(TKsIniFile(folder.Ini().u16string()));
    EXPECT_EQ(back[7].dock, u"TBDockTop");
    EXPECT_EQ(back[7].row, 1);
    EXPECT_EQ(back[7].pos, 240);
    EXPECT_EQ(back[2].dock, u"TBDockLeft");
    // Floating is not brought back: a toolbar saved while floating returns docked, on the dock it
    // last had.
    EXPECT_FALSE(back[2].floating);
    EXPECT_EQ(back[4].dock, u"TBDockTop");
}

using KsToolbarFormTest = KsEngineFormTest;

TEST_F(KsToolbarFormTest, TheWindowGetsTheStoredLayoutAtCreationAndItIsWrittenAtClose)
{
    // Writes a complete known layout first; the two keys after it then change only the Zoom
    // toolbar, so Format on the right dock proves that the others are untouched.
    SaveToolbarLayout(*AppIni, ksDefaultToolbarLayout());
    AppIni->WriteString(u"UserInterface", u"ToolbarZoomLastDock", u"TBDockTop");
    AppIni->WriteInteger(u"UserInterface", u"ToolbarZoomDockRow", 2);
    KsSheetsView next;
    TKsMainForm second(next);
    second.FormCreate(0);
    EXPECT_EQ(next.toolbars[7].dock, u"TBDockTop");
    EXPECT_EQ(next.toolbars[7].row, 2);
    EXPECT_EQ(next.toolbars[1].dock, u"TBDockRight");

    // The user floats Format after docking it left; a refused close has written the layout too.
    ksDockToolbar(next.toolbars, 1, u"TBDockLeft", 1, 60);
    ksFloatToolbar(next.toolbars, 1);
    // The dirty flag makes FormClose ask, and the scripted Cancel makes it refuse.
    zvPropPutBool(second.CurrentCADObject->hZvDrw, CAD_PROP_DRW_DIRTY, 1);
    answers.ExpectMessageBox(kKsIdCancel);
    EXPECT_FALSE(second.FormClose());
    const TKsIniFile stored(SettingsFileName());
    EXPECT_EQ(stored.ReadString(u"UserInterface", u"ToolbarFormatLastDock", u""), u"TBDockLeft");
    EXPECT_EQ(stored.ReadInteger(u"UserInterface", u"ToolbarFormatDockRow", 0), 1);
    // Row 1 and position 60 were given before the floating, so floating must not reset them.
    EXPECT_EQ(stored.ReadInteger(u"UserInterface", u"ToolbarFormatDockPos", 0), 60);
    EXPECT_EQ(stored.ReadString(u"UserInterface", u"ToolbarZoomLastDock", u""), u"TBDockTop");
    // With the flag cleared the second close has nothing to ask, and no further answer is
    // scripted.
    zvPropPutBool(second.CurrentCADObject->hZvDrw, CAD_PROP_DRW_DIRTY, 0);
    // The handle is copied before the close, so that the deletion afterwards need not go through
    // CurrentCADObject.
    const std::vector<ZVHANDLE> windows{second.CurrentCADObject->hZvWnd};
    EXPECT_TRUE(second.FormClose());
    for (const ZVHANDLE window : windows)
        zvDeleteWindow(window);
    // The closes stored the moved toolbars in the shared AppIni; the design layout is put back
    // over them.
    SaveToolbarLayout(*AppIni, ksDefaultToolbarLayout());
}

} // namespace
