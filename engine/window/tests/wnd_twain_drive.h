// A recording TWAIN manager and platform for the scanner steps: the manager answers from a script
// (or from bytes, for the property test and the fuzz target) and records every call; the platform
// records the path it loads, the releases and every image handed over.
#pragma once

#include "engine/window/wnd_twain.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// One call as the manager saw it.
struct TwainSeenCall {
    uint32_t group = 0;
    uint16_t type = 0;
    uint16_t message = 0;
    bool toSource = false;
    uint32_t originId = 0;
};

// The short name of a call, "TYPE/MESSAGE", for comparing call orders.
inline std::string twainCallName(const TwainSeenCall& call)
{
    static const std::map<uint16_t, std::string> kTypes = {
        {kTwDatEvent, "EVENT"},           {kTwDatIdentity, "IDENTITY"},           {kTwDatParent, "PARENT"},
        {kTwDatPendingXfers, "PENDINGXFERS"}, {kTwDatUserInterface, "USERINTERFACE"},
        {kTwDatImageNativeXfer, "IMAGENATIVEXFER"}};
    static const std::map<uint16_t, std::string> kMessages = {
        {kTwMsgGet, "GET"},           {kTwMsgGetDefault, "GETDEFAULT"}, {kTwMsgOpenDsm, "OPENDSM"},
        {kTwMsgCloseDsm, "CLOSEDSM"}, {kTwMsgOpenDs, "OPENDS"},         {kTwMsgCloseDs, "CLOSEDS"},
        {kTwMsgUserSelect, "USERSELECT"}, {kTwMsgDisableDs, "DISABLEDS"}, {kTwMsgEnableDs, "ENABLEDS"},
        {kTwMsgProcessEvent, "PROCESSEVENT"}, {kTwMsgEndXfer, "ENDXFER"}};
    const auto type = kTypes.find(call.type);
    const auto message = kMessages.find(call.message);
    return (type == kTypes.end() ? "?" : type->second) + "/" + (message == kMessages.end() ? "?" : message->second);
}

// What one transfer gives: MSG_GET's return code and handle, MSG_ENDXFER's code and count.
struct TwainScriptedTransfer {
    uint16_t getResult = kTwrcXferDone;
    uintptr_t handle = 0;
    uint16_t endResult = kTwrcSuccess;
    uint16_t pendingAfter = 0;
};

// The manager's answers: success unless a code is set for a (type, message), the source's events
// for the message it posts, and its transfers in order.
class TwainScriptedManager {
public:
    static constexpr uint32_t kApplicationId = 7;
    static constexpr uint32_t kSourceId = 21;

    std::map<std::pair<uint16_t, uint16_t>, uint16_t> results;
    // Event messages the source gives, one per offer of its own message.
    std::deque<uint16_t> events;
    std::deque<TwainScriptedTransfer> transfers;
    std::vector<TwainSeenCall> calls;
    // The window handed with the parent and user-interface records, last seen.
    void* parentSeen = nullptr;
    // The message record that is the source's; any other is not.
    int sourceMessage = 0;

    uint16_t Answer(TwIdentity* origin, TwIdentity* destination, uint32_t group, uint16_t type, uint16_t message,
                    void* data)
    {
        calls.push_back({group, type, message, destination != nullptr, origin ? origin->id : 0});
        if (type == kTwDatParent)
            parentSeen = *static_cast<void**>(data);
        if (type == kTwDatUserInterface)
            parentSeen = static_cast<TwUserInterface*>(data)->parent;
        if (type == kTwDatEvent)
            return Event(*static_cast<TwEvent*>(data));
        if (type == kTwDatImageNativeXfer || type == kTwDatPendingXfers)
            return Transfer(type, data);
        const auto set = results.find({type, message});
        const uint16_t result = set == results.end() ? kTwrcSuccess : set->second;
        if (result == kTwrcSuccess && type == kTwDatParent && message == kTwMsgOpenDsm)
            origin->id = kApplicationId;
        if (result == kTwrcSuccess && type == kTwDatIdentity && message == kTwMsgUserSelect)
            static_cast<TwIdentity*>(data)->id = kSourceId;
        return result;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TwainSeenCall& call : calls)
            names.push_back(twainCallName(call));
        return names;
    }

private:
    uint16_t Event(TwEvent& event)
    {
        if (event.event != &sourceMessage || events.empty())
            return kTwrcNotDsEvent;
        event.message = events.front();
        events.pop_front();
        return kTwrcDsEvent;
    }
    uint16_t Transfer(uint16_t type, void* data)
    {
        if (transfers.empty())
            return kTwrcFailure;
        TwainScriptedTransfer& next = transfers.front();
        if (type == kTwDatImageNativeXfer) {
            *static_cast<uintptr_t*>(data) = next.handle;
            return next.getResult;
        }
        static_cast<TwPendingXfers*>(data)->count = next.pendingAfter;
        const uint16_t result = next.endResult;
        transfers.pop_front();
        return result;
    }
};

// The platform of the tests: a manager found (or not) at any path, loads and releases counted.
class TwainRecordingPlatform final : public TwainPlatform {
public:
    // The manager behind the entry point; null: no manager library.
    std::function<uint16_t(TwIdentity*, TwIdentity*, uint32_t, uint16_t, uint16_t, void*)> manager;
    std::u16string windowsFolder = u"C:\\Windows";
    std::vector<std::u16string> paths;
    int loaded = 0;
    int released = 0;
    std::vector<std::pair<YqWindowRef, uintptr_t>> handed;

    TwainEntry LoadManager(std::u16string_view path) override
    {
        paths.emplace_back(path);
        if (!manager)
            return {};
        ++loaded;
        return manager;
    }
    void ReleaseManager() override { ++released; }
    void HandOver(YqWindowRef window, uintptr_t image) override { handed.emplace_back(window, image); }
    std::u16string WindowsFolder() override { return windowsFolder; }
    // The manager module is held now.
    bool Held() const { return loaded - released == 1; }
};

// A manager that answers from bytes: each call takes what it returns from the next bytes, and a
// manager whose bytes have run out fails every call.
class TwainByteManager {
public:
    explicit TwainByteManager(std::span<const uint8_t> answers) : bytes(answers) {}

    // Images handed out with a completed transfer (each a handle of 32 or more), in order.
    std::vector<uintptr_t> images;
    size_t calls = 0;

    uint16_t Answer(TwIdentity*, TwIdentity*, uint32_t, uint16_t type, uint16_t, void* data)
    {
        ++calls;
        static constexpr uint16_t kCodes[] = {kTwrcSuccess, kTwrcFailure, kTwrcCancel, kTwrcDsEvent,
                                              kTwrcNotDsEvent, kTwrcXferDone, kTwrcSuccess, kTwrcSuccess};
        static constexpr uint16_t kEvents[] = {kTwMsgNull, kTwMsgXferReady, kTwMsgCloseDsReq, kTwMsgCloseDsOk};
        if (next >= bytes.size())
            return kTwrcFailure;
        const uint8_t b = bytes[next++];
        const uint16_t code = kCodes[b & 7];
        if (type == kTwDatEvent)
            static_cast<TwEvent*>(data)->message = kEvents[(b >> 3) & 3];
        if (type == kTwDatPendingXfers)
            static_cast<TwPendingXfers*>(data)->count = static_cast<uint16_t>((b >> 3) & 3);
        if (type == kTwDatImageNativeXfer) {
            // Handles around the least one, each new one distinct from those before.
            const uintptr_t handle = (b >> 3) < 4 ? (b >> 3) * 10 : 1000 + images.size() + 1;
            *static_cast<uintptr_t*>(data) = handle;
            if (code == kTwrcXferDone && handle >= kTwainLeastHandle)
                images.push_back(handle);
        }
        return code;
    }

private:
    std::span<const uint8_t> bytes;
    size_t next = 0;
};

// Drives a scan against a byte manager as a caller's loop would, checking after every step that
// the flags nest (enabled within open within the manager open), that the manager module is held
// exactly while the manager is open, and at the end that every image the manager completed came
// to the window once, in order, and nothing else but none (0). Empty when all held; else what broke.
inline std::string twainDriveBytes(std::span<const uint8_t> bytes)
{
    constexpr YqWindowRef kWindow = 0x5150;
    // Bounds the offers of a loop whose manager never lets the scan end.
    constexpr int kOffers = 64;
    auto manager = std::make_shared<TwainByteManager>(bytes);
    auto platform = std::make_shared<TwainRecordingPlatform>();
    platform->manager = [manager](TwIdentity* o, TwIdentity* d, uint32_t g, uint16_t t, uint16_t m, void* data) {
        return manager->Answer(o, d, g, t, m, data);
    };
    ZvTwain twain;
    twain.platform = platform;
    const auto nests = [&]() -> std::string {
        if (twain.sourceEnabled && !twain.sourceOpen)
            return "enabled without an open source";
        if (twain.sourceOpen && !twain.managerOpen)
            return "a source open without the manager";
        if (platform->Held() != twain.managerOpen || platform->released > platform->loaded)
            return "the module held apart from the manager being open";
        if (static_cast<bool>(twain.entry) != twain.managerOpen)
            return "an entry point without the manager open";
        return {};
    };
    const bool started = twainAcquire(twain, kWindow);
    if (std::string broken = nests(); !broken.empty())
        return "after the start: " + broken;
    if (started != twain.sourceEnabled)
        return "the start's result is not whether the source runs";
    int message = 0;
    for (int i = 0; i < kOffers && twain.sourceOpen; ++i) {
        twainProcessMessage(twain, kWindow, &message);
        if (std::string broken = nests(); !broken.empty())
            return "after an offer: " + broken;
    }
    std::vector<uintptr_t> received;
    for (const auto& [window, image] : platform->handed) {
        if (window != kWindow)
            return "an image for another window";
        if (image != 0)
            received.push_back(image);
    }
    if (received != manager->images)
        return "the images handed over are not those completed";
    return {};
}
