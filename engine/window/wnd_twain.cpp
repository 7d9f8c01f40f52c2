// Scanner input through TWAIN: the application identity, the steps of a scan and their order.
#include "engine/window/wnd_twain.h"

#include "engine/base/yqlang.h"
#include "engine/window/wnd_state.h"

#include <algorithm>

namespace {

// Runs a scan as a ladder of states: manager open, source chosen, source open, source enabled.
// twainAcquire climbs the ladder and, on failure, takes back what was opened. From then on
// messages drive the scan: twainProcessMessage offers each one to the source and starts transfers
// or the shutdown from the source's reply. The flags in ZvTwain record the rung reached; a step
// checks them first and changes them only after the manager reports success. Calls to the manager
// go through twainCall, which passes the application identity as origin.
constexpr std::string_view kTwainVersionInfo = "TWAIN_32 Twacker 1.7.0.3  01/18/1999";
constexpr std::string_view kTwainManufacturer = "TWAIN Working Group";
constexpr std::string_view kTwainProductFamily = "TWAIN Toolkit";
constexpr std::string_view kTwainProductName = "TWACKER_32";
constexpr uint16_t kTwainLanguage = 13;
constexpr uint16_t kTwainCountry = 1;
// The user-interface record's show flag when enabling and when disabling a source.
constexpr uint16_t kTwainShowUi = 1;
constexpr uint16_t kTwainHideUi = 255;

// As much of the text as the field holds, always terminated.
void twainPutText(TwStr32& field, std::string_view text)
{
    // The field has 34 bytes and at most 32 are copied, so the last two stay zero. The version
    // text has 36 characters and loses its last four.
    field.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), kTwStr32Chars), field.begin());
}

TwainPlatform& twainPlatform(ZvTwain& twain)
{
    if (!twain.platform)
        twain.platform = twainMakePlatform();
    return *twain.platform;
}

// One call of the manager with the application as origin; a failure when no manager is loaded.
uint16_t twainCall(ZvTwain& twain, TwIdentity* destination, uint32_t group, uint16_t type, uint16_t message,
                   void* data)
{
    // Calling an empty std::function would throw; the return code lets the steps treat a missing
    // manager like any refused call.
    if (!twain.entry)
        return kTwrcFailure;
    return twain.entry(&twain.application, destination, group, type, message, data);
}

void twainReleaseManager(ZvTwain& twain)
{
    // The entry point lies inside the library, so it is dropped before the library is let go.
    // Later calls then end in twainCall's failure.
    twain.entry = nullptr;
    twainPlatform(twain).ReleaseManager();
}

// The window handle as the manager's window records carry it.
void* twainWindowHandle(YqWindowRef window)
{
    return reinterpret_cast<void*>(window);
}

} // namespace

ZvTwain& wndTwain()
{
    static ZvTwain twain;
    return twain;
}

void twainFillIdentity(TwIdentity& identity)
{
    // Starting from a blank record also sets the identifier to 0, which is why an identity in use
    // by an open manager must not be filled again.
    identity = TwIdentity{};
    identity.version.majorNum = 1;
    identity.version.minorNum = 703;
    identity.version.language = kTwainLanguage;
    identity.version.country = kTwainCountry;
    twainPutText(identity.version.info, kTwainVersionInfo);
    identity.protocolMajor = 1;
    identity.protocolMinor = 7;
    identity.supportedGroups = kTwDgControl | kTwDgImage;
    twainPutText(identity.manufacturer, kTwainManufacturer);
    twainPutText(identity.productFamily, kTwainProductFamily);
    twainPutText(identity.productName, kTwainProductName);
}

std::u16string twainManagerPath(ZvTwain& twain)
{
    // A folder set in the state wins; the platform is asked only when none is set.
    std::u16string folder = twain.managerFolder.empty() ? twainPlatform(twain).WindowsFolder() : twain.managerFolder;
    if (folder.empty())
        return {};
    if (folder.back() != u'\\' && folder.back() != u'/')
        folder += u'\\';
    return folder + std::u16string(kTwainManagerFile);
}

bool twainAcquire(ZvTwain& twain, YqWindowRef window)
{
    // The manager gave an open session its identifier; a second start must not take it away.
    if (!twain.managerOpen)
        twainFillIdentity(twain.application);
    // The order is fixed, since each step needs the state the one before it set; the first failure
    // skips the rest.
    if (twainOpenManager(twain, window) && twainSelectSource(twain) && twainOpenSource(twain) &&
        twainEnableSource(twain, window))
        return true;
    // Undoes the steps in reverse. When a scan is already running, selection fails because the
    // source is open, but sourceEnabled keeps both closings from touching that scan.
    if (twain.sourceOpen && !twain.sourceEnabled)
        twainCloseSource(twain);
    if (twain.managerOpen && !twain.sourceOpen)
        twainCloseManager(twain);
    return false;
}

bool twainProcessMessage(ZvTwain& twain, YqWindowRef window, void* message)
{
    if (!twain.managerOpen || !twain.sourceOpen)
        return false;
    TwEvent event;
    event.event = message;
    // The source answers twice: the return code says whether the message was its own, and
    // event.message carries any notice for the application. The notice starts as kTwMsgNull, so a
    // call that writes none starts nothing below.
    const uint16_t result = twainCall(twain, &twain.source, kTwDgControl, kTwDatEvent, kTwMsgProcessEvent, &event);
    if (event.message == kTwMsgXferReady)
        twainTransfer(twain, window);
    else if (event.message == kTwMsgCloseDsReq || event.message == kTwMsgCloseDsOk)
        twainFinish(twain);
    return result == kTwrcDsEvent;
}

bool twainOpenManager(ZvTwain& twain, YqWindowRef window)
{
    if (twain.managerOpen)
        return true;
    const std::u16string path = twainManagerPath(twain);
    // With no known folder nothing is loaded, and the user gets the same message as for a missing
    // library.
    twain.entry = path.empty() ? TwainEntry{} : twainPlatform(twain).LoadManager(path);
    if (!twain.entry) {
        yqMessageBox(window, yqLangText(kTwainManagerMissing), wndState().messageCaption, kMbOk | kMbIconError);
        return false;
    }
    // The manager expects a pointer to the window handle, not the handle itself, hence the local
    // variable.
    void* parent = twainWindowHandle(window);
    if (twainCall(twain, nullptr, kTwDgControl, kTwDatParent, kTwMsgOpenDsm, &parent) != kTwrcSuccess) {
        // The library was loaded but the manager did not open, so it is let go here;
        // twainCloseManager would refuse while managerOpen is false.
        twainReleaseManager(twain);
        return false;
    }
    twain.window = window;
    twain.managerOpen = true;
    return true;
}

bool twainCloseManager(ZvTwain& twain)
{
    if (!twain.managerOpen || twain.sourceOpen)
        return false;
    void* parent = twainWindowHandle(twain.window);
    // A refusal leaves the flag, the window and the library as they were, so closing can be tried
    // again.
    if (twainCall(twain, nullptr, kTwDgControl, kTwDatParent, kTwMsgCloseDsm, &parent) != kTwrcSuccess)
        return false;
    twain.managerOpen = false;
    twain.window = 0;
    twainReleaseManager(twain);
    twain.source.id = 0;
    return true;
}

bool twainSelectSource(ZvTwain& twain)
{
    if (twain.sourceOpen || !twain.entry)
        return false;
    // Selection works on a local record, so a cancelled dialog leaves twain.source unchanged.
    TwIdentity chosen;
    // The default only fills the record the selection dialog starts from.
    twainCall(twain, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgGetDefault, &chosen);
    if (twainCall(twain, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgUserSelect, &chosen) != kTwrcSuccess)
        return false;
    twain.source = chosen;
    return true;
}

bool twainOpenSource(ZvTwain& twain)
{
    if (!twain.managerOpen)
        return false;
    if (twain.sourceOpen)
        return true;
    // The state's own record is passed, so what the manager writes into it is there for the later
    // calls that name this source.
    if (twainCall(twain, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgOpenDs, &twain.source) != kTwrcSuccess)
        return false;
    twain.sourceOpen = true;
    return true;
}

bool twainCloseSource(ZvTwain& twain)
{
    if (!twain.sourceOpen || twain.sourceEnabled)
        return false;
    if (twainCall(twain, nullptr, kTwDgControl, kTwDatIdentity, kTwMsgCloseDs, &twain.source) != kTwrcSuccess)
        return false;
    twain.sourceOpen = false;
    twain.source.id = 0;
    return true;
}

bool twainEnableSource(ZvTwain& twain, YqWindowRef window)
{
    if (!twain.sourceOpen)
        return false;
    if (twain.sourceEnabled)
        return true;
    TwUserInterface ui;
    ui.showUi = kTwainShowUi;
    ui.modalUi = 0;
    ui.parent = twainWindowHandle(window);
    if (twainCall(twain, &twain.source, kTwDgControl, kTwDatUserInterface, kTwMsgEnableDs, &ui) != kTwrcSuccess)
        return false;
    twain.sourceEnabled = true;
    return true;
}

bool twainDisableSource(ZvTwain& twain)
{
    if (!twain.sourceEnabled)
        return false;
    TwUserInterface ui;
    ui.showUi = kTwainHideUi;
    if (twainCall(twain, &twain.source, kTwDgControl, kTwDatUserInterface, kTwMsgDisableDs, &ui) != kTwrcSuccess)
        return false;
    twain.sourceEnabled = false;
    return true;
}

void twainTransfer(ZvTwain& twain, YqWindowRef window)
{
    // Starts at 1 because the source has announced an image; after that the source's own count
    // decides.
    uint16_t pending = 1;
    while (pending > 0 && twain.sourceOpen) {
        uintptr_t handle = 0;
        const uint16_t got =
            twainCall(twain, &twain.source, kTwDgImage, kTwDatImageNativeXfer, kTwMsgGet, &handle);
        // Only kTwrcXferDone brings an image. A cancelled or failed transfer gives 0, as does a
        // handle of 31 or less, yet it must still be ended below.
        const uintptr_t image = got == kTwrcXferDone && handle >= kTwainLeastHandle ? handle : 0;
        // A source that cannot end the transfer has nothing more to give: its count is not read.
        TwPendingXfers transfers;
        pending = twainCall(twain, &twain.source, kTwDgControl, kTwDatPendingXfers, kTwMsgEndXfer, &transfers) ==
                          kTwrcSuccess
                      ? transfers.count
                      : 0;
        // The scan is finished before the last image is handed over. With two images the first
        // count is 1 and the loop goes on; the second is 0, so the source and manager are closed
        // first. The hand-over uses the window parameter, because closing the manager clears
        // twain.window.
        if (pending == 0)
            twainFinish(twain);
        twainPlatform(twain).HandOver(window, image);
    }
}

bool twainFinish(ZvTwain& twain)
{
    return twainDisableSource(twain) && twainCloseSource(twain) && twainCloseManager(twain);
}
