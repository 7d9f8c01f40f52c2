// The stand-in manager through a scripted host: as shipped it offers no source and closes
// cleanly; a test source follows its script of transfers; calls out of order, from another
// session or for a window that is gone are refused; every call is recorded.
#include "platform/twain/twain_standin.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace twain_standin;

// Windows are the addresses of the host's own bytes; images are numbered from 100.
class ScriptedHost final : public Host {
public:
    char windows[2] = {};
    std::vector<void*> posted;
    std::map<uintptr_t, std::vector<uint8_t>> images;

    bool IsLiveWindow(void* window) override { return window == &windows[0] || window == &windows[1]; }
    bool PostSourceMessage(void* window) override
    {
        posted.push_back(window);
        return true;
    }
    // The source's message is the record holding the window it was posted to.
    bool IsSourceMessage(const void* message, void* window) override
    {
        return message && *static_cast<void* const*>(message) == window;
    }
    uintptr_t MakeImage(std::span<const uint8_t> bytes) override
    {
        const uintptr_t handle = 100 + images.size();
        images[handle].assign(bytes.begin(), bytes.end());
        return handle;
    }
};

class StandIn : public ::testing::Test {
protected:
    uint16_t Call(uint32_t group, uint16_t type, uint16_t message, void* data, bool toSource = false)
    {
        Identity source{};
        source.id = kSourceId;
        return manager.Entry(&application, toSource ? &source : nullptr, group, type, message, data);
    }
    uint16_t Parent(uint16_t message)
    {
        void* window = host.windows;
        return Call(kDgControl, kDatParent, message, &window);
    }
    uint16_t Ui(uint16_t message, uint16_t show)
    {
        UserInterface ui{show, 0, host.windows};
        return Call(kDgControl, kDatUserInterface, message, &ui, true);
    }
    // Offers a message record; the event message the source gives comes back through `got`.
    uint16_t Offer(void* messageRecord, uint16_t& got)
    {
        Event event{messageRecord, 0xFFFF};
        const uint16_t result = Call(kDgControl, kDatEvent, kMsgProcessEvent, &event, true);
        got = event.twainMessage;
        return result;
    }
    // Opens the manager and the source and enables it.
    void Start()
    {
        ASSERT_EQ(Parent(kMsgOpenDsm), kRcSuccess);
        Identity chosen{};
        ASSERT_EQ(Call(kDgControl, kDatIdentity, kMsgUserSelect, &chosen), kRcSuccess);
        EXPECT_STREQ(chosen.product, kSourceName);
        ASSERT_EQ(Call(kDgControl, kDatIdentity, kMsgOpenDs, &chosen), kRcSuccess);
        ASSERT_EQ(Ui(kMsgEnableDs, 1), kRcSuccess);
        EXPECT_EQ(manager.State(), kStateManagerOpen | kStateSourceOpen | kStateSourceEnabled);
    }
    void Finish()
    {
        EXPECT_EQ(Ui(kMsgDisableDs, 255), kRcSuccess);
        Identity chosen{};
        chosen.id = kSourceId;
        EXPECT_EQ(Call(kDgControl, kDatIdentity, kMsgCloseDs, &chosen), kRcSuccess);
        EXPECT_EQ(Parent(kMsgCloseDsm), kRcSuccess);
        EXPECT_EQ(manager.State(), 0u);
    }

    ScriptedHost host;
    Manager manager{host};
    Identity application{};
};

TEST_F(StandIn, AsShippedItOffersNoSourceAndClosesCleanly)
{
    ASSERT_EQ(Parent(kMsgOpenDsm), kRcSuccess);
    EXPECT_EQ(uint32_t(application.id), kApplicationId);
    Identity chosen{};
    EXPECT_EQ(Call(kDgControl, kDatIdentity, kMsgGetDefault, &chosen), kRcFailure);
    EXPECT_EQ(Call(kDgControl, kDatIdentity, kMsgUserSelect, &chosen), kRcFailure);
    EXPECT_EQ(Call(kDgControl, kDatIdentity, kMsgOpenDs, &chosen), kRcFailure);
    EXPECT_EQ(Parent(kMsgCloseDsm), kRcSuccess);
    EXPECT_EQ(manager.State(), 0u);
    EXPECT_FALSE(manager.AddStep(kStepImage, {}));
    EXPECT_EQ(manager.CallsText(), "1 4 769 0 0 0 " + std::to_string(reinterpret_cast<uintptr_t>(host.windows)) +
                                       "\n1 3 3 1 0 1 0\n1 3 1027 1 0 1 0\n1 3 1025 1 0 1 0\n1 4 770 0 0 1 " +
                                       std::to_string(reinterpret_cast<uintptr_t>(host.windows)) + "\n");
}

// Calls out of order, from a session the manager did not open or for a window that is gone.
TEST_F(StandIn, CallsOutOfOrderAreRefused)
{
    ASSERT_TRUE(manager.AddSource());
    EXPECT_FALSE(manager.AddSource());
    Identity chosen{};
    EXPECT_EQ(Call(kDgControl, kDatIdentity, kMsgUserSelect, &chosen), kRcFailure);
    void* gone = &chosen;
    EXPECT_EQ(Call(kDgControl, kDatParent, kMsgOpenDsm, &gone), kRcFailure);
    EXPECT_EQ(Call(kDgControl, kDatParent, kMsgOpenDsm, nullptr), kRcFailure);
    ASSERT_EQ(Parent(kMsgOpenDsm), kRcSuccess);
    EXPECT_EQ(Parent(kMsgOpenDsm), kRcFailure);
    application.id = 9;
    EXPECT_EQ(Call(kDgControl, kDatIdentity, kMsgUserSelect, &chosen), kRcFailure);
    application.id = kApplicationId;
    EXPECT_EQ(Ui(kMsgEnableDs, 1), kRcFailure);
    ASSERT_EQ(Call(kDgControl, kDatIdentity, kMsgOpenDs, &chosen), kRcSuccess);
    EXPECT_EQ(Parent(kMsgCloseDsm), kRcFailure);
    uintptr_t handle = 7;
    EXPECT_EQ(Call(kDgImage, kDatImageNativeXfer, kMsgGet, &handle, true), kRcFailure);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(manager.State(), kStateManagerOpen | kStateSourceOpen);
    manager.Reset();
    EXPECT_EQ(manager.State(), 0u);
    EXPECT_TRUE(manager.Calls().empty());
}

// Images, a failed and a cancelled transfer and an image whose end fails, in the script's order;
// the counts of pending transfers follow it; the source's message is its own, once.
TEST_F(StandIn, TheTestSourceTransfersItsScript)
{
    ASSERT_TRUE(manager.AddSource());
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second = {4, 5};
    ASSERT_TRUE(manager.AddStep(kStepImage, first));
    ASSERT_TRUE(manager.AddStep(kStepFailTransfer, {}));
    ASSERT_TRUE(manager.AddStep(kStepCancelTransfer, {}));
    ASSERT_TRUE(manager.AddStep(kStepImageEndFails, second));
    EXPECT_FALSE(manager.AddStep(9, {}));
    Start();
    ASSERT_EQ(host.posted, std::vector<void*>{host.windows});
    uint16_t event = 0;
    void* other = &host.windows[1];
    EXPECT_EQ(Offer(&other, event), kRcNotDsEvent);
    EXPECT_EQ(event, kMsgNull);
    void* own = host.windows;
    EXPECT_EQ(Offer(&own, event), kRcDsEvent);
    EXPECT_EQ(event, kMsgXferReady);
    EXPECT_EQ(Offer(&own, event), kRcNotDsEvent);

    struct Expect {
        uint16_t get;
        std::vector<uint8_t> image;
        uint16_t end;
        uint16_t pending;
    };
    const std::vector<Expect> expected = {{kRcXferDone, first, kRcSuccess, 3},
                                          {kRcFailure, {}, kRcSuccess, 2},
                                          {kRcCancel, {}, kRcSuccess, 1},
                                          {kRcXferDone, second, kRcFailure, 1}};
    for (const Expect& e : expected) {
        uintptr_t handle = 0;
        EXPECT_EQ(Call(kDgImage, kDatImageNativeXfer, kMsgGet, &handle, true), e.get);
        if (e.image.empty()) {
            EXPECT_EQ(handle, 0u);
        } else {
            EXPECT_EQ(host.images[handle], e.image);
        }
        // One image per transfer.
        EXPECT_EQ(Call(kDgImage, kDatImageNativeXfer, kMsgGet, &handle, true), kRcFailure);
        PendingXfers pending{};
        EXPECT_EQ(Call(kDgControl, kDatPendingXfers, kMsgEndXfer, &pending, true), e.end);
        EXPECT_EQ(pending.count, e.pending);
    }
    uintptr_t handle = 0;
    EXPECT_EQ(Call(kDgImage, kDatImageNativeXfer, kMsgGet, &handle, true), kRcFailure);
    Finish();
}

TEST_F(StandIn, ASourceAskedToCloseFirstSendsTheCloseRequest)
{
    ASSERT_TRUE(manager.AddSource());
    ASSERT_TRUE(manager.AddStep(kStepAskClose, {}));
    Start();
    uint16_t event = 0;
    void* own = host.windows;
    EXPECT_EQ(Offer(&own, event), kRcDsEvent);
    EXPECT_EQ(event, kMsgCloseDsReq);
    // Closing while enabled is refused.
    Identity chosen{};
    chosen.id = kSourceId;
    EXPECT_EQ(Call(kDgControl, kDatIdentity, kMsgCloseDs, &chosen), kRcFailure);
    Finish();
}

} // namespace
