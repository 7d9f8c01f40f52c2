// The stand-in TWAIN manager (our TWAIN_32.DLL): as shipped it knows no source, so a scan is
// refused at the selection and ends with everything closed. For tests one source can be added
// whose transfers follow a script (images given as packed bitmaps, failed or cancelled transfers,
// a failing end of transfer, a request to close); every call is recorded.
#pragma once

#include "platform/twain/twain_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace twain_standin {

// What the manager needs of the system: live windows, the source's own posted message, and
// global memory for images.
class Host {
public:
    virtual ~Host() = default;
    virtual bool IsLiveWindow(void* window) = 0;
    // Posts the source's own message to the window; false when it cannot.
    virtual bool PostSourceMessage(void* window) = 0;
    // True when the message record is the source's own message to the window.
    virtual bool IsSourceMessage(const void* message, void* window) = 0;
    // A movable global memory handle holding the bytes; 0 when none can be made.
    virtual uintptr_t MakeImage(std::span<const uint8_t> bytes) = 0;
};

// The steps of the source's script, in the order its transfers take them.
inline constexpr uint32_t kStepImage = 1;
inline constexpr uint32_t kStepFailTransfer = 2;
inline constexpr uint32_t kStepCancelTransfer = 3;
// An image whose end of transfer fails while claiming more are pending.
inline constexpr uint32_t kStepImageEndFails = 4;
// The user closes the source's window (only as the first step: no transfer happens).
inline constexpr uint32_t kStepAskClose = 5;

// The identifiers the manager gives the application and its one source.
inline constexpr uint32_t kApplicationId = 1;
inline constexpr uint32_t kSourceId = 2;
inline constexpr char kSourceName[] = "Zorvik Test Source";

// State bits as State() reports them.
inline constexpr uint32_t kStateManagerOpen = 1;
inline constexpr uint32_t kStateSourceOpen = 2;
inline constexpr uint32_t kStateSourceEnabled = 4;

struct Call {
    uint32_t group = 0;
    uint16_t type = 0;
    uint16_t message = 0;
    uint16_t result = 0;
    bool toSource = false;
    uint32_t originId = 0;
    // The window of a parent or user-interface record.
    uintptr_t window = 0;
};

class Manager {
public:
    explicit Manager(Host& system) : host(system) {}

    // DSM_Entry.
    uint16_t Entry(Identity* origin, Identity* destination, uint32_t group, uint16_t type, uint16_t message,
                   void* data);

    // Adds the source (it has no steps yet); false when there is one.
    bool AddSource();
    // Appends a step; an image step takes its packed bitmap. False without a source or for an
    // unknown step.
    bool AddStep(uint32_t kind, std::span<const uint8_t> image);
    // Back to the manager as shipped: closed, no source, no calls.
    void Reset();

    const std::vector<Call>& Calls() const { return calls; }
    // The calls as lines of numbers: group, type, message, result, to source (0 or 1), origin's
    // identifier and window.
    std::string CallsText() const;
    uint32_t State() const;

private:
    struct Step {
        uint32_t kind = 0;
        std::vector<uint8_t> image;
    };
    uint16_t Answer(Identity* origin, Identity* destination, uint32_t group, uint16_t type, uint16_t message,
                    void* data, Call& call);
    uint16_t Control(uint16_t type, uint16_t message, void* data, Call& call);
    uint16_t Identities(uint16_t message, Identity& identity);
    uint16_t ToSource(uint32_t group, uint16_t type, uint16_t message, void* data, Call& call);
    // Transfer steps from the current one up to the end or a request to close.
    uint16_t PendingTransfers() const;
    void FillSource(Identity& identity) const;

    Host& host;
    std::vector<Call> calls;
    bool hasSource = false;
    std::vector<Step> steps;
    size_t nextStep = 0;
    bool managerOpen = false;
    bool sourceOpen = false;
    bool enabled = false;
    void* parent = nullptr;
    // The event the posted message brings; kMsgNull once it is delivered.
    uint16_t postedEvent = kMsgNull;
    bool transferReady = false;
    bool transferTaken = false;
};

} // namespace twain_standin
