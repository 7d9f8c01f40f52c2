// Behaviour of the intrusive owning list, its small value tests and the simple node list.
#include "engine/base/simlist.h"
#include "engine/base/yqlist.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Counts its own destruction, which lets a test see whether the list deleted an item, kept it or
// handed it back. With a null counter the destruction goes uncounted.
struct Item : CYqObject {
    explicit Item(uint64_t i, int* counter = nullptr) : CYqObject(i, 0, 0), deaths(counter) {}
    ~Item() override
    {
        if (deaths)
            ++*deaths;
    }
    // Borrowed, not owned: the counter must outlive the item, and so also the list that holds the
    // item.
    int* deaths;
};

// Builds the same text from both ends, so a broken back link shows up even when the forward order
// is right. Ids are joined without a separator, which is clear only while they have one digit.
std::string Ids(const CYqList& list)
{
    std::string s, back;
    for (CYqObject* p = list.First(); p; p = p->Next())
        s += std::to_string(p->id);
    // Each id goes in front of those already collected: walking back over 1, 2, 3 gives "3", "23"
    // and then "123", the same as the forward walk.
    for (CYqObject* p = list.Last(); p; p = p->Previous())
        back.insert(0, std::to_string(p->id));
    EXPECT_EQ(s, back) << "forward and backward walks disagree";
    if (list.First()) {
        EXPECT_EQ(list.First()->Previous(), nullptr);
    }
    if (list.Last()) {
        EXPECT_EQ(list.Last()->Next(), nullptr);
    }
    return s;
}

// The id of the cursor, or 0 when there is none.
uint64_t CurrentId(const CYqList& list)
{
    // An item whose id is 0 reads the same as no cursor at all, so a test that has to tell the two
    // apart needs other ids.
    return list.Current() ? list.Current()->id : 0;
}

// A list of items 1..n with the deaths counted; finds items by id.
struct Numbered : testing::Test {
    // Each append moves the cursor to the new item, so afterwards it stands on item n. Tests that
    // need it elsewhere set it after this call.
    void Fill(int n)
    {
        for (int i = 1; i <= n; ++i)
            EXPECT_NE(list.Append(std::make_unique<Item>(i, &deaths)), nullptr);
    }
    // Gives null for an id that is not in the list. The case tables rely on this, as their 0 turns
    // into a null argument when the list was filled from 1.
    CYqObject* At(uint64_t id) const
    {
        for (CYqObject* p = list.First(); p; p = p->Next())
            if (p->id == id)
                return p;
        return nullptr;
    }
    // Declared before the list on purpose of order: members are destroyed in reverse, so the
    // counter still exists while the list deletes its items.
    int deaths = 0;
    CYqList list;
};

} // namespace

TEST(YqList, AppendOrPrependOnEmptyListMakesItemFirstLastAndCurrent)
{
    for (const bool prepend : {false, true}) {
        CYqList list;
        auto item = std::make_unique<Item>(1);
        // Only the chosen branch runs, so the item is moved from once.
        CYqObject* a = prepend ? list.Prepend(std::move(item)) : list.Append(std::move(item));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(list.First(), a);
        EXPECT_EQ(list.Last(), a);
        EXPECT_EQ(list.Current(), a);
        EXPECT_EQ(a->Next(), nullptr);
        EXPECT_EQ(a->Previous(), nullptr);
        EXPECT_EQ(a->Owner(), &list);
    }
}

TEST_F(Numbered, InsertionsPlaceTheItemAndMakeItCurrent)
{
    Fill(3);
    EXPECT_NE(list.Prepend(std::make_unique<Item>(0)), nullptr);
    EXPECT_EQ(Ids(list), "0123");
    EXPECT_EQ(CurrentId(list), 0u);
    EXPECT_NE(list.InsertAfter(At(1), std::make_unique<Item>(7)), nullptr);
    EXPECT_EQ(Ids(list), "01723");
    EXPECT_EQ(CurrentId(list), 7u);
    EXPECT_NE(list.InsertAfter(At(3), std::make_unique<Item>(8)), nullptr);
    EXPECT_EQ(Ids(list), "017238");
    EXPECT_EQ(list.Last()->id, 8u);
    // A null position means "before everything": the item becomes the new first one, as with
    // Prepend.
    EXPECT_NE(list.InsertAfter(nullptr, std::make_unique<Item>(9)), nullptr);
    EXPECT_EQ(Ids(list), "9017238");
    EXPECT_EQ(CurrentId(list), 9u);
    EXPECT_EQ(list.Count(), 7u);
}

// An item that already has an owner is refused, even by the list that owns it. Linking it a second
// time would overwrite its neighbours' links. The refusal also leaves the order and the cursor as
// they were.
TEST(YqList, AnItemOfOneListIsRefusedByAnother)
{
    CYqList one, two;
    CYqObject* a = one.Append(std::make_unique<Item>(1));
    EXPECT_NE(one.Append(std::make_unique<Item>(2)), nullptr);
    EXPECT_EQ(two.Append(a), nullptr);
    EXPECT_EQ(two.Prepend(a), nullptr);
    EXPECT_EQ(two.InsertAfter(nullptr, a), nullptr);
    EXPECT_EQ(one.Append(a), nullptr);
    EXPECT_EQ(one.InsertAfter(one.Last(), a), nullptr);
    EXPECT_EQ(Ids(one), "12");
    EXPECT_EQ(one.Current(), one.Last());
    EXPECT_TRUE(two.Empty());
    EXPECT_EQ(a->Owner(), &one);
}

TEST(YqList, InsertingAfterAnItemOfAnotherListIsRefusedAndTheCallerKeepsTheItem)
{
    int deaths = 0;
    CYqList one, two;
    CYqObject* foreign = one.Append(std::make_unique<Item>(1, &deaths));
    auto item = std::make_unique<Item>(2, &deaths);
    // std::move only casts, and ownership passes when the list accepts the item. After a refusal
    // the pointer is therefore still filled, and the same item can be offered again below, where
    // the successful append empties it.
    EXPECT_EQ(two.InsertAfter(foreign, std::move(item)), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Owner(), nullptr);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Ids(one), "1");
    EXPECT_TRUE(two.Empty());
    CYqObject* const taken = two.Append(std::move(item));
    EXPECT_EQ(taken, two.First());
    EXPECT_EQ(item, nullptr);
}

TEST(YqList, ClearAndDestructionDeleteEveryItem)
{
    int deaths = 0;
    {
        CYqList list;
        for (int i = 0; i < 5; ++i)
            EXPECT_NE(list.Append(std::make_unique<Item>(i, &deaths)), nullptr);
        list.Clear();
        EXPECT_EQ(deaths, 5);
        EXPECT_EQ(list.First(), nullptr);
        EXPECT_EQ(list.Last(), nullptr);
        EXPECT_EQ(list.Current(), nullptr);
        // A cleared list can be used again. This sixth item is not cleared by hand, so the final
        // count of 6 shows that the destructor deletes what is left.
        EXPECT_NE(list.Append(std::make_unique<Item>(9, &deaths)), nullptr);
    }
    EXPECT_EQ(deaths, 6);
}

TEST_F(Numbered, DetachAllHandsOverEveryItemUnlinkedAndAlive)
{
    Fill(3);
    // The items come back in list order with links and owner reset. The reset owner is what allows
    // another list to accept them below, since an owned item would be refused.
    std::vector<std::unique_ptr<CYqObject>> items = list.DetachAll();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(deaths, 0);
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->id, i + 1);
        EXPECT_EQ(items[i]->Next(), nullptr);
        EXPECT_EQ(items[i]->Previous(), nullptr);
        EXPECT_EQ(items[i]->Owner(), nullptr);
    }
    CYqList other;
    for (auto& item : items)
        EXPECT_NE(other.Append(std::move(item)), nullptr);
    EXPECT_EQ(Ids(other), "123");
}

TEST_F(Numbered, DeleteOfAMissingItemFailsAndLeavesNoCurrentItem)
{
    Fill(3);
    CYqList other;
    CYqObject* stranger = other.Append(std::make_unique<Item>(9));
    EXPECT_FALSE(list.Delete(stranger));
    EXPECT_EQ(list.Current(), nullptr);
    // The failed delete above has already emptied the cursor, so it is set again. Otherwise the
    // null case would find it empty whatever Delete did.
    list.SetCurrent(At(2));
    EXPECT_FALSE(list.Delete(nullptr));
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(Ids(list), "123");
    EXPECT_EQ(Ids(other), "9");
    EXPECT_EQ(deaths, 0);
}

TEST_F(Numbered, DeleteMovesTheCursorToTheSuccessorOrToThePredecessorOfTheLastItem)
{
    Fill(4);
    // The cursor stood on item 4 after filling, yet it ends on 3. Delete places it next to the
    // deleted item wherever it was before, unlike DeleteLast.
    EXPECT_TRUE(list.Delete(At(2)));
    EXPECT_EQ(Ids(list), "134");
    EXPECT_EQ(CurrentId(list), 3u);
    // Item 4 has no successor, so the cursor goes to its predecessor 3.
    EXPECT_TRUE(list.Delete(At(4)));
    EXPECT_EQ(Ids(list), "13");
    EXPECT_EQ(CurrentId(list), 3u);
    EXPECT_TRUE(list.Delete(At(1)));
    EXPECT_EQ(Ids(list), "3");
    EXPECT_EQ(CurrentId(list), 3u);
    EXPECT_TRUE(list.Delete(At(3)));
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(deaths, 4);
}

TEST_F(Numbered, DeleteLastMovesTheCursorOnlyWhenItStoodOnTheDeletedItem)
{
    EXPECT_FALSE(list.DeleteLast());
    Fill(4);
    list.SetCurrent(At(2));
    // The cursor on item 2 stays there when item 4 goes. In the second round it stands on 3, the
    // item being deleted, and has to step back to 2 so that it does not point at freed memory.
    EXPECT_TRUE(list.DeleteLast());
    EXPECT_EQ(Ids(list), "123");
    EXPECT_EQ(CurrentId(list), 2u);
    list.SetCurrent(At(3));
    EXPECT_TRUE(list.DeleteLast());
    EXPECT_EQ(CurrentId(list), 2u);
    EXPECT_EQ(deaths, 2);
}

TEST(YqList, DeleteByIdRemovesEveryMatchWhileWalkingAndRewindsTheCursor)
{
    int deaths = 0;
    CYqList list;
    // The matches lie at the head, in neighbouring pairs and at the tail. A walk that read the
    // next link from a deleted item, or skipped one after a deletion, would fail here.
    for (uint64_t id : {1, 1, 2, 1, 1, 3, 1})
        EXPECT_NE(list.Append(std::make_unique<Item>(id, &deaths)), nullptr);
    list.SetCurrent(list.Last());
    EXPECT_EQ(list.DeleteById(1), 5);
    EXPECT_EQ(Ids(list), "23");
    EXPECT_EQ(list.Current(), list.First());
    EXPECT_EQ(deaths, 5);

    EXPECT_EQ(list.DeleteById(7), 0);
    EXPECT_EQ(Ids(list), "23");

    EXPECT_NE(list.Append(std::make_unique<Item>(0, &deaths)), nullptr);
    EXPECT_EQ(list.DeleteZeroId(), 1);
    EXPECT_EQ(list.DeleteById(2) + list.DeleteById(3), 2);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(deaths, 8);
}

TEST(YqList, GetMaxIdComparesUnsignedSoTheTopBitIsLargest)
{
    CYqList list;
    EXPECT_EQ(list.GetMaxId(), 0u);
    // Read as a signed number this value would be negative and 0x7FFFFFFFFFFFFFFF would win. It
    // stands in the middle of the list so that taking the first or last id would not pass either.
    constexpr uint64_t top = 0x8000000000000001ULL;
    for (uint64_t id : {uint64_t{5}, top, uint64_t{0x7FFFFFFFFFFFFFFF}, uint64_t{7}})
        EXPECT_NE(list.Append(std::make_unique<Item>(id)), nullptr);
    EXPECT_EQ(list.GetMaxId(), top);
}

TEST_F(Numbered, MoveUpExchangesWithThePredecessorAndKeepsTheCursor)
{
    Fill(3);
    list.SetCurrent(At(2));
    list.MoveUp(At(3));
    EXPECT_EQ(Ids(list), "132");
    // Item 1 is already first, so there is no predecessor to exchange with and nothing changes.
    list.MoveUp(At(1));
    EXPECT_EQ(Ids(list), "132");
    list.MoveUp(At(3));
    EXPECT_EQ(Ids(list), "312");
    EXPECT_EQ(CurrentId(list), 2u);
}

TEST_F(Numbered, MovesFollowTheirNoOpRules)
{
    enum Op { After, Before, ToEnd, ToStart };
    struct Case {
        Op op;
        uint64_t item, target; // 0 stands for null
        bool result;
        const char* order;
        uint64_t current; // the cursor starts on item 3
    };
    // Moving 2 after 4 takes it out of 12345 and gives 13425, with the cursor on the moved item. A
    // move that changes nothing leaves the cursor on 3, but the results differ: After and Before
    // return false when the item is already in place, while ToEnd and ToStart return true.
    const Case cases[] = {
        {After, 2, 4, true, "13425", 2},
        {After, 5, 1, true, "15234", 5},
        {After, 2, 5, true, "13452", 2},  // after the last item: moved to the end
        {After, 2, 1, false, "12345", 3}, // already follows the target
        {After, 2, 2, false, "12345", 3},
        {After, 0, 2, false, "12345", 3},
        {After, 2, 0, false, "12345", 3},
        {Before, 4, 2, true, "14235", 4},
        {Before, 4, 1, true, "41235", 4}, // before the first item: moved to the start
        {Before, 1, 2, false, "12345", 3}, // already precedes the target
        {Before, 1, 1, false, "12345", 3},
        {Before, 0, 1, false, "12345", 3},
        {ToEnd, 1, 0, true, "23451", 1},
        {ToEnd, 5, 0, true, "12345", 3}, // already last: nothing changes
        {ToEnd, 0, 0, false, "12345", 3},
        {ToStart, 5, 0, true, "51234", 5},
        {ToStart, 1, 0, true, "12345", 3},
        {ToStart, 0, 0, false, "12345", 3},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh 12345, because the one before it may have changed both
        // order and cursor.
        list.Clear();
        Fill(5);
        list.SetCurrent(At(3));
        CYqObject* const item = At(c.item);
        CYqObject* const target = At(c.target);
        bool result = false;
        switch (c.op) {
        case After: result = list.MoveAfter(item, target); break;
        case Before: result = list.MoveBefore(item, target); break;
        case ToEnd: result = list.MoveToEnd(item); break;
        case ToStart: result = list.MoveToStart(item); break;
        }
        SCOPED_TRACE(testing::Message() << "op " << c.op << " item " << c.item << " target " << c.target);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Ids(list), c.order);
        EXPECT_EQ(CurrentId(list), c.current);
    }
}

TEST_F(Numbered, SwapExchangesAnyTwoItemsAndRewindsTheCursor)
{
    struct Case {
        uint64_t a, b;
        const char* order;
    };
    // Most pairs appear in both argument orders. Neighbours are the delicate ones, as each is the
    // other's link, and pairs with item 1 or 5 must also update the first or last pointer.
    // Swapping 3 with itself succeeds and still rewinds the cursor.
    const Case cases[] = {
        {2, 3, "13245"}, {3, 2, "13245"}, {1, 2, "21345"}, {2, 1, "21345"}, {4, 5, "12354"},
        {5, 4, "12354"}, {1, 5, "52341"}, {5, 1, "52341"}, {2, 4, "14325"}, {1, 3, "32145"},
        {3, 5, "12543"}, {3, 3, "12345"},
    };
    for (const Case& c : cases) {
        list.Clear();
        Fill(5);
        list.SetCurrent(At(4));
        SCOPED_TRACE(testing::Message() << "swap " << c.a << " and " << c.b);
        EXPECT_TRUE(list.Swap(At(c.a), At(c.b)));
        EXPECT_EQ(Ids(list), c.order);
        EXPECT_EQ(list.Current(), list.First());
    }
    list.SetCurrent(At(4));
    // A null argument is a failure and leaves the cursor alone, whereas each successful swap above
    // moved it to the first item.
    EXPECT_FALSE(list.Swap(At(1), nullptr));
    EXPECT_EQ(CurrentId(list), 4u);
}

TEST(YqList, SwapOfTheOnlyTwoItemsKeepsFirstAndLastRight)
{
    CYqList list;
    CYqObject* a = list.Append(std::make_unique<Item>(1));
    CYqObject* b = list.Append(std::make_unique<Item>(2));
    // The two are neighbours and at the same time the two ends, so one swap has to exchange both
    // end pointers as well as the links between them. The later item is passed first.
    EXPECT_TRUE(list.Swap(b, a));
    EXPECT_EQ(Ids(list), "21");
    EXPECT_EQ(list.First(), b);
    EXPECT_EQ(list.Last(), a);
}

namespace {

// Sorts by kind and records every comparison as a pair of ids.
std::vector<std::pair<uint64_t, uint64_t>> calls;
// The braces compile only if each value of kind fits an int. The kinds used here are 16-bit, so
// the difference stays within plus or minus 65535 and cannot overflow.
int ByKind(const CYqObject* a, const CYqObject* b)
{
    calls.emplace_back(a->id, b->id);
    return int{a->kind} - int{b->kind};
}
int AllEqual(const CYqObject* a, const CYqObject* b)
{
    calls.emplace_back(a->id, b->id);
    return 0;
}

// Appends in the given order, which leaves the cursor on the last item. Ids name the original
// positions, so a test can see how items of equal kind ended up.
void FillKinds(CYqList& list, std::initializer_list<std::pair<uint64_t, uint16_t>> items)
{
    for (const auto& [id, kind] : items) {
        auto item = std::make_unique<Item>(id);
        item->kind = kind;
        EXPECT_NE(list.Append(std::move(item)), nullptr);
    }
}

} // namespace

TEST(YqListSort, KeepsTheOrderOfEqualItemsAndNeverTouchesTheCursor)
{
    CYqList list;
    FillKinds(list, {{1, 5}, {2, 3}, {3, 5}, {4, 1}, {5, 3}, {6, 5}, {7, 0}, {8, 3}});
    list.SetCurrent(list.First()->Next());
    list.Sort(ByKind);
    // Kind 0 is item 7 and kind 1 is item 4. Kind 3 follows with 2, 5, 8 and kind 5 with 1, 3, 6,
    // each group in its original order. The cursor stays on item 2 although that item has moved.
    EXPECT_EQ(Ids(list), "74258136");
    EXPECT_EQ(CurrentId(list), 2u);

    calls.clear();
    list.Sort(AllEqual);
    EXPECT_EQ(Ids(list), "74258136");
    // Eight items have seven neighbouring pairs. With nothing to exchange, one pass that compares
    // each pair once is enough.
    EXPECT_EQ(calls.size(), 7u);
}

TEST(YqListSort, WalksBackToTheHeadAfterEveryExchange)
{
    using Calls = std::vector<std::pair<uint64_t, uint64_t>>;
    struct Case {
        std::initializer_list<std::pair<uint64_t, uint16_t>> items;
        Calls expected;
    };
    // In the third case 4 and 3 are exchanged, and then (2, 3) and (1, 2) are compared again. The
    // walk back does not stop at the first pair in order but goes on to the head. In the first
    // case the exchange of 3 and 1 happens at the head, so the next comparison is already (3, 2).
    const Case cases[] = {
        {{{3, 3}, {1, 1}, {2, 2}}, {{3, 1}, {3, 2}, {1, 2}}},
        {{{2, 2}, {3, 3}, {1, 1}}, {{2, 3}, {3, 1}, {2, 1}}},
        {{{1, 1}, {2, 2}, {4, 4}, {3, 3}}, {{1, 2}, {2, 4}, {4, 3}, {2, 3}, {1, 2}}},
        {{{1, 1}}, {}},
    };
    for (const Case& c : cases) {
        CYqList list;
        FillKinds(list, c.items);
        // The record is shared by both comparison functions and all sort tests, so it must be
        // emptied before each sort that is measured.
        calls.clear();
        list.Sort(ByKind);
        EXPECT_EQ(calls, c.expected);
        for (CYqObject* p = list.First(); p && p->Next(); p = p->Next())
            EXPECT_LE(p->kind, p->Next()->kind);
    }
    CYqList empty;
    calls.clear();
    empty.Sort(ByKind);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Numbered, RotateFirstToEndMovesTheCursorOnlyOffTheEnds)
{
    struct Case {
        int count;
        uint64_t cursor; // 0: none
        const char* order;
        uint64_t current;
    };
    // With four items, a cursor on 2 or 3 stays put, while one on 1, on 4 or on nothing goes to
    // the new first item, 2. A single item is left alone, and so is its cursor, even an empty one.
    const Case cases[] = {
        {2, 1, "21", 2}, {2, 2, "21", 2}, {2, 0, "21", 2},       {4, 2, "2341", 2}, {4, 3, "2341", 3},
        {4, 1, "2341", 2}, {4, 4, "2341", 2}, {4, 0, "2341", 2}, {1, 0, "1", 0},    {1, 1, "1", 1},
        {0, 0, "", 0},
    };
    for (const Case& c : cases) {
        list.Clear();
        Fill(c.count);
        // For a cursor of 0 this passes null, which takes away the cursor that filling the list
        // had set.
        list.SetCurrent(At(c.cursor));
        SCOPED_TRACE(testing::Message() << c.count << " items, cursor " << c.cursor);
        list.RotateFirstToEnd();
        EXPECT_EQ(Ids(list), c.order);
        EXPECT_EQ(CurrentId(list), c.current);
    }
}

TEST_F(Numbered, MoveTailAfterCutsTheRunToTheEndAndInsertsIt)
{
    struct Case {
        uint64_t item, target;
        bool result;
        const char* order;
        uint64_t current; // the cursor starts on item 2
    };
    // Item 4 after 1 cuts out the run 4, 5, 6 and puts it between 1 and 2, giving 145623 with the
    // cursor on 4. When the target is the direct predecessor the call still returns true, but
    // order and cursor stay as they are.
    const Case cases[] = {
        {4, 1, true, "145623", 4},
        {5, 3, true, "123564", 5},
        {6, 1, true, "162345", 6},
        {4, 3, true, "123456", 2},  // the target already precedes the item
        {2, 4, false, "123456", 2}, // the target does not stand before the item
        {3, 3, false, "123456", 2},
        {0, 3, false, "123456", 2},
        {3, 0, false, "123456", 2},
    };
    for (const Case& c : cases) {
        list.Clear();
        Fill(6);
        list.SetCurrent(At(2));
        SCOPED_TRACE(testing::Message() << "item " << c.item << " after " << c.target);
        EXPECT_EQ(list.MoveTailAfter(At(c.item), At(c.target)), c.result);
        EXPECT_EQ(Ids(list), c.order);
        EXPECT_EQ(CurrentId(list), c.current);
    }
}

TEST_F(Numbered, ReverseTurnsTheOrderAndPutsTheCursorOnTheNewFirstItem)
{
    for (int n : {0, 1, 2, 5}) {
        list.Clear();
        Fill(n);
        std::string expected;
        for (int i = n; i >= 1; --i)
            expected += std::to_string(i);
        // The cursor starts on item 1, which becomes the last one. It can only be found on the new
        // first item if Reverse moves it there.
        list.SetCurrent(n > 0 ? At(1) : nullptr);
        list.Reverse();
        EXPECT_EQ(Ids(list), expected);
        EXPECT_EQ(CurrentId(list), n > 0 ? uint64_t(n) : 0u);
    }
}

TEST(YqValueTests, RectContainsXYIsStrictlyInside)
{
    struct Case {
        double x, y;
        bool inside;
    };
    // The rectangle runs from (0, 0) to (4, 2). Points on an edge or a corner count as outside,
    // and 3.999, 1.999 shows that the limit lies at the edge itself and not before it.
    const Case cases[] = {
        {1, 1, true},  {0, 1, false}, {4, 1, false}, {1, 0, false},   {1, 2, false},
        {0, 0, false}, {4, 2, false}, {5, 1, false}, {1, -1, false}, {3.999, 1.999, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yqRectContainsXY(0, 0, 4, 2, c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(YqValueTests, PointNearIncludesTheExactTolerance)
{
    struct Case {
        double ax, ay;
        bool near;
    };
    // The values are exact in binary, so 10.5 is off by precisely 0.5. The point (10.5, 19.5) is
    // about 0.707 away in a straight line and still passes, so each axis is compared on its own.
    const Case cases[] = {
        {10.5, 20, true}, {9.5, 20, true},  {10, 20.5, true},   {10.5, 19.5, true},
        {10.75, 20, false}, {10, 19.25, false}, {10, 20, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yqPointNear(c.ax, c.ay, 10, 20, 0.5), c.near) << c.ax << ", " << c.ay;
    // A tolerance of 0 accepts only equal coordinates, and a negative one rejects even those.
    EXPECT_TRUE(yqPointNear(1, 1, 1, 1, 0));
    EXPECT_FALSE(yqPointNear(1, 1, 1, 1, -0.25));
}

namespace {

// Unlike Item, this node always counts its destruction and so must be given a counter that is not
// null and outlives it.
struct Node : CSimNode {
    Node(int v, int* counter) : value(v), deaths(counter) {}
    ~Node() override { ++*deaths; }
    int value;
    int* deaths;
};

} // namespace

TEST(SimList, AppendsInOrderCountsAndFreesEveryNode)
{
    int deaths = 0;
    {
        CSimList list;
        EXPECT_EQ(list.First(), nullptr);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(list.Append(std::make_unique<Node>(i, &deaths))->Next(), nullptr);
        EXPECT_EQ(list.Count(), 3u);
        std::vector<int> values;
        for (CSimNode* p = list.First(); p; p = p->Next())
            values.push_back(static_cast<Node*>(p)->value);
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));

        // Sets a cursor first so that the check after the clear shows it being reset and not just
        // never set.
        list.SetCurrent(list.First());
        list.Clear();
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(list.Count(), 0u);
        EXPECT_EQ(list.First(), nullptr);
        EXPECT_EQ(list.Current(), nullptr);

        list.Append(std::make_unique<Node>(4, &deaths));
        EXPECT_EQ(list.Count(), 1u);
        EXPECT_EQ(static_cast<Node*>(list.First())->value, 4);
    }
    EXPECT_EQ(deaths, 4);
}

TEST(SimList, ClearsALongListWithoutRecursion)
{
    int deaths = 0;
    CSimList list;
    // If each node deleted its successor from its own destructor, 200000 nested calls could
    // exhaust the stack. Clearing has to unlink and delete the nodes one after another.
    for (int i = 0; i < 200000; ++i)
        list.Append(std::make_unique<Node>(i, &deaths));
    list.Clear();
    EXPECT_EQ(deaths, 200000);
}
