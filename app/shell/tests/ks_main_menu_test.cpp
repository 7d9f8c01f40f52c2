// The main menu and the ten toolbars as tables over the form's actions: every entry is an action,
// the menus and toolbars read as the program shows them, and the toolbars' layout round-trips
// through the settings file.
#include "app/shell/ks_main_menu.h"
#include "app/shell/ks_toolbar_layout.h"
#include "app/shell/tests/ks_engine_fixture.h"
#include "app/shell/tests/ks_test_folder.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::u16string>;

// A menu as its captions: "-" a separator, "Name>" a sub-menu's start, "<" its end, "[Caption]"
// an item that is not visible.
Texts Captions(const TKsActionList& actions, const KsMenu& menu)
{
    // Built in the order of the entries with nothing dropped, so a comparison with an expected
    // list checks the order, the separators and the sub-menu brackets in one go.
    Texts texts;
    for (const KsMenuItem& item : menu.items) {
        switch (item.kind) {
        case KsMenuKind::Separator:
            texts.push_back(u"-");
            break;
        case KsMenuKind::Submenu:
            // A sub-menu's name is the text shown, so it is taken as it stands: "Line" reads
            // "Line>". Only the Action kind is looked up in the action list.
            texts.push_back(std::u16string(item.name) + u">");
            break;
        case KsMenuKind::End:
            texts.push_back(u"<");
            break;
        case KsMenuKind::Action: {
            const KsAction* action = actions.Find(item.name);
            // A name the form has no action for reads "?" and the name. The null pointer is never
            // followed, and the failed comparison shows which entry is wrong.
            const std::u16string caption = action ? std::u16string(action->caption) : u"?" + std::u16string(item.name);
            // The brackets go around whatever the lookup gave, so a hidden item is still compared:
            // the hidden "Rotated" reads "[Rotated]", and making it visible changes the expected
            // list.
            texts.push_back(item.visible ? caption : u"[" + caption + u"]");
            break;
        }
        }
    }
    return texts;
}

// A toolbar as its captions, the counterpart of Captions: "|" stands for a separator, and each
// other button gives one text. Separators are kept, so moving one between groups of buttons fails
// the comparison.
Texts ButtonCaptions(const TKsActionList& actions, const KsToolbar& toolbar)
{
    Texts texts;
    for (const KsToolButton& button : toolbar.buttons) {
        // A button without an action is a separator. Leaving the round here keeps an empty name
        // from being looked up and shown as "?".
        if (button.action.empty()) {
            texts.push_back(u"|");
            continue;
        }
        const KsAction* action = actions.Find(button.action);
        // The button's own caption wins over its action's. Without one the action's caption is
        // used with its access key mark, as in "&New", and an unknown action reads "?" and its
        // name, as in the menus.
        if (!button.caption.empty())
            texts.emplace_back(button.caption);
        else
            texts.push_back(action ? std::u16string(action->caption) : u"?" + std::u16string(button.action));
    }
    return texts;
}

using KsMainMenuTest = KsEngineFormTest;

// Checks the tables in both directions: first each entry and button must name an action of the
// form, then each action with a menu group must turn up in one of the tables. A misspelt name
// fails the first half, an action nobody lists the second.
TEST_F(KsMainMenuTest, EveryMenuEntryAndButtonIsAnActionOfTheForm)
{
    for (const KsMenu& menu : kKsMainMenu) {
        // Counted afresh for each menu, so an unclosed sub-menu in one cannot hide an extra end in
        // the next.
        int depth = 0;
        for (const KsMenuItem& item : menu.items) {
            if (item.kind == KsMenuKind::Action) {
                EXPECT_NE(form->Actions().Find(item.name), nullptr) << std::string(item.name.begin(), item.name.end());
            }
            // A sub-menu's start adds 1, an end takes 1 away, actions and separators count 0. In
            // the Draw menu "Line>" takes the depth from 0 to 1 and its "<" brings it back to 0.
            depth += item.kind == KsMenuKind::Submenu ? 1 : item.kind == KsMenuKind::End ? -1 : 0;
            // Looked at after each entry and not just at the end: an end ahead of its start would
            // give -1 and then 0 again, which the final check alone would let through.
            EXPECT_GE(depth, 0);
            // Sub-menus may not be nested: a second start before the first one's end would give 2.
            EXPECT_LE(depth, 1);
        }
        // A sub-menu whose end is missing leaves 1 here.
        EXPECT_EQ(depth, 0);
    }
    for (const KsToolbar& toolbar : kKsToolbars) {
        EXPECT_TRUE(ksIsDockName(toolbar.dock));
        for (const KsToolButton& button : toolbar.buttons)
            if (!button.action.empty()) {
                // Separators are left out because they have no action to find. The name is
                // narrowed character by character, which is only for the failure message.
                EXPECT_NE(form->Actions().Find(button.action), nullptr)
                    << std::string(button.action.begin(), button.action.end());
            }
    }
    // An action given a menu group is on a menu or a toolbar (the whole-figure ones of the
    // Draw sub-menus are buttons only).
    for (const KsAction& action : form->Actions().Items()) {
        // An empty menu group exempts an action: it need not be on a menu or a toolbar.
        if (action.menu.empty())
            continue;
        // Once true it stays true through both searches, so one place on a menu or a toolbar is
        // enough and several do no harm.
        bool listed = false;
        // Sub-menu starts carry a name as well, so the kind is compared too. Otherwise an action
        // that shares its name with a sub-menu would count as listed.
        for (const KsMenu& menu : kKsMainMenu)
            for (const KsMenuItem& item : menu.items)
                listed = listed || (item.kind == KsMenuKind::Action && item.name == action.name);
        for (const KsToolbar& toolbar : kKsToolbars)
            for (const KsToolButton& button : toolbar.buttons)
                listed = listed || button.action == action.name;
        EXPECT_TRUE(listed) << std::string(action.name.begin(), action.name.end());
    }
}

// Compares what a user reads, not the action names: the table gives the captions, so renaming an
// action's caption, hiding an item or moving a separator has to be followed here.
TEST_F(KsMainMenuTest, TheMenusListTheirEntriesInOrder)
{
    // Keyed by the menu's caption with its "&". Lists are compared exactly, so separators that
    // lead a menu or stand side by side, as in "&Settings", are part of what is expected.
    const std::map<std::u16string, Texts> expected = {
        {u"&File", {u"&New", u"&Open", u"Recent...", u"-", u"&Save", u"Save &As...", u"-", u"&Close", u"-", u"Print",
                    u"Setup Printer", u"-", u"E&xit"}},
        {u"&Edit", {u"&Undo", u"&Redo", u"&Copy", u"Copy to Clipboard", u"Cu&t", u"&Paste from Clipboard", u"-",
                    u"Erase"}},
        {u"&Draw", {u"Point", u"Line>", u"Simple Line", u"Ray", u"Construction Line", u"Tangential Line...", u"<",
                    u"PolyLine", u"Spline", u"Regular Polygon...", u"Rectangle>", u"2 Points", u"3 Points",
                    u"Center, Size, Angle", u"<", u"-", u"Circle>", u"Center, Radius", u"2 Points", u"3 Points", u"<",
                    u"Arc>", u"Start, Middle, End", u"Start, End, Middle", u"Start, End, Center",
                    u"Start, End, Direction", u"Center, Start, End", u"Continue", u"<", u"Ellipse>", u"Axis, End",
                    u"Center", u"By Rectangle", u"<", u"Spiral", u"-", u"Freehand", u"-", u"Text>", u"SinglelineText",
                    u"Multiline Text", u"ArcText", u"True Type Text", u"<", u"Barcode>", u"Code 39", u"Code 93",
                    u"Code 128", u"EAN 13", u"EAN 8", u"Interleaved 2 of 5 (ITF)", u"QR-Code", u"Micro QR-Code",
                    u"Data Matrix (square)", u"Data Matrix (rectangle)", u"<", u"Hatch", u"Raster Image...",
                    u"ECW && JPEG2000 Image...", u"Block>", u"Blocks...", u"Insert Block...", u"Create Block",
                    u"Block Basepoint", u"<", u"Viewport"}},
        {u"D&imensions", {u"Linear", u"Aligned", u"Ordinate", u"Radius", u"Diameter", u"Angular", u"Leader",
                          u"[Rotated]", u"[Mark Center]", u"-", u"Dimension Styles..."}},
        {u"&Modify", {u"Erase", u"&Copy", u"Move", u"Rotate", u"Scale", u"Mirror", u"Explode", u"Explode All",
                      u"Split", u"Join", u"Join All", u"Trim", u"Extend", u"Offset", u"Break", u"Fillet"}},
        {u"Order", {u"Bring to Front", u"Bring to back", u"Bing above object", u"Bring under object", u"Swap objects",
                    u"-", u"Order objects by Shortcut"}},
        {u"Align", {u"Right", u"Left", u"Top", u"Bottom", u"Center", u"CenterX", u"CenterY"}},
        {u"&Format", {u"Colors...", u"Layers...", u"Order Layers", u"Linetypes...", u"Text Styles...",
                      u"Point Style...", u"Dimension Styles...", u"Images...", u"Layouts...", u"Fillings", u"-",
                      u"Blocks...", u"Create Block", u"Insert Block...", u"Block Basepoint"}},
        {u"&Tools", {u"Distance", u"Area", u"Make Raster...", u"Clipping rectangles...", u"-",
                     u"Integrated Development Environment"}},
        {u"&CAM", {u"Postprocessors", u"-", u"Drawing Browser", u"Macro Mananager", u"-", u"Show/Hide RapidMoves",
                   u"-", u"Start/Stop Emulator", u"Emulator Parameter"}},
        {u"&Apps", {}},
        {u"&Settings", {u"-", u"Drawing parameters...", u"-", u"Coordinate Grid...", u"Object Snap...",
                        u"Polar Tracking...", u"Selection Options...", u"Magnifier Parameters...",
                        u"Keyboard Move...", u"-", u"Set Background Image...", u"-", u"-", u"Set Default Template",
                        u"Open Current Template", u"Unlock Temlpate Layer", u"-", u"Set Connection File", u"-",
                        u"Plugins...", u"-", u"Kelvaro Mode", u"Change password"}},
        {u"&Help", {u"-", u"&About..."}},
    };
    // The map sorts its keys and so cannot tell the order of the menus; it is collected here and
    // compared on its own.
    Texts order;
    for (const KsMenu& menu : kKsMainMenu) {
        order.emplace_back(menu.caption);
        const auto found = expected.find(std::u16string(menu.caption));
        // A menu the table lacks ends the test here, because the next line would otherwise follow
        // the end iterator.
        ASSERT_NE(found, expected.end());
        EXPECT_EQ(Captions(form->Actions(), menu), found->second);
    }
    // The loop sees only the menus the program has. A menu dropped from kKsMainMenu would go
    // unnoticed there and shows up only in this comparison.
    EXPECT_EQ(order, (Texts{u"&File", u"&Edit", u"&Draw", u"D&imensions", u"&Modify", u"Order", u"Align", u"&Format",
                            u"&Tools", u"&CAM", u"&Apps", u"&Settings", u"&Help"}));
}

// A single "&" marks the access key after it: a caption that shows one literally writes it twice.
TEST(KsMenuText, AnAmpersandShownIsWrittenTwiceAndOneWrittenOnceMarksAKey)
{
    struct Case {
        std::u16string_view text;
        bool wellFormed;
    };
    // The ill-formed ones each break the rule in their own way: a mark before a space, a mark with
    // nothing after it, two marks in one text, a mark before "-". "A&&B &x" is well formed, since
    // the pair is a shown ampersand and leaves a single mark for x.
    const Case cases[] = {
        {u"&File", true},     {u"Save &As...", true}, {u"ECW && JPEG2000 Image...", true}, {u"A&&B &x", true},
        {u"Plain", true},     {u"ECW & JPEG2000 Image...", false}, {u"End &", false},    {u"&A&B", false},
        {u"&-", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ksMenuTextWellFormed(c.text), c.wellFormed) << std::string(c.text.begin(), c.text.end());
    // Each "&" is doubled wherever it stands: the 7 characters of "A&B & C" become 9, with no
    // access key left among them.
    EXPECT_EQ(ksMenuLiteral(u"A&B & C"), u"A&&B && C");
    // The two functions have to agree: what ksMenuLiteral returns must pass the check, though the
    // text it was given has two single marks.
    EXPECT_TRUE(ksMenuTextWellFormed(ksMenuLiteral(u"A&B & C")));
}

// Every text the main menu and the toolbars show: the menus' captions, the sub-menus' names and
// every action's caption (the hint of its button).
TEST_F(KsMainMenuTest, EveryCaptionShowsTheAmpersandsItMeans)
{
    // All texts are gathered first and checked in one loop, so a new source of captions needs only
    // to be added to the list.
    std::vector<std::u16string> texts;
    for (const KsMenu& menu : kKsMainMenu) {
        texts.emplace_back(menu.caption);
        for (const KsMenuItem& item : menu.items)
            if (item.kind == KsMenuKind::Submenu)
                texts.emplace_back(item.name);
    }
    // Goes over the form's whole action list and not over the menu entries, so the captions of
    // actions found on no menu are checked too.
    for (const KsAction& action : form->Actions().Items())
        texts.emplace_back(action.caption);
    // A button without a caption of its own adds an empty text, so an empty text has to count as
    // well formed.
    for (const KsToolbar& toolbar : kKsToolbars)
        for (const KsToolButton& button : toolbar.buttons)
            texts.emplace_back(button.caption);
    // Guards against a test that passes because it had nothing to check: with the tables or the
    // action list empty, the loop below could succeed without looking at much.
    ASSERT_GT(texts.size(), 100u);
    for (const std::u16string& text : texts)
        EXPECT_TRUE(ksMenuTextWellFormed(text)) << std::string(text.begin(), text.end());
}

// The toolbars' version of the menu test: the buttons of each against the table by key, then the
// order of the toolbars on its own. The short texts are what the buttons show, so a changed button
// caption must be changed here as well.
TEST_F(KsMainMenuTest, TheToolbarsListTheirButtonsInOrder)
{
    const std::map<std::u16string, Texts> expected = {
        {u"Draw", {u"Reset", u"Point", u"Line", u"Ray", u"CLine", u"TLine...", u"PLine", u"Spline", u"RPoly...",
                   u"Rect", u"|", u"Circle", u"Arc", u"Ellipse", u"Spiral", u"Freehand", u"|", u"SText", u"MText",
                   u"AText", u"TTText", u"|", u"Bcode", u"Hatch", u"|", u"ECW...", u"|", u"Blocks...", u"CBlock",
                   u"IBlock...", u"|", u"VPort"}},
        {u"Format", {u"Layers...", u"OLayers", u"LTypes...", u"Colors...", u"TStyles...", u"PStyle...", u"DStyles...",
                     u"Layouts...", u"Fillings", u"Images..."}},
        {u"File", {u"&New", u"&Open", u"Recent...", u"&Save", u"Save &As...", u"Print", u"&Close"}},
        {u"Edit", {u"&Copy", u"Cu&t", u"CCopy", u"&Undo", u"&Redo", u"&Paste from Clipboard"}},
        {u"Modify", {u"Erase", u"Move", u"Rotate", u"Scale", u"Mirror", u"Explode", u"Split", u"Join", u"Trim",
                     u"Extend", u"Offset", u"Break", u"Fillet", u"Order", u"Align", u"|", u"Join All",
                     u"Explode All"}},
        {u"Tools", {u"Dist", u"Area", u"ClRects...", u"MRaster...", u"IDE"}},
        {u"CAM", {u"PostP", u"Browser", u"MMan", u"RMoves", u"Emul", u"EmulP", u"Zip"}},
        {u"Zoom", {u"In", u"Out", u"Win", u"Sel", u"Ext", u"Prev", u"Limits"}},
        {u"OSnap", {u"OSNAP", u"End", u"Mid", u"Cen", u"Nod", u"Quad", u"Ins", u"Per", u"Near", u"Inters"}},
        {u"Commands", {u"GRID", u"SNAP", u"ORTHO", u"PTRACK", u"MAG", u"NAVI", u"VMODE"}},
    };
    Texts order;
    for (const KsToolbar& toolbar : kKsToolbars) {
        order.emplace_back(toolbar.key);
        const auto found = expected.find(std::u16string(toolbar.key));
        // As with the menus, a key missing from the table must stop the test before the iterator
        // is used.
        ASSERT_NE(found, expected.end());
        EXPECT_EQ(ButtonCaptions(form->Actions(), toolbar), found->second);
    }
    // The place in this list is also the toolbar's index in kKsToolbars, and "Tools" stands before
    // "Modify" here though not in the table above.
    EXPECT_EQ(order, (Texts{u"Draw", u"Format", u"File", u"Edit", u"Tools", u"Modify", u"CAM", u"Zoom", u"OSnap",
                            u"Commands"}));
}

// Each case goes through the file twice: a hand-written text is loaded and one toolbar compared
// with known values, then that layout is saved, loaded again and compared as a whole. The first
// half shows how bad values are replaced, the second that nothing is lost in writing.
TEST(KsToolbarLayout, TheLayoutIsWrittenAndReadBack)
{
    const KsTestFolder folder;
    // The toolbar is an index into the layout, which follows the order of kKsToolbars: 0 is Draw,
    // 3 Edit, 6 CAM, 7 Zoom, 8 OSnap. Reordering the toolbars means changing these numbers.
    struct Case {
        const char* what;
        std::string ini;
        size_t toolbar;
        std::u16string dock;
        int32_t row;
        int32_t pos;
    };
    // Dock, row and position are judged one by one: an unknown dock "Form1" gives the design dock
    // but keeps row 1, and an empty dock keeps position 7. A row of -4 is raised to 0, a position
    // of 999999 lowered to kKsToolbarPosMax, and the row "two" reads as 0.
    const Case cases[] = {
        {"no keys: the design dock", "", 0, u"TBDockLeft", 0, 0},
        {"docked elsewhere", "[UserInterface]\r\nToolbarDrawLastDock=TBDockRight\r\nToolbarDrawDockRow=2\r\n"
                             "ToolbarDrawDockPos=140\r\n", 0, u"TBDockRight", 2, 140},
        {"an unknown dock", "[UserInterface]\r\nToolbarOSnapLastDock=Form1\r\nToolbarOSnapDockRow=1\r\n", 8,
         u"TBDockBottom", 1, 0},
        {"an empty dock, a missing row", "[UserInterface]\r\nToolbarCAMLastDock=\r\nToolbarCAMDockPos=7\r\n", 6,
         u"TBDockTop", 0, 7},
        {"rows and positions out of range", "[UserInterface]\r\nToolbarZoomDockRow=-4\r\nToolbarZoomDockPos=999999\r\n",
         7, u"TBDockBottom", 0, kKsToolbarPosMax},
        {"no number", "[UserInterface]\r\nToolbarEditDockRow=two\r\n", 3, u"TBDockTop", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteIni(c.ini);
        TKsIniFile ini(folder.Ini().u16string());
        const KsToolbarLayout layout = LoadToolbarLayout(ini);
        EXPECT_EQ(layout[c.toolbar].dock, c.dock);
        EXPECT_EQ(layout[c.toolbar].row, c.row);
        EXPECT_EQ(layout[c.toolbar].pos, c.pos);
        // Written and read again, every toolbar keeps its place.
        SaveToolbarLayout(ini, layout);
        // A second object on the same path, opened while the first still lives, so the values have
        // to be in the file already and cannot wait for the first one's destructor.
        const TKsIniFile again(folder.Ini().u16string());
        const KsToolbarLayout back = LoadToolbarLayout(again);
        // Covers all the toolbars, including those the case says nothing about and whose values
        // were never compared above.
        for (size_t i = 0; i < layout.size(); ++i) {
            EXPECT_EQ(back[i].dock, layout[i].dock);
            EXPECT_EQ(back[i].row, layout[i].row);
            EXPECT_EQ(back[i].pos, layout[i].pos);
        }
    }
    // The keys as the settings file names them.
    KsToolbarLayout layout = ksDefaultToolbarLayout();
    // Index 8 is OSnap, whose design dock is the bottom one. Left, 3 and 25 differ from what it
    // starts with, so finding them in the file proves that they were written.
    layout[8] = {u"TBDockLeft", 3, 25, true};
    TKsIniFile ini(folder.Ini().u16string());
    SaveToolbarLayout(ini, layout);
    // Read as plain text and not through LoadToolbarLayout: a key misspelt alike in loading and
    // saving would survive the round trip but lose the settings of existing files.
    const std::string text = folder.ReadIni();
    EXPECT_NE(text.find("ToolbarOSnapLastDock=TBDockLeft"), std::string::npos);
    EXPECT_NE(text.find("ToolbarOSnapDockRow=3"), std::string::npos);
    EXPECT_NE(text.find("ToolbarOSnapDockPos=25"), std::string::npos);
    // Commands was not touched, yet its dock is in the file: saving writes toolbars that stand at
    // their design place too.
    EXPECT_NE(text.find("ToolbarCommandsLastDock=TBDockBottom"), std::string::npos);
}

} // namespace
