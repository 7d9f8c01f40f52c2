// The tests' idle guard: a loop that works slowly through its messages is never ended, however
// long it takes; a loop that waits for a message that never comes is ended once.
#include "engine/base/win32/tests/idle_guard.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr int kIdleGuardTestTicks = 3;
constexpr UINT kIdleGuardTestWork = WM_APP + 71;
constexpr UINT kIdleGuardTestPostMs = 10;

// The work still to be posted: one piece at a time, whenever the loop has nothing else to do, as
// a command's steps come, so that the loop waits with an empty queue between them.
int idleGuardTestToPost = 0;

void CALLBACK IdleGuardTestPostNext(HWND, UINT, UINT_PTR, DWORD)
{
    if (idleGuardTestToPost > 0) {
        --idleGuardTestToPost;
        PostThreadMessageW(GetCurrentThreadId(), kIdleGuardTestWork, 0, 0);
    }
}

// Takes the thread's messages until the flag is set or the number of work messages is done, with
// a bound on the messages taken; each work message takes the given time.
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
    constexpr int kWork = 4;
    idleGuardTestToPost = kWork;
    const UINT_PTR poster = SetTimer(nullptr, 0, kIdleGuardTestPostMs, IdleGuardTestPostNext);
    ASSERT_NE(poster, 0u);
    // Each piece of work takes twice the guard's whole bound, the run eight times it.
    EXPECT_EQ(IdleGuardTestLoop(stop, kWork, 2 * kIdleGuardTestTicks * kTestIdleTickMs), kWork);
    KillTimer(nullptr, poster);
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
