// The property window without windows: the type list of a selection, the rows of one type, of
// every type and of the drawing, differing values, groups, the divider, and the layout and
// scroll arithmetic of many rows.
#include "engine/dialogs/dlg_propwnd.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_circle.h"
#include "engine/window/tests/wnd_block_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>

namespace {

// The built-in English texts for the tests of this file.
class EnglishTexts {
public:
    // The table is cleared before it is filled, so no text from an earlier test remains among the
    // defaults.
    EnglishTexts()
    {
        yqLangClear();
        yqLangAddDefaults();
    }
    ~EnglishTexts() { yqLangClear(); }
    // A copy would clear the shared language table when it was destroyed, while the first object
    // still relied on it.
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;
};

// A view that remembers what it was told to show.
class RecordingPropView final : public DlgPropView {
public:
    // The log belongs to the fixture, so it can still be read after the window has destroyed its
    // view. The shown value starts at -1, which tells a view that was never shown or hidden from
    // one that was hidden (0) or shown (1).
    struct Log {
        std::vector<std::u16string> items;
        bool itemsEnabled = false;
        DlgPropPlacement placed;
        int shown = -1;
        int repaints = 0;
        bool destroyed = false;
    };
    explicit RecordingPropView(Log& target) : log(target) {}
    bool Create(ZvPropWnd&, YqWindowHandle parent) override { return made = parent != nullptr; }
    bool Exists() const override { return made; }
    void Destroy() override
    {
        made = false;
        // This is set by an explicit Destroy call only; the view's destructor does not touch it.
        log.destroyed = true;
    }
    YqWindowHandle Frame() const override { return nullptr; }
    int32_t FontHeight() const override { return 13; }
    int32_t TypeListHeight() const override { return 21; }
    void SetTypeItems(const std::vector<std::u16string>& items, bool enabled) override
    {
        log.items = items;
        log.itemsEnabled = enabled;
    }
    void Place(const DlgPropPlacement& placement) override { log.placed = placement; }
    void Show(bool shown) override { log.shown = shown ? 1 : 0; }
    void Repaint() override { ++log.repaints; }

private:
    Log& log;
    bool made = false;
};

class DlgPropWnd : public WndBlockFixture {
protected:
    DlgPropWnd()
    {
        // The drawing window gets its block before the property window connects to it, so there is
        // a drawing to read from the start. The link is then set on both sides.
        EXPECT_TRUE(wnd->SetBlock(model, false));
        props = std::make_unique<ZvPropWnd>(std::make_unique<RecordingPropView>(log));
        EXPECT_TRUE(props->Create(wndTestParentOf()));
        props->Connect(wnd->Handle());
        wnd->propWnd = props->Handle();
    }
    ~DlgPropWnd() override { props.reset(); }

    static YqWindowHandle wndTestParentOf()
    {
        static int parent = 0;
        return &parent;
    }
    ZvDbLine* SelectedLine(double length, uint32_t colour = 1)
    {
        // Lines start at the origin and run along x, so lines of different lengths share their
        // start point and differ at the end. The tests of equal and differing values rest on this.
        ZvDbLine* line = Line(*model, {0.0, 0.0}, {length, 0.0});
        line->StoreColor(colour);
        EXPECT_TRUE(model->SelectEnt(*line, true));
        return line;
    }
    ZvDbCircle* SelectedCircle()
    {
        auto* circle = static_cast<ZvDbCircle*>(model->AddEntity(std::make_unique<ZvDbCircle>(model)));
        EXPECT_NE(circle, nullptr);
        circle->SetRadius(5.0);
        EXPECT_TRUE(model->SelectEnt(*circle, true));
        return circle;
    }
    // Returns the first row with the id, or null. The pointer leads into the window's own list, so
    // it must be fetched again after each update or change of type.
    const ZvPropRow* RowOf(int32_t id) const
    {
        for (const ZvPropRow& row : props->Rows())
            if (row.id == id)
                return &row;
        return nullptr;
    }
    int32_t PropertyRows() const
    {
        return static_cast<int32_t>(
            std::count_if(props->Rows().begin(), props->Rows().end(), [](const ZvPropRow& r) { return !r.IsGroup(); }));
    }

    // The order of these members matters: the texts come first and go last, and the log must
    // outlive the window, whose view writes to it.
    const EnglishTexts english;
    RecordingPropView::Log log;
    std::unique_ptr<ZvPropWnd> props;
};

constexpr int32_t kLineStartX = kLinePropX0; // a line's own row

TEST_F(DlgPropWnd, TheTypeListNamesNoSelectionOneTypeSeveralTypesAndTheirCounts)
{
    // A filter of 0 beside a selection stands for the type code of the first selected entity,
    // which is looked up in the check. The count appears in the label of a lone type only from two
    // entities on, but for every type once there are several, so one line reads Line alone and
    // Line (1) beside a circle.
    const struct {
        int lines;
        int circles;
        std::vector<std::u16string> items;
        int32_t filter;
    } cases[] = {
        {0, 0, {u"No selection"}, kPropFilterDrawing},
        {1, 0, {u"Line"}, 0},
        {2, 0, {u"Line (2)"}, 0},
        {1, 1, {u"All (2)", u"Line (1)", u"Circle (1)"}, kPropFilterAll},
        {2, 3, {u"All (5)", u"Line (2)", u"Circle (3)"}, kPropFilterAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines * 10 + c.circles);
        // Entities of earlier cases stay in the model; only the selection is emptied, and only the
        // selection is counted.
        model->Unselect();
        for (int i = 0; i < c.lines; ++i)
            SelectedLine(10.0 + i);
        for (int i = 0; i < c.circles; ++i)
            SelectedCircle();
        props->Update(true);
        EXPECT_EQ(props->TypeItems(), c.items);
        EXPECT_EQ(log.items, c.items);
        EXPECT_TRUE(log.itemsEnabled);
        if (c.filter != 0 || c.lines + c.circles == 0)
            EXPECT_EQ(props->TypeFilter(), c.filter);
        else
            EXPECT_EQ(props->TypeFilter(), model->Selection().FirstNode()->entity->TypeCode());
        // An update that rebuilds the rows leaves no row current, since an old index could point
        // at another property.
        EXPECT_EQ(props->CurrentRow(), -1);
    }
}

TEST_F(DlgPropWnd, NothingSelectedListsTheDrawingRowsAndOneTypeListsAllItsRows)
{
    props->Update(true);
    EXPECT_EQ(static_cast<int32_t>(props->Rows().size()), wnd->PropRowCount());
    EXPECT_TRUE(props->Rows().front().IsGroup());

    ZvDbLine* line = SelectedLine(10.0);
    props->Update(true);
    EXPECT_EQ(static_cast<int32_t>(props->Rows().size()), line->GetPropRowCountAll());
    ASSERT_NE(RowOf(kLineStartX), nullptr);
    std::u16string text;
    // A row's text can come from the entity's own properties or from its general rows, so the
    // second is asked when the first does not know the id.
    ASSERT_TRUE(line->GetPropText(kLineStartX, text) || line->GetGeneralRowText(kLineStartX, text));
    EXPECT_EQ(RowOf(kLineStartX)->valueText, text);
}

TEST_F(DlgPropWnd, ValuesThatDifferShowVariesAndEqualOnesShowTheirText)
{
    SelectedLine(10.0, 1);
    SelectedLine(20.0, 1);
    props->Update(true);
    const ZvPropRow* startX = RowOf(kLineStartX);
    ASSERT_NE(startX, nullptr);
    EXPECT_FALSE(startX->varies);
    std::u16string colour;
    ASSERT_TRUE(wnd->PropRowGetText(5003, props->TypeFilter(), colour));
    // The comparison is with the marker kWndPropVaries and not with the *VARIES* text that a row
    // shows in its place.
    EXPECT_NE(colour, kWndPropVaries);

    // The end point differs between the two lines.
    bool anyVaries = false;
    // At least one row must differ because the lengths are 10 and 20. Such a row holds the integer
    // 0, so no number of either line is left in it.
    for (const ZvPropRow& row : props->Rows())
        if (row.varies) {
            anyVaries = true;
            EXPECT_EQ(row.valueText, u"*VARIES*");
            EXPECT_EQ(row.intValue, 0);
        }
    EXPECT_TRUE(anyVaries);
}

TEST_F(DlgPropWnd, AllTypesListsOnlyTheCommonRowsAndEachTypeItsOwn)
{
    SelectedLine(10.0);
    ZvDbCircle* circle = SelectedCircle();
    props->Update(true);
    const ZvDbEntity& line = *model->Selection().FirstNode()->entity;
    // With two types chosen together only the general rows remain, so a single entity gives the
    // expected count, and the line's own start row must be missing.
    EXPECT_EQ(static_cast<int32_t>(props->Rows().size()), line.GetGeneralRowCount());
    EXPECT_EQ(RowOf(kLineStartX), nullptr);

    // Items follow the type list: 0 is all types, 1 the line and 2 the circle, in the order in
    // which they were selected.
    props->OnTypeChosen(2);
    EXPECT_EQ(props->TypeFilter(), circle->TypeCode());
    EXPECT_EQ(static_cast<int32_t>(props->Rows().size()), circle->GetPropRowCountAll());
    props->OnTypeChosen(1);
    EXPECT_NE(RowOf(kLineStartX), nullptr);
    // An item the list does not hold changes nothing.
    props->OnTypeChosen(7);
    EXPECT_EQ(props->TypeItem(), 1);
}

TEST_F(DlgPropWnd, EveryTypeOfALargeSelectionIsCountedPastThirty)
{
    std::set<uint16_t> codes;
    // Tries codes in turn until 35 different types are selected. Codes that make no entity are
    // passed over, and the set is keyed by the type the entity reports, so two codes leading to
    // one type count once.
    for (uint16_t code = 1; code < 2000 && codes.size() < 35; ++code) {
        ZvDbEntity* entity = model->NewEntity(code, false);
        if (!entity || codes.count(entity->TypeCode()))
            continue;
        // Only an entity that was really selected adds its type, which keeps the set equal to what
        // the window has to list.
        if (model->SelectEnt(*entity, true))
            codes.insert(entity->TypeCode());
    }
    ASSERT_GT(codes.size(), 30u) << "too few entity classes to pass the old limit";
    SelectedLine(3.0);
    props->Update(true);
    const int32_t selected = model->Selection().Count();
    EXPECT_EQ(props->TotalSelected(), selected);
    EXPECT_EQ(props->TypeItems().front(), yqFormatPrintf(u"All (%d)", {selected}));
    // The line selected above may be of a type already in the set; inserting it again then changes
    // nothing, so the expected size is right either way.
    codes.insert(kEntTypeLine);
    EXPECT_EQ(props->Types().size(), codes.size());
    // The list has one item more than there are types, for the entry that covers them all.
    EXPECT_EQ(props->TypeItems().size(), props->Types().size() + 1);
}

TEST_F(DlgPropWnd, TheDividerTakesOnlyValuesStrictlyBetweenAFifthAndFourFifths)
{
    EXPECT_EQ(props->Divider(), kPropDividerDefault);
    // Both limits are outside: 0.2 and 0.8 are refused while 0.2000001 and 0.7999999 are taken.
    // NaN is refused as well, which a test for being inside the range gives, since every ordering
    // comparison with NaN is false. After a refusal the former value stays.
    const struct {
        double value;
        bool taken;
    } cases[] = {{0.5, true}, {0.2, false}, {0.8, false}, {0.2000001, true}, {0.7999999, true},
                 {0.1, false}, {0.95, false}, {-1.0, false}, {std::nan(""), false}, {0.3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const double before = props->Divider();
        EXPECT_EQ(props->SetDivider(c.value), c.taken);
        EXPECT_EQ(props->Divider(), c.taken ? c.value : before);
    }
}

TEST_F(DlgPropWnd, ACollapsedGroupHidesItsRowsKeepsTheGapAndSurvivesARebuild)
{
    props->Update(true);
    const auto& rows = props->Rows();
    // The second group: its rows and the gap before the next group.
    size_t second = 0;
    // The search starts at 1 because the first row is the head of the first group.
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].IsGroup() && rows[i].group >= 1) {
            second = i;
            break;
        }
    ASSERT_GT(second, 0u);
    // The number is copied because rows refers to the window's own list, which the update further
    // down builds anew.
    const int32_t group = rows[second].group;
    const int32_t before = props->TotalHeight();
    size_t members = 0;
    for (size_t i = second + 1; i < rows.size() && !rows[i].IsGroup(); ++i)
        ++members;
    ASSERT_GT(members, 0u);

    EXPECT_TRUE(props->ToggleGroup(group));
    // Only the members lose their height; the head and the gap remain. With three members in rows
    // 17 high the total falls by 51.
    EXPECT_EQ(props->TotalHeight(), before - static_cast<int32_t>(members) * props->RowHeight());
    // The rebuild makes new rows, so the collapsed state has to be kept by group number outside
    // them.
    props->Update(true);
    EXPECT_TRUE(props->GroupCollapsed(group));
    EXPECT_EQ(props->TotalHeight(), before - static_cast<int32_t>(members) * props->RowHeight());
    EXPECT_TRUE(props->ToggleGroup(group));
    EXPECT_EQ(props->TotalHeight(), before);
    // Groups that can be folded run from 1 to kPropGroupStates - 1, and the numbers just outside
    // both ends are refused.
    EXPECT_FALSE(props->ToggleGroup(0));
    EXPECT_FALSE(props->ToggleGroup(kPropGroupStates));
}

TEST_F(DlgPropWnd, WithoutADrawingTheListIsDisabledAndEmptyOfRows)
{
    SelectedLine(1.0);
    props->Update(true);
    EXPECT_FALSE(props->Rows().empty());
    // The drawing window drops its link before it goes. The property window still holds the old
    // handle, so its next update has to find out by itself that there is no window behind it.
    wnd->propWnd = 0;
    wnd.reset();
    props->Update(true);
    EXPECT_TRUE(props->Rows().empty());
    EXPECT_FALSE(log.itemsEnabled);
    EXPECT_EQ(log.items, std::vector<std::u16string>{u"No selection"});
}

TEST_F(DlgPropWnd, DisabledItNeitherUpdatesNorResizesAndDestroyUnlinksTheWindow)
{
    props->SetEnabled(false);
    EXPECT_EQ(log.shown, 0);
    SelectedLine(1.0);
    props->Update(true);
    // The selected line is not seen while the window is disabled: the list still says what it said
    // when the window was connected.
    EXPECT_TRUE(props->TypeItems() == std::vector<std::u16string>{u"No selection"});
    props->Resize(0, 0, 400, 500);
    // The same size is placed once the window is enabled again, which shows that the disabled
    // state alone held it back.
    EXPECT_NE(log.placed.width, 400);
    props->SetEnabled(true);
    props->Resize(0, 0, 400, 500);
    EXPECT_EQ(log.placed.width, 400);

    props->Destroy();
    EXPECT_EQ(wnd->LinkedPropWindow(), nullptr);
    EXPECT_TRUE(log.destroyed);
    // The object itself is still alive in props; what has ended is its standing as a property
    // window, so its address must no longer pass as one.
    EXPECT_FALSE(ZvPropWnd::IsPropWnd(props.get()));
}

TEST_F(DlgPropWnd, EitherSideGoesFirstAndTheOtherGoesOnWithoutFollowingTheLink)
{
    dlgInstallPropWindowHooks();
    ZvDbLine* line = SelectedLine(10.0);
    props->Update(true);
    ASSERT_FALSE(props->Rows().empty());

    // The property window goes first while it no longer names the drawing window (a host
    // linked it elsewhere): the drawing window's link is all that is left of it.
    props->Connect(0);
    props.reset();
    // The drawing window still holds the handle it was given, and looking it up must give null and
    // not a pointer to the destroyed object.
    EXPECT_EQ(wnd->LinkedPropWindow(), nullptr);
    // The box from -1,-1 to 11,1 encloses the line from 0 to 10. This and the next calls are ones
    // where the drawing window may tell its property window something, so each has to work with
    // the link dead.
    wnd->BoxSelect({-1.0, -1.0, 11.0, 1.0}, true, false, false);
    EXPECT_TRUE(line->IsSelected());
    wnd->OnViewChanged();
    const uint32_t colourBefore = line->Color();
    EXPECT_TRUE(wnd->PropRowSetText(u"3", kEntTypeLine, kEntPropColor));
    EXPECT_NE(line->Color(), colourBefore);

    // The other order: the drawing window goes first, the property window shows nothing and
    // goes last.
    props = std::make_unique<ZvPropWnd>(std::make_unique<RecordingPropView>(log));
    ASSERT_TRUE(props->Create(wndTestParentOf()));
    props->Connect(wnd->Handle());
    wnd->LinkPropWindow(props->Handle());
    // Looking up the fresh handle must give the new object, which shows that the earlier null came
    // from the window being gone and not from the lookup.
    EXPECT_EQ(wnd->LinkedPropWindow(), props.get());
    EXPECT_FALSE(props->Rows().empty());
    wnd.reset();
    props->Update(true);
    EXPECT_TRUE(props->Rows().empty());
    // Each of these calls would normally reach the drawing window; with it gone they must return
    // and leave the rows empty.
    props->OnTypeChosen(0);
    props->RefreshValues();
    props->Resize(0, 0, 300, 400);
    EXPECT_TRUE(props->Rows().empty());
    props.reset();
}

TEST_F(DlgPropWnd, SizesAHostHandsInAreTakenWithoutOverflowAndNegativeOnesAsNothing)
{
    SelectedLine(1.0);
    props->Update(true);
    // The position is given at the ends of the integer range too, so sums of position and size
    // would overflow in 32 bits: INT32_MAX plus 1 no longer fits. Whatever the input, the placed
    // sizes must not be negative.
    const struct {
        int32_t width;
        int32_t height;
    } cases[] = {{-100, -100}, {0, 0}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 50}, {50, INT32_MIN}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        props->Resize(INT32_MIN, INT32_MAX, c.width, c.height);
        EXPECT_GE(log.placed.gridWidth, 0);
        EXPECT_GE(log.placed.gridHeight, 0);
        EXPECT_GE(log.placed.typeListWidth, 0);
        props->OnVScroll(DlgPropScroll::PageDown, 0);
        // The largest thumb position must be limited to the scroll range; unchecked arithmetic on
        // it could turn the offset negative.
        props->OnVScroll(DlgPropScroll::ThumbTrack, INT32_MAX);
        EXPECT_GE(props->ScrollOffset(), 0);
        EXPECT_EQ(props->RowAt(INT32_MIN / 2), -1);
        props->OnPress(INT32_MAX, 5);
        // A drag this far left gives no value between a fifth and four fifths, so the divider
        // keeps its default.
        props->DragDivider(INT32_MIN);
        EXPECT_EQ(props->Divider(), kPropDividerDefault);
    }
}

TEST_F(DlgPropWnd, TheButtonsLieRightOfTheTypeListAndTheFirstFlipsPickAdd)
{
    props->Update(true);
    props->Resize(0, 0, 300, 400);
    const int32_t side = props->ButtonSide();
    const int32_t left = 300 - kPropButtonsFromRight;
    const int32_t y = kPropTypeListY + 5;
    // Button n starts at left + n * (side + gap), and its edges do not belong to it. So left + 1
    // hits button 0 while left itself hits none, and the place after the third button gives -1. In
    // height the 21 comes from the view's TypeListHeight, and both the top and that bottom line
    // are outside.
    const struct {
        int32_t x;
        int32_t y;
        int32_t button;
    } cases[] = {
        {left + 1, y, 0},
        {left, y, -1}, // the edge is outside
        {left + side + kPropButtonGap + 1, y, 1},
        {left + 2 * (side + kPropButtonGap) + side - 1, y, 2},
        {left + 3 * (side + kPropButtonGap) + 1, y, -1},
        {left + 1, kPropTypeListY, -1},
        {left + 1, kPropTypeListY + 21, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        EXPECT_EQ(props->ButtonAt(c.x, c.y), c.button);
    }
    const bool pickAdd = dbState().pickAdd;
    // The flag is in the state shared by the whole program. The second press proves that the
    // button flips it and also puts the old value back for later tests.
    props->PressButton(0);
    EXPECT_NE(dbState().pickAdd, pickAdd);
    props->PressButton(0);
    EXPECT_EQ(dbState().pickAdd, pickAdd);
}

// Rows for the layout: groups of the given sizes, group indexes from 1.
std::vector<ZvPropRow> GroupedRows(const std::vector<int>& sizes)
{
    std::vector<ZvPropRow> rows;
    int32_t group = 1;
    int32_t id = 100;
    for (const int size : sizes) {
        ZvPropRow head;
        // Heads get a group number and no id, while the rows below get an id and no group, so the
        // two kinds can be told apart.
        head.group = group++;
        rows.push_back(head);
        for (int i = 0; i < size; ++i) {
            ZvPropRow row;
            row.id = id++;
            rows.push_back(row);
        }
    }
    return rows;
}

TEST(DlgPropLayout, RowsStackWithAGapAfterEachGroupAndCollapsedRowsTakeNoHeight)
{
    std::array<uint8_t, kPropGroupStates> collapsed{};
    // The total is 17 for each head and visible row, plus 8 between groups. For groups of 3 and 2
    // that is 7 * 17 + 8 = 127, and with the first collapsed 4 * 17 + 8 = 76. A collapsed group
    // keeps its gap, so three of them still have two gaps, 16. A group with no rows at all brings
    // no gap, and none follows the last group.
    const struct {
        std::vector<int> sizes;
        std::vector<int32_t> collapsedGroups;
        int32_t total;
    } cases[] = {
        {{3}, {}, 4 * 17},
        {{3, 2}, {}, 7 * 17 + 8},
        {{3, 2}, {1}, 4 * 17 + 8},
        {{3, 2}, {2}, 5 * 17 + 8},
        {{0, 2}, {}, 4 * 17},
        {{1, 1, 1}, {1, 2, 3}, 3 * 17 + 16},
        {{400}, {}, 401 * 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizes.size());
        // The array is shared by the cases, so the flags of the case before are cleared first.
        collapsed.fill(0);
        for (const int32_t g : c.collapsedGroups)
            collapsed[static_cast<size_t>(g)] = 1;
        std::vector<ZvPropRow> rows = GroupedRows(c.sizes);
        EXPECT_EQ(dlgPropLayoutRows(rows, collapsed, 17), c.total);
        // Tops never go down, and the last of many rows still has its place.
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_GE(rows[i].top, rows[i - 1].top);
    }
    std::vector<ZvPropRow> many = GroupedRows({400});
    collapsed.fill(0);
    dlgPropLayoutRows(many, collapsed, 17);
    EXPECT_EQ(many.size(), 401u);
    // The head is at 0 and the first row at 17, so the 400th row lies at 6800.
    EXPECT_EQ(many.back().top, 400 * 17);
}

TEST(DlgPropLayout, ScrollingStepsStopsAtTheTopAndEndsThreePixelsBelowTheLastRow)
{
    constexpr int32_t total = 401 * 17; // more than 300 rows
    constexpr int32_t visible = 250;
    // A line is 10 and a page 50, and the result is held between 0 and total - visible + 3, here
    // 6817 - 250 + 3 = 6570. LineUp from 5 would give -5 and stops at 0; PageDown from 6557 would
    // give 6607 and stops at 6570. The thumb is used only by the two thumb codes, which take it as
    // the new offset.
    const struct {
        DlgPropScroll code;
        int32_t offset;
        int32_t thumb;
        int32_t expected;
    } cases[] = {
        {DlgPropScroll::LineDown, 0, 0, 10},
        {DlgPropScroll::LineUp, 5, 0, 0},
        {DlgPropScroll::PageDown, 100, 0, 150},
        {DlgPropScroll::PageUp, 30, 0, 0},
        {DlgPropScroll::ThumbTrack, 0, 4000, 4000},
        {DlgPropScroll::ThumbPosition, 0, total, total - visible + 3},
        {DlgPropScroll::PageDown, total - visible - 10, 0, total - visible + 3},
        {DlgPropScroll::LineDown, total - visible + 3, 0, total - visible + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code) * 100000 + c.offset);
        EXPECT_EQ(dlgPropScrollTo(c.code, c.offset, c.thumb, total, visible), c.expected);
    }
}

TEST_F(DlgPropWnd, TheLayoutShowsTheScrollBarOnlyWhenRowsDoNotFit)
{
    props->Update(true);
    // At this height all rows fit, so the grid takes the width a bar would need: 240 - 6 = 234.
    // The 21 in the sums below is the view's TypeListHeight, which gives a grid top of 34 and a
    // grid height of 1960.
    props->Resize(0, 0, 240, 2000);
    EXPECT_FALSE(log.placed.scrollShown);
    EXPECT_EQ(log.placed.gridWidth, 240 - 6);
    EXPECT_EQ(log.placed.gridTop, 21 + 1 + 12);
    EXPECT_EQ(log.placed.gridHeight, 2000 - 22 - 18);
    // While the bar is hidden its position is half the total height and has nothing to do with the
    // offset; once shown, it follows the offset.
    EXPECT_EQ(log.placed.scrollPos, props->TotalHeight() / 2);
    EXPECT_EQ(log.placed.typeListWidth, 240 - 95);
    EXPECT_EQ(log.placed.buttonsX, 240 - 85);

    // The rows no longer fit, so the bar appears and the grid narrows from 234 to 220.
    props->Resize(0, 0, 240, 200);
    EXPECT_TRUE(log.placed.scrollShown);
    EXPECT_EQ(log.placed.gridWidth, 240 - 15 - 5);
    // The thumb is far past the end, so the offset stops where the last row has three pixels below
    // it.
    props->OnVScroll(DlgPropScroll::ThumbPosition, 100000);
    EXPECT_EQ(props->ScrollOffset(), props->TotalHeight() - log.placed.gridHeight + 3);
    EXPECT_EQ(log.placed.scrollPos, props->ScrollOffset());
    // Grown tall again, everything fits and the offset goes back to the top.
    props->Resize(0, 0, 240, 2000);
    EXPECT_EQ(props->ScrollOffset(), 0);
}

TEST(DlgPropRow, TheVariesMarkerShowsTheLanguageTextAndTheIntegerIsReadFromTheText)
{
    // The marker must match exactly, in the case of its letters too, so #_varies_# stays ordinary
    // text. The number is read from the start of the text up to the first character that does not
    // belong to it: -7 mm gives -7 and 3.75 gives 3. Text without a number gives 0, and so does
    // 99999999999, which is above the 32-bit limit of 2147483647 and is not cut down to it.
    const struct {
        std::u16string_view text;
        std::u16string_view shown;
        bool varies;
        int32_t value;
    } cases[] = {
        {u"#_VaRiEs_#", u"*VARIES*", true, 0}, {u"#_varies_#", u"#_varies_#", false, 0},
        {u"12", u"12", false, 12},            {u"-7 mm", u"-7 mm", false, -7},
        {u"3.75", u"3.75", false, 3},         {u"abc", u"abc", false, 0},
        {u"99999999999", u"99999999999", false, 0},
    };
    // The shown *VARIES* comes from the language table, so the texts have to be in place before a
    // row is given the marker.
    const EnglishTexts english;
    for (const auto& c : cases) {
        ZvPropRow row;
        row.SetValueText(c.text);
        EXPECT_EQ(row.valueText, c.shown);
        EXPECT_EQ(row.varies, c.varies);
        EXPECT_EQ(row.intValue, c.value) << std::string(c.text.begin(), c.text.end());
    }
    ZvPropRow row;
    // The 9000 characters must exceed kPropWndValueTextMax, so that the text is really cut and
    // ends at exactly that length.
    row.SetValueText(std::u16string(9000, u'x'));
    EXPECT_EQ(row.valueText.size(), kPropWndValueTextMax);
}

} // namespace
