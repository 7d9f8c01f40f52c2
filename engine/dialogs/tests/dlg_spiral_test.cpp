// The Spiral Parameters dialog through the answer seam and the commands' registry: a confirmed
// record is taken; a cancelled one, no answer at all and a host's answer with turns out of range
// or values that are not finite leave the record as it was.
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_spiral.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class DlgSpiralFixture : public WindowFixture {};

TEST_F(DlgSpiralFixture, TheRegisteredDialogTakesAConfirmedRecordAndRefusesOneASpiralCannotTake)
{
    dlgInstallWindowHooks();
    ASSERT_TRUE(wndDialogs().Has(kCmdSpiralDialog));
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        intptr_t result;
        double radius;
        double turns;
        bool taken;
    } cases[] = {
        {"confirmed", kIdOk, 4.5, 7.0, true},
        {"radius not above 0 kept", kIdOk, -1.0, 0.0, true},
        {"a hundred turns", kIdOk, 2.0, 100.0, true},
        {"cancelled", kIdCancel, 4.5, 7.0, false},
        {"closed", 0, 4.5, 7.0, false},
        {"turns above 100", kIdOk, 4.5, 100.5, false},
        {"turns below 0", kIdOk, 4.5, -1.0, false},
        {"radius not finite", kIdOk, inf, 7.0, false},
        {"turns not finite", kIdOk, 4.5, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CmdSpiralParams shown;
        answers.ExpectDialog(c.result, [&](void* data) {
            auto* d = static_cast<CmdSpiralParams*>(data);
            shown = *d;
            d->radius = c.radius;
            d->turns = c.turns;
            d->clockwise = true;
            d->pickRadius = false;
        });
        CmdSpiralParams params;
        params.x = 17;
        EXPECT_EQ(wndDialogs().Open(kCmdSpiralDialog, *window, params, 0) == kIdOk, c.taken);
        EXPECT_EQ(shown.x, 17);
        EXPECT_EQ(params.turns, c.taken ? c.turns : 3.0);
        EXPECT_EQ(params.clockwise, c.taken);
        EXPECT_EQ(params.pickRadius, !c.taken);
    }
    // Nobody answers: cancelled.
    CmdSpiralParams params;
    EXPECT_EQ(wndDialogs().Open(kCmdSpiralDialog, *window, params, 0), 0);
    EXPECT_EQ(params.turns, 3.0);
}

} // namespace
