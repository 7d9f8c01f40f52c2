// The registry of dialogs: a dialog by its name and its record's type.
#include "engine/base/yqanswer.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"

#include <gtest/gtest.h>

namespace {

class WndDialogRegistryFixture : public WindowFixture {};

TEST_F(WndDialogRegistryFixture, AnUnregisteredDialogOrOneOpenedWithAnotherRecordAnswersAsItsCallerSays)
{
    auto window = MakeWindow();
    wndDialogs() = {};
    CBaseWnd* over = nullptr;
    wndDialogs().Register<WndTypedValueRecord>(kWndTypedValueDialog, [&](CBaseWnd& w, WndTypedValueRecord& r) {
        over = &w;
        r.text = u"7";
        return kIdOk;
    });
    WndTypedValueRecord typed;
    EXPECT_EQ(wndDialogs().Open(kWndTypedValueDialog, *window, typed, kIdCancel), kIdOk);
    EXPECT_EQ(over, window.get());
    EXPECT_EQ(typed.text, u"7");

    // Another record under the name, or a name nobody registered: the caller's answer.
    over = nullptr;
    WndInputValueRecord other;
    EXPECT_EQ(wndDialogs().Open(kWndTypedValueDialog, *window, other, kIdCancel), kIdCancel);
    EXPECT_EQ(wndDialogs().Open(kWndInputValueDialog, *window, other, 0), 0);
    EXPECT_EQ(over, nullptr);

    // A later registration replaces the earlier; a removed one is gone.
    wndDialogs().Register<WndTypedValueRecord>(kWndTypedValueDialog, [](CBaseWnd&, WndTypedValueRecord&) { return 0; });
    EXPECT_EQ(wndDialogs().Open(kWndTypedValueDialog, *window, typed, kIdCancel), 0);
    EXPECT_EQ(wndDialogs().Names(), std::vector<std::u16string>{std::u16string(kWndTypedValueDialog)});
    wndDialogs().Remove(kWndTypedValueDialog);
    EXPECT_FALSE(wndDialogs().Has(kWndTypedValueDialog));
    EXPECT_EQ(wndDialogs().Open(kWndTypedValueDialog, *window, typed, kIdCancel), kIdCancel);
}

} // namespace
