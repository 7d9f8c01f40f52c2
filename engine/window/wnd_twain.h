// Scanner input through TWAIN: the process-wide state (ZvTwain), the application identity and the
// steps of a scan over the manager's entry point. The manager library, its loading and the
// hand-over of images to a window are the platform's (win32/; natively there is no manager).
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/window/wnd_twain_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The manager's file, taken by full path from the Windows folder (never by the search order, which
// would try the current folder first), and the message when it cannot be loaded.
inline constexpr std::u16string_view kTwainManagerFile = u"TWAIN_32.DLL";
inline constexpr std::u16string_view kTwainManagerMissing = u"TWAIN_MISSING";
// The message a window receives with each transferred image (WM_USER + 1).
inline constexpr uint32_t kTwainImageMessage = 0x400 + 1;
// A transferred handle below this counts as no image.
inline constexpr uintptr_t kTwainLeastHandle = 32;

// The manager's DSM_Entry (ordinal 1): origin, destination (null: the manager), data group, data
// argument type, message, data; the return code.
using TwainEntry = std::function<uint16_t(TwIdentity* origin, TwIdentity* destination, uint32_t group,
                                          uint16_t type, uint16_t message, void* data)>;

// What the steps ask of the platform.
class TwainPlatform {
public:
    virtual ~TwainPlatform() = default;
    // Loads the manager library at the full path and returns its entry point; empty (and nothing
    // loaded) when the library or its entry is missing.
    virtual TwainEntry LoadManager(std::u16string_view path) = 0;
    // Lets go of the library LoadManager loaded.
    virtual void ReleaseManager() = 0;
    // Gives the window an image (a global memory handle of a packed bitmap, or 0) as
    // kTwainImageMessage; the window owns the handle. An image that no window can take is freed.
    virtual void HandOver(YqWindowRef window, uintptr_t image) = 0;
    // The folder of the system's own copy of Windows; empty when there is none.
    virtual std::u16string WindowsFolder() = 0;
};

// The platform's: Win32 on Windows; natively one without a manager.
std::shared_ptr<TwainPlatform> twainMakePlatform();

// Process-wide TWAIN state; one scan at a time.
struct ZvTwain {
    // Made on first use; tests put a recording one in.
    std::shared_ptr<TwainPlatform> platform;
    // Where the manager's file is taken from; empty: the Windows folder.
    std::u16string managerFolder;
    // The loaded manager's entry point; empty while no manager module is loaded.
    TwainEntry entry;
    TwIdentity application;
    // The chosen source; its identifier is 0 while none is chosen.
    TwIdentity source;
    // The window the manager was opened for; closing the manager names it again.
    YqWindowRef window = 0;
    bool managerOpen = false;
    bool sourceOpen = false;
    bool sourceEnabled = false;
};

ZvTwain& wndTwain();

// The application identity sent with every call.
void twainFillIdentity(TwIdentity& identity);
// The full path of the manager's file: in the manager folder, else the Windows folder; empty when
// neither is known.
std::u16string twainManagerPath(ZvTwain& twain);

// Starts a scan for the window: opens the manager, lets the user select a source, opens it and
// enables it with its own interface. True when the scan runs; the caller's message loop then
// offers every message to twainProcessMessage while the source is open. When a step fails what
// was opened is closed again and the result is false.
bool twainAcquire(ZvTwain& twain, YqWindowRef window);
// Offers one message (a pointer to the platform's message record) to the source; true when it was
// the source's, which the caller must not dispatch. Runs the transfers the source announces and
// finishes the scan when the source asks to close.
bool twainProcessMessage(ZvTwain& twain, YqWindowRef window, void* message);

// The steps. Each is refused (false) outside the state it needs.
bool twainOpenManager(ZvTwain& twain, YqWindowRef window);
bool twainCloseManager(ZvTwain& twain);
bool twainSelectSource(ZvTwain& twain);
bool twainOpenSource(ZvTwain& twain);
bool twainCloseSource(ZvTwain& twain);
bool twainEnableSource(ZvTwain& twain, YqWindowRef window);
bool twainDisableSource(ZvTwain& twain);
// Transfers images while any are pending, each handed to the window (0 for one that failed or was
// cancelled); the scan finishes when none is pending or the pending count cannot be had.
void twainTransfer(ZvTwain& twain, YqWindowRef window);
// Disables the source, then closes it, then the manager, each only when the step before succeeded.
bool twainFinish(ZvTwain& twain);
