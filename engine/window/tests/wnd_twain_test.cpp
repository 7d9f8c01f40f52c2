// Scanner input over a recording manager: the identity, the call order of a scan, the steps that
// fail or are cancelled, the transfers and their hand-over, the manager's path and its message,
// and any manager's answers leaving the flags and the module in step.
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/tests/wnd_twain_drive.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_twain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr YqWindowRef kTwainTestWindow = 0x4242;

class TwainSteps : public ::testing::Test {
protected:
    TwainSteps() : answersScope(answers)
    {
        platform->manager = [this](TwIdentity* o, TwIdentity* d, uint32_t g, uint16_t t, uint16_t m, void* data) {
            return manager.Answer(o, d, g, t, m, data);
        };
        twain.platform = platform;
    }
    // The caller's loop: offers the source's message until the source is closed.
    void RunLoop()
    {
        for (int i = 0; i < 20 && twain.sourceOpen; ++i)
            twainProcessMessage(twain, kTwainTestWindow, &manager.sourceMessage);
    }
    std::vector<uintptr_t> Images() const
    {
        std::vector<uintptr_t> images;
        for (const auto& [window, image] : platform->handed) {
            EXPECT_EQ(window, kTwainTestWindow);
            images.push_back(image);
        }
        return images;
    }
    void ExpectAllClosed() const
    {
        EXPECT_FALSE(twain.managerOpen);
        EXPECT_FALSE(twain.sourceOpen);
        EXPECT_FALSE(twain.sourceEnabled);
        EXPECT_FALSE(twain.entry);
        EXPECT_EQ(uint32_t(twain.source.id), 0u);
        EXPECT_EQ(platform->loaded, platform->released);
    }

    CYqScriptedAnswers answers;
    YqAnswersScope answersScope;
    TwainScriptedManager manager;
    std::shared_ptr<TwainRecordingPlatform> platform = std::make_shared<TwainRecordingPlatform>();
    ZvTwain twain;
};

const std::vector<std::string> kTwainStart = {"PARENT/OPENDSM", "IDENTITY/GETDEFAULT", "IDENTITY/USERSELECT",
                                              "IDENTITY/OPENDS", "USERINTERFACE/ENABLEDS"};
const std::vector<std::string> kTwainEnd = {"USERINTERFACE/DISABLEDS", "IDENTITY/CLOSEDS", "PARENT/CLOSEDSM"};

std::vector<std::string> twainJoin(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(TwainRecords, TheApplicationIdentityIsTheToolkitsWithItsVersionTextCutToItsField)
{
    TwIdentity identity;
    identity.id = 99;
    twainFillIdentity(identity);
    EXPECT_EQ(uint32_t(identity.id), 0u);
    EXPECT_EQ(identity.version.majorNum, 1);
    EXPECT_EQ(identity.version.minorNum, 703);
    EXPECT_EQ(identity.version.language, 13);
    EXPECT_EQ(identity.version.country, 1);
    EXPECT_STREQ(identity.version.info.data(), "TWAIN_32 Twacker 1.7.0.3  01/18/");
    EXPECT_EQ(identity.version.info[32], '\0');
    EXPECT_EQ(identity.protocolMajor, 1);
    EXPECT_EQ(identity.protocolMinor, 7);
    EXPECT_EQ(uint32_t(identity.supportedGroups), 3u);
    EXPECT_STREQ(identity.manufacturer.data(), "TWAIN Working Group");
    EXPECT_STREQ(identity.productFamily.data(), "TWAIN Toolkit");
    EXPECT_STREQ(identity.productName.data(), "TWACKER_32");
    // As the manager reads it: the product name 122 bytes into the 156-byte record.
    unsigned char bytes[sizeof(TwIdentity)];
    std::memcpy(bytes, &identity, sizeof bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 122), "TWACKER_32");
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[6], 703 & 0xFF);
}

TEST_F(TwainSteps, AScanOfSeveralImagesCallsInTheStandardsOrderAndHandsEachOver)
{
    manager.events = {kTwMsgNull, kTwMsgXferReady};
    manager.transfers = {{kTwrcXferDone, 0x1000, kTwrcSuccess, 2},
                         {kTwrcXferDone, 0x2000, kTwrcSuccess, 1},
                         {kTwrcXferDone, 0x3000, kTwrcSuccess, 0}};
    ASSERT_TRUE(twainAcquire(twain, kTwainTestWindow));
    EXPECT_TRUE(twain.managerOpen && twain.sourceOpen && twain.sourceEnabled);
    EXPECT_EQ(uint32_t(twain.source.id), TwainScriptedManager::kSourceId);
    EXPECT_EQ(manager.parentSeen, reinterpret_cast<void*>(kTwainTestWindow));
    // A message that is not the source's goes back to the caller.
    int other = 0;
    EXPECT_FALSE(twainProcessMessage(twain, kTwainTestWindow, &other));
    RunLoop();
    EXPECT_EQ(Images(), (std::vector<uintptr_t>{0x1000, 0x2000, 0x3000}));
    const std::vector<std::string> transfer = {"IMAGENATIVEXFER/GET", "PENDINGXFERS/ENDXFER"};
    EXPECT_EQ(manager.Names(),
              twainJoin({kTwainStart, {"EVENT/PROCESSEVENT", "EVENT/PROCESSEVENT", "EVENT/PROCESSEVENT"}, transfer,
                         transfer, transfer, kTwainEnd}));
    ExpectAllClosed();
    // Every call after the opening carries the identifier the manager gave; the source's own calls
    // name it as their destination.
    for (size_t i = 1; i < manager.calls.size(); ++i)
        EXPECT_EQ(manager.calls[i].originId, TwainScriptedManager::kApplicationId) << i;
    for (const TwainSeenCall& call : manager.calls)
        EXPECT_EQ(call.toSource, call.type != kTwDatParent && call.type != kTwDatIdentity) << twainCallName(call);
    EXPECT_TRUE(answers.Questions().empty());
}

// The steps that can refuse the start, and what is closed again: with the selection cancelled
// the manager is closed and its module released; the source is closed only once it was opened.
TEST_F(TwainSteps, AStartThatFailsClosesWhatItOpenedAndSaysSo)
{
    struct Case {
        const char* what;
        uint16_t type;
        uint16_t message;
        uint16_t code;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"selection cancelled", kTwDatIdentity, kTwMsgUserSelect, kTwrcCancel,
         {"PARENT/OPENDSM", "IDENTITY/GETDEFAULT", "IDENTITY/USERSELECT", "PARENT/CLOSEDSM"}},
        {"no default source", kTwDatIdentity, kTwMsgGetDefault, kTwrcFailure,
         {"PARENT/OPENDSM", "IDENTITY/GETDEFAULT", "IDENTITY/USERSELECT", "IDENTITY/OPENDS",
          "USERINTERFACE/ENABLEDS"}},
        {"source fails to open", kTwDatIdentity, kTwMsgOpenDs, kTwrcFailure,
         {"PARENT/OPENDSM", "IDENTITY/GETDEFAULT", "IDENTITY/USERSELECT", "IDENTITY/OPENDS", "PARENT/CLOSEDSM"}},
        {"source fails to enable", kTwDatUserInterface, kTwMsgEnableDs, kTwrcFailure,
         twainJoin({kTwainStart, {"IDENTITY/CLOSEDS", "PARENT/CLOSEDSM"}})},
        {"manager fails to open", kTwDatParent, kTwMsgOpenDsm, kTwrcFailure, {"PARENT/OPENDSM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager = TwainScriptedManager{};
        manager.results[{c.type, c.message}] = c.code;
        twain.source = {};
        const bool started = twainAcquire(twain, kTwainTestWindow);
        EXPECT_EQ(manager.Names(), c.calls);
        if (started) {
            // Only the default source's failure leaves the start going; it ends as any scan.
            manager.events = {kTwMsgCloseDsReq};
            RunLoop();
        }
        ExpectAllClosed();
        EXPECT_EQ(started, std::string(c.what) == "no default source");
    }
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(TwainSteps, TheSourceAskingToCloseFinishesTheScan)
{
    for (const uint16_t event : {kTwMsgCloseDsReq, kTwMsgCloseDsOk}) {
        manager = TwainScriptedManager{};
        manager.events = {event};
        ASSERT_TRUE(twainAcquire(twain, kTwainTestWindow));
        EXPECT_TRUE(twainProcessMessage(twain, kTwainTestWindow, &manager.sourceMessage));
        EXPECT_EQ(manager.Names(), twainJoin({kTwainStart, {"EVENT/PROCESSEVENT"}, kTwainEnd}));
        ExpectAllClosed();
        EXPECT_TRUE(Images().empty());
        // Once closed, messages are no longer offered.
        EXPECT_FALSE(twainProcessMessage(twain, kTwainTestWindow, &manager.sourceMessage));
        EXPECT_EQ(manager.calls.size(), kTwainStart.size() + 1 + kTwainEnd.size());
    }
}

// What MSG_GET gives becomes the image handed over: a completed transfer's handle from 32 up; a
// failed or cancelled transfer, or a handle below 32, hands over 0; MSG_ENDXFER follows each.
TEST_F(TwainSteps, FailedCancelledAndLowHandleTransfersHandOverNone)
{
    struct Case {
        uint16_t getResult;
        uintptr_t handle;
        uintptr_t handed;
    };
    const std::vector<Case> cases = {{kTwrcXferDone, 0x5000, 0x5000}, {kTwrcFailure, 0x5000, 0},
                                     {kTwrcCancel, 0, 0},             {kTwrcXferDone, 0, 0},
                                     {kTwrcXferDone, 1, 0},           {kTwrcXferDone, 31, 0},
                                     {kTwrcXferDone, 32, 32},         {kTwrcSuccess, 0x6000, 0}};
    manager.events = {kTwMsgXferReady};
    std::vector<uintptr_t> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        manager.transfers.push_back(
            {cases[i].getResult, cases[i].handle, kTwrcSuccess, static_cast<uint16_t>(cases.size() - 1 - i)});
        expected.push_back(cases[i].handed);
    }
    ASSERT_TRUE(twainAcquire(twain, kTwainTestWindow));
    RunLoop();
    EXPECT_EQ(Images(), expected);
    ExpectAllClosed();
}

// A source whose MSG_ENDXFER fails has its count ignored, however many it claims: the scan ends
// with the image of that transfer.
TEST_F(TwainSteps, AFailedEndOfTransferCountsAsNonePending)
{
    manager.events = {kTwMsgXferReady};
    manager.transfers = {{kTwrcXferDone, 0x7000, kTwrcFailure, 5}, {kTwrcXferDone, 0x8000, kTwrcSuccess, 0}};
    ASSERT_TRUE(twainAcquire(twain, kTwainTestWindow));
    RunLoop();
    EXPECT_EQ(Images(), (std::vector<uintptr_t>{0x7000}));
    EXPECT_EQ(manager.Names(), twainJoin({kTwainStart,
                                          {"EVENT/PROCESSEVENT", "IMAGENATIVEXFER/GET", "PENDINGXFERS/ENDXFER"},
                                          kTwainEnd}));
    ExpectAllClosed();
}

// The manager is loaded by its full path: from the Windows folder, or the folder set in its place.
// Missing, it is told once with the engine's caption and the error icon, and nothing is called.
TEST_F(TwainSteps, TheManagerComesFromTheWindowsFolderAndAMissingOneIsTold)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    manager.results[{kTwDatIdentity, kTwMsgUserSelect}] = kTwrcCancel;
    EXPECT_FALSE(twainAcquire(twain, kTwainTestWindow));
    twain.managerFolder = u"D:\\scanners\\";
    EXPECT_FALSE(twainAcquire(twain, kTwainTestWindow));
    EXPECT_EQ(platform->paths, (std::vector<std::u16string>{u"C:\\Windows\\TWAIN_32.DLL",
                                                             u"D:\\scanners\\TWAIN_32.DLL"}));
    EXPECT_TRUE(answers.Questions().empty());

    const std::u16string kept = wndState().messageCaption;
    wndState().messageCaption = u"Engine of the scan";
    platform->manager = nullptr;
    manager.calls.clear();
    EXPECT_FALSE(twainAcquire(twain, kTwainTestWindow));
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& told = answers.Questions()[0];
    EXPECT_EQ(told.text, u"The file TWAIN_32.DLL is not found");
    EXPECT_EQ(told.caption, u"Engine of the scan");
    EXPECT_EQ(told.owner, kTwainTestWindow);
    EXPECT_EQ(told.style, kMbOk | kMbIconError);
    EXPECT_TRUE(manager.calls.empty());
    ExpectAllClosed();
    // Without a folder to take it from, the manager is missing too.
    platform->windowsFolder.clear();
    twain.managerFolder.clear();
    EXPECT_FALSE(twainAcquire(twain, kTwainTestWindow));
    EXPECT_EQ(platform->paths.size(), 3u);
    EXPECT_EQ(answers.Questions().size(), 2u);
    wndState().messageCaption = kept;
}

// One scan at a time: a second start while a scan runs is refused and leaves the running scan,
// and the identifier the manager gave it, as they were.
TEST_F(TwainSteps, ASecondStartDuringAScanLeavesTheScanRunning)
{
    manager.events = {kTwMsgCloseDsReq};
    ASSERT_TRUE(twainAcquire(twain, kTwainTestWindow));
    const size_t calls = manager.calls.size();
    EXPECT_FALSE(twainAcquire(twain, kTwainTestWindow));
    EXPECT_EQ(manager.calls.size(), calls);
    EXPECT_TRUE(twain.managerOpen && twain.sourceOpen && twain.sourceEnabled);
    EXPECT_EQ(uint32_t(twain.application.id), TwainScriptedManager::kApplicationId);
    RunLoop();
    ExpectAllClosed();
    EXPECT_EQ(manager.calls.back().originId, TwainScriptedManager::kApplicationId);
}

// A source that will not be disabled keeps the scan open (the user can still close it); a manager
// that will not close keeps its module until it does.
TEST_F(TwainSteps, AFinishThatIsRefusedStopsAtTheStepThatFailed)
{
    manager.events = {kTwMsgCloseDsReq, kTwMsgCloseDsReq};
    manager.results[{kTwDatUserInterface, kTwMsgDisableDs}] = kTwrcFailure;
    ASSERT_TRUE(twainAcquire(twain, kTwainTestWindow));
    EXPECT_TRUE(twainProcessMessage(twain, kTwainTestWindow, &manager.sourceMessage));
    EXPECT_TRUE(twain.sourceEnabled);
    EXPECT_EQ(manager.Names().back(), "USERINTERFACE/DISABLEDS");
    manager.results.clear();
    manager.results[{kTwDatParent, kTwMsgCloseDsm}] = kTwrcFailure;
    EXPECT_TRUE(twainProcessMessage(twain, kTwainTestWindow, &manager.sourceMessage));
    EXPECT_FALSE(twain.sourceOpen);
    EXPECT_TRUE(twain.managerOpen);
    EXPECT_TRUE(platform->Held());
    manager.results.clear();
    EXPECT_TRUE(twainCloseManager(twain));
    ExpectAllClosed();
}

// Any answers of a manager keep the flags nested and the module held exactly while the manager is
// open, end the caller's loop, and hand over every completed image once. Writes the fuzz seeds.
TEST(TwainProperty, AnyManagersAnswersKeepTheScanInStep)
{
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes(random() % 48);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        // Mostly successes, so that scans get far.
        for (size_t i = 0; i < bytes.size(); ++i)
            if (random() % 3 == 0)
                bytes[i] = static_cast<uint8_t>(bytes[i] & 0xF8);
        const std::string broken = twainDriveBytes(bytes);
        ASSERT_TRUE(broken.empty()) << "round " << round << ": " << broken;
        if (round < 8)
            wndWriteFuzzSeed("twain", std::string(bytes.begin(), bytes.end()), round);
    }
}

} // namespace
