// The tests' idle guard: a loop that works slowly through its messages is never ended, however
// long it takes; a loop that waits for a message that never comes is ended once.
#include "engine/base/win32/tests/idle_guard.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr int kIdleGuardTestTicks = 3;
constexpr UINT kIdleGuardTestWork = WM_APP + 71;

// Takes the thread's messages until the flag is set or the number of work messages is done, with
// a bound on the messages taken.
int IdleGuardTestLoop(const bool& stop, int work, DWORD workMs)
{
    int done = 0;
    MSG msg;
    for (int taken = 0; taken < 10000 && !stop && done < work && GetMessageW(&msg, nullptr, 0, 0) > 0; ++taken) {
        if (msg.message == kIdleGuardTestWork) {
            Sleep(workMs);
            ++done;
        }
        DispatchMessageW(&msg);
    }
    return done;
}

} // namespace

TEST(TestIdleGuard, ALoopThatWorksLongerThanTheBoundButTakesItsMessagesIsNotEnded)
{
    bool stop = false;
    const TestIdleGuard guard([&stop] { stop = true; }, kIdleGuardTestTicks);
    ASSERT_TRUE(guard.Armed());
    // Each message takes twice the whole bound of the guard's waiting.
    constexpr int kWork = 4;
    for (int i = 0; i < kWork; ++i)
        PostThreadMessageW(GetCurrentThreadId(), kIdleGuardTestWork, 0, 0);
    EXPECT_EQ(IdleGuardTestLoop(stop, kWork, 2 * kIdleGuardTestTicks * kTestIdleTickMs), kWork);
    EXPECT_FALSE(guard.Fired());
    EXPECT_FALSE(stop);
}

TEST(TestIdleGuard, ALoopThatWaitsForAMessageThatNeverComesIsEndedOnce)
{
    bool stop = false;
    int fired = 0;
    const TestIdleGuard guard(
        [&] {
            stop = true;
            ++fired;
        },
        kIdleGuardTestTicks);
    ASSERT_TRUE(guard.Armed());
    EXPECT_EQ(IdleGuardTestLoop(stop, 1, 0), 0);
    EXPECT_TRUE(guard.Fired());
    EXPECT_EQ(fired, 1);
}
