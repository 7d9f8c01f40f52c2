// The stand-in TWAIN manager: the manager's calls, the one scripted source and the call record.
#include "platform/twain/twain_standin.h"

#include <cstring>

namespace twain_standin {

// Answers TWAIN calls from a small state machine and records each call with its result. Entry
// hands a call to Answer, which opens the session itself and passes the rest to Control and
// Identities for the manager or to ToSource for the source. The manager must be opened before the
// source, and the source before it is enabled; closing goes in reverse. Once enabled, the source
// delivers one event, and a transfer-ready event lets the application work through the steps, each
// by one image request followed by one end-of-transfer call.
uint16_t Manager::Entry(Identity* origin, Identity* destination, uint32_t group, uint16_t type, uint16_t message,
                        void* data)
{
    // The origin's identifier is copied before Answer runs, because a successful open overwrites
    // it; the opening call is therefore recorded with the identifier the caller brought.
    Call call{group, type, message, kRcFailure, destination != nullptr, origin ? origin->id : 0, 0};
    // Answer dereferences both pointers, so a null origin or data is refused here, yet still
    // recorded.
    call.result = origin && data ? Answer(origin, destination, group, type, message, data, call) : kRcFailure;
    calls.push_back(call);
    return call.result;
}

uint16_t Manager::Answer(Identity* origin, Identity* destination, uint32_t group, uint16_t type, uint16_t message,
                         void* data, Call& call)
{
    // Opening comes before the session check because the caller has no valid identifier until this
    // call assigns one.
    if (group == kDgControl && type == kDatParent && message == kMsgOpenDsm) {
        void* const window = *static_cast<void**>(data);
        // Noted before the checks, so a refused call also shows which window it named.
        call.window = reinterpret_cast<uintptr_t>(window);
        if (managerOpen || destination || !host.IsLiveWindow(window))
            return kRcFailure;
        managerOpen = true;
        origin->id = kApplicationId;
        return kRcSuccess;
    }
    // Everything else needs the session the manager opened, named by its identifier.
    if (!managerOpen || origin->id != kApplicationId)
        return kRcFailure;
    // A destination means the call is for the source, which must be open and named by its
    // identifier; without one it is for the manager.
    if (destination) {
        if (!sourceOpen || destination->id != kSourceId)
            return kRcFailure;
        return ToSource(group, type, message, data, call);
    }
    return group == kDgControl ? Control(type, message, data, call) : kRcFailure;
}

uint16_t Manager::Control(uint16_t type, uint16_t message, void* data, Call& call)
{
    if (type == kDatIdentity)
        return Identities(message, *static_cast<Identity*>(data));
    if (type != kDatParent || message != kMsgCloseDsm)
        return kRcFailure;
    void* const window = *static_cast<void**>(data);
    call.window = reinterpret_cast<uintptr_t>(window);
    if (sourceOpen || !host.IsLiveWindow(window))
        return kRcFailure;
    managerOpen = false;
    return kRcSuccess;
}

uint16_t Manager::Identities(uint16_t message, Identity& identity)
{
    switch (message) {
    case kMsgGetDefault:
    case kMsgUserSelect:
        // With no source there is nothing to choose.
        if (!hasSource)
            return kRcFailure;
        FillSource(identity);
        return kRcSuccess;
    case kMsgOpenDs:
        // An identifier of 0 is accepted too, so a blank identity opens the one source without
        // selecting it first.
        if (!hasSource || sourceOpen || (identity.id != kSourceId && identity.id != 0))
            return kRcFailure;
        FillSource(identity);
        sourceOpen = true;
        return kRcSuccess;
    case kMsgCloseDs:
        if (!sourceOpen || enabled || identity.id != kSourceId)
            return kRcFailure;
        sourceOpen = false;
        transferReady = false;
        return kRcSuccess;
    default:
        return kRcFailure;
    }
}

uint16_t Manager::ToSource(uint32_t group, uint16_t type, uint16_t message, void* data, Call& call)
{
    if (group == kDgControl && type == kDatUserInterface) {
        auto& ui = *static_cast<UserInterface*>(data);
        call.window = reinterpret_cast<uintptr_t>(ui.parent);
        if (message == kMsgEnableDs) {
            // Posting comes last in the chain, so no message goes out for a refused enable, and a
            // failed post leaves the source disabled.
            if (enabled || ui.show != 1 || !host.IsLiveWindow(ui.parent) || !host.PostSourceMessage(ui.parent))
                return kRcFailure;
            enabled = true;
            parent = ui.parent;
            // With no steps left, or a close step next, the source asks to be closed instead of
            // announcing a transfer.
            const bool closes = nextStep >= steps.size() || steps[nextStep].kind == kStepAskClose;
            postedEvent = closes ? kMsgCloseDsReq : kMsgXferReady;
            return kRcSuccess;
        }
        if (message != kMsgDisableDs || !enabled)
            return kRcFailure;
        enabled = false;
        postedEvent = kMsgNull;
        return kRcSuccess;
    }
    if (group == kDgControl && type == kDatEvent && message == kMsgProcessEvent) {
        auto& event = *static_cast<Event*>(data);
        // Cleared before the checks, so a caller whose message isn't the source's doesn't read a
        // stale code.
        event.twainMessage = kMsgNull;
        if (!enabled || postedEvent == kMsgNull || !host.IsSourceMessage(event.message, parent))
            return kRcNotDsEvent;
        event.twainMessage = postedEvent;
        transferReady = postedEvent == kMsgXferReady;
        // The event is delivered once; offering the same message again gives kRcNotDsEvent.
        postedEvent = kMsgNull;
        return kRcDsEvent;
    }
    if (group == kDgImage && type == kDatImageNativeXfer && message == kMsgGet) {
        auto& handle = *static_cast<uintptr_t*>(data);
        // Zeroed first, so every refusal, failure or cancel leaves a null handle.
        handle = 0;
        if (!transferReady || transferTaken || nextStep >= steps.size())
            return kRcFailure;
        // Set before the step's outcome is known, because a failed or cancelled transfer must also
        // be ended before the script moves on.
        transferTaken = true;
        const Step& step = steps[nextStep];
        if (step.kind == kStepFailTransfer)
            return kRcFailure;
        if (step.kind == kStepCancelTransfer)
            return kRcCancel;
        handle = host.MakeImage(step.image);
        return handle ? kRcXferDone : kRcFailure;
    }
    if (group == kDgControl && type == kDatPendingXfers && message == kMsgEndXfer) {
        auto& pending = *static_cast<PendingXfers*>(data);
        if (!transferReady || !transferTaken)
            return kRcFailure;
        transferTaken = false;
        // Read before nextStep advances. The index is valid because transferTaken is set only when
        // a step exists at nextStep, and the steps are removed only by Reset, which clears the
        // flag.
        const bool endFails = steps[nextStep].kind == kStepImageEndFails;
        ++nextStep;
        pending.count = PendingTransfers();
        // Uses the true count, before the failing step's extra one. If that step is the last, the
        // caller sees 1 but the next image request is refused.
        transferReady = pending.count > 0;
        if (!endFails)
            return kRcSuccess;
        // A broken source: the call fails, and the count it leaves says more are coming.
        pending.count = static_cast<uint16_t>(pending.count + 1);
        return kRcFailure;
    }
    return kRcFailure;
}

// Counts up to the first close step: image, image, close, image gives 2 from the start.
uint16_t Manager::PendingTransfers() const
{
    uint16_t count = 0;
    for (size_t i = nextStep; i < steps.size() && steps[i].kind != kStepAskClose; ++i)
        ++count;
    return count;
}

void Manager::FillSource(Identity& identity) const
{
    identity = Identity{};
    identity.id = kSourceId;
    identity.versionNumbers[0] = 1;
    identity.protocol[0] = 1;
    identity.protocol[1] = 9;
    identity.groups = kDgControl | kDgImage;
    std::strcpy(identity.manufacturer, "Zorvik");
    std::strcpy(identity.family, "Test");
    std::strcpy(identity.product, kSourceName);
}

bool Manager::AddSource()
{
    if (hasSource)
        return false;
    hasSource = true;
    return true;
}

// The bytes are copied, so the caller may release its buffer; for steps that deliver no image they
// are dropped.
bool Manager::AddStep(uint32_t kind, std::span<const uint8_t> image)
{
    if (!hasSource || kind < kStepImage || kind > kStepAskClose)
        return false;
    const bool hasImage = kind == kStepImage || kind == kStepImageEndFails;
    steps.push_back({kind, hasImage ? std::vector<uint8_t>(image.begin(), image.end()) : std::vector<uint8_t>{}});
    return true;
}

// The only place where the script position goes back to the start; closing and reopening the
// source continues from the step it had reached.
void Manager::Reset()
{
    calls.clear();
    hasSource = false;
    steps.clear();
    nextStep = 0;
    managerOpen = false;
    sourceOpen = false;
    enabled = false;
    parent = nullptr;
    postedEvent = kMsgNull;
    transferReady = false;
    transferTaken = false;
}

// One line per call: group, type, message, result, whether a destination was given, origin
// identifier and window. For example, "1 3 3 1 0 1 0" is a refused request for the default source,
// sent to the manager by application 1.
std::string Manager::CallsText() const
{
    std::string text;
    for (const Call& call : calls)
        text += std::to_string(call.group) + ' ' + std::to_string(call.type) + ' ' + std::to_string(call.message) +
                ' ' + std::to_string(call.result) + ' ' + (call.toSource ? '1' : '0') + ' ' +
                std::to_string(call.originId) + ' ' + std::to_string(call.window) + '\n';
    return text;
}

uint32_t Manager::State() const
{
    return (managerOpen ? kStateManagerOpen : 0) | (sourceOpen ? kStateSourceOpen : 0) |
           (enabled ? kStateSourceEnabled : 0);
}

} // namespace twain_standin
