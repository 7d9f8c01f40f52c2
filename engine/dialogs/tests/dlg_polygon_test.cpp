// The Draw Polygon dialog through the answer seam and the commands' hook: a confirmed record is
// taken, a cancelled one and a host's answer that makes no polygon leave the record as it was.
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class DlgPolygonFixture : public WindowFixture {};

TEST_F(DlgPolygonFixture, TheRegisteredDialogTakesAConfirmedRecordAndRefusesOneThatMakesNoPolygon)
{
    dlgInstallWindowHooks();
    ASSERT_TRUE(wndDialogs().Has(kCmdPolygonDialog));
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    const struct {
        const char* what;
        intptr_t result;
        int32_t sides;
        double radius;
        bool taken;
    } cases[] = {
        {"confirmed", 1, 8, 4.5, true},
        {"cancelled", 0, 8, 4.5, false},
        {"two sides", 1, 2, 4.5, false},
        {"101 sides", 1, 101, 4.5, false},
        {"radius 0", 1, 6, 0.0, false},
        {"radius not finite", 1, 6, std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CmdPolygonParams shown;
        answers.ExpectDialog(c.result, [&](void* data) {
            auto* d = static_cast<CmdPolygonParams*>(data);
            shown = *d;
            d->sides = c.sides;
            d->radius = c.radius;
            d->onScreen = {false, true, false};
        });
        CmdPolygonParams params;
        EXPECT_EQ(wndDialogs().Open(kCmdPolygonDialog, *window, params, 0) == kIdOk, c.taken);
        EXPECT_EQ(shown.sides, 5);
        EXPECT_EQ(params.sides, c.taken ? c.sides : 5);
        EXPECT_EQ(params.onScreen[0], !c.taken);
    }
    EXPECT_EQ(answers.Questions().back().text, kDlgPolygonName);
}

} // namespace
