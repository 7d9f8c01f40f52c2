// Behaviour of the intrusive owning list.
#include "engine/base/yqlist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Item : CYqObject {
    explicit Item(uint64_t i, int* counter = nullptr) : CYqObject(i, 0, 0), deaths(counter) {}
    ~Item() override
    {
        if (deaths)
            ++*deaths;
    }
    int* deaths;
};

std::string Ids(const CYqList& list)
{
    std::string s, back;
    for (CYqObject* p = list.First(); p; p = p->Next())
        s += std::to_string(p->id);
    for (CYqObject* p = list.Last(); p; p = p->Previous())
        back.insert(0, std::to_string(p->id));
    EXPECT_EQ(s, back) << "forward and backward walks disagree";
    return s;
}

} // namespace

TEST(YqList, AppendToEmptyListMakesItemFirstLastAndCurrent)
{
    CYqList list;
    CYqObject* a = list.Append(std::make_unique<Item>(1));
    EXPECT_EQ(list.First(), a);
    EXPECT_EQ(list.Last(), a);
    EXPECT_EQ(list.Current(), a);
    EXPECT_EQ(a->Next(), nullptr);
    EXPECT_EQ(a->Previous(), nullptr);
}

TEST(YqList, AnItemOfOneListIsRefusedByAnother)
{
    CYqList one, two;
    CYqObject* a = one.Append(std::make_unique<Item>(1));
    one.Append(std::make_unique<Item>(2));
    EXPECT_EQ(two.Append(a), nullptr);
    EXPECT_EQ(one.Append(a), nullptr);
    EXPECT_EQ(Ids(one), "12");
    EXPECT_TRUE(two.Empty());
}

TEST(YqList, ClearDeletesEveryItem)
{
    int deaths = 0;
    {
        CYqList list;
        for (int i = 0; i < 5; ++i)
            list.Append(std::make_unique<Item>(i, &deaths));
        list.Clear();
        EXPECT_EQ(deaths, 5);
        list.Append(std::make_unique<Item>(9, &deaths));
    }
    EXPECT_EQ(deaths, 6);
}
