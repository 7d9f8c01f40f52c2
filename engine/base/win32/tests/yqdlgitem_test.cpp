// Formatted texts into and out of real edit controls of a window.
#include "engine/base/yqdlgitem.h"

#include "engine/base/win32/tests/window_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes formatted text into an edit control and reads values back out of it, naming the control
// by its parent window and this id. Each test gets a new owner window with one edit control as its
// child. The results are checked twice, by the returned flag and by the text or value left behind.
constexpr int kEditId = 100;

class DlgItems : public ::testing::Test {
protected:
    DlgItems()
        : owner(0, 0, 200, 100),
          edit(CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, owner.Get(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), GetModuleHandleW(nullptr),
                               nullptr))
    {
    }
    YqWindowRef Dialog() const { return reinterpret_cast<YqWindowRef>(owner.Get()); }
    void SetText(const wchar_t* text) { SetWindowTextW(edit, text); }
    std::u16string Text() const
    {
        std::u16string text;
        EXPECT_TRUE(yqGetDlgItemText(Dialog(), kEditId, text));
        return text;
    }

    TestOwnerWindow owner;
    HWND edit;
};

TEST_F(DlgItems, PrintfSetsTheFormattedTextAndReportsAnEmptyOne)
{
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(yqDlgItemPrintf(Dialog(), kEditId, u"%.3f mm, %d \u00d7", {2.5, int32_t{-3}}));
    EXPECT_EQ(Text(), u"2.500 mm, -3 \u00d7");
    // False here means that the resulting text is empty; it is still written and clears the
    // control.
    EXPECT_FALSE(yqDlgItemPrintf(Dialog(), kEditId, u"%s", {u""}));
    EXPECT_EQ(Text(), u"");
    EXPECT_FALSE(yqDlgItemPrintf(Dialog(), kEditId + 1, u"x", {})) << "no such control";
}

TEST_F(DlgItems, ScanfReadsOneValueOrLeavesWhatZeroReads)
{
    struct Case {
        const wchar_t* text;
        size_t capacity;
        bool read;
        int32_t value;
    };
    // The capacity includes the terminator: with 3, "12345" is cut to "12" and reads as 12. Blanks
    // around a number are accepted, but letters after it spoil the whole read.
    const Case cases[] = {
        {L" 42 ", 32, true, 42},  {L"abc", 32, false, 0},  {L"12abc", 32, false, 0},
        {L"12345", 3, true, 12},  {L"", 32, false, 0},     {L"7", 0, false, 0},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        // Starts at 99 to show that an unreadable text stores 0 and does not leave the old value.
        int32_t value = 99;
        EXPECT_EQ(yqDlgItemScanf(YqScanTarget(&value), c.capacity, Dialog(), kEditId, u"%d"), c.read);
        EXPECT_EQ(value, c.value);
    }
    SetText(L"0.125");
    double real = 0.0;
    EXPECT_TRUE(yqDlgItemScanf(YqScanTarget(&real), 64, Dialog(), kEditId, u"%lf"));
    EXPECT_EQ(real, 0.125);
    std::u16string text;
    SetText(L"  as typed ");
    // Unlike the C function, %s takes the whole text with its blanks.
    EXPECT_TRUE(yqDlgItemScanf(YqScanTarget(&text), 64, Dialog(), kEditId, u"%s"));
    EXPECT_EQ(text, u"  as typed ");
    // A missing control or a format that does not fit the target leaves the value alone, unlike an
    // unreadable text.
    int32_t untouched = 5;
    EXPECT_FALSE(yqDlgItemScanf(YqScanTarget(&untouched), 64, Dialog(), kEditId + 1, u"%d")) << "no such control";
    EXPECT_FALSE(yqDlgItemScanf(YqScanTarget(&untouched), 64, Dialog(), kEditId, u"%lf")) << "format misfit";
    EXPECT_EQ(untouched, 5);
}

} // namespace
