// Parlune's start-up: the version text, the configuration read with its bounds, the main window,
// the message loop, and the configuration written whole when the loop has ended.
#include "tools/parlune/lng_title.h"
#include "tools/parlune/lng_texts.h"
#include "tools/parlune/win32/lng_ids.h"
#include "tools/parlune/win32/lng_window.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqfileutil.h"
#include "engine/base/yqprintf.h"
#include "support/files/zv_replace_file.h"

#include <commctrl.h>

#include <vector>

namespace {

std::u16string ModulePath()
{
    // GetModuleFileNameW cuts a path that does not fit and returns the full buffer size, so only a
    // smaller count means the path is whole. With 260 slots, 259 is accepted, while 260 doubles
    // the buffer to 520 for another try. A failed call gives an empty path.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (got == 0)
            return {};
        if (got < buffer.size())
            return std::u16string(yqU(buffer.data()), got);
        buffer.resize(buffer.size() * 2);
    }
}

// "1.0.0.2" from the program's fixed file version; "?" without one.
std::u16string VersionText(const std::u16string& module)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(yqW(module.c_str()), &ignored);
    std::vector<uint8_t> info(size);
    // Points into info after VerQueryValueW, so it may be read only while that vector lives.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The size is tested first, so a program without version data gets "?" before the empty buffer
    // is used.
    if (size == 0 || !GetFileVersionInfoW(yqW(module.c_str()), 0, size, info.data()) ||
        !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
        return u"?";
    return yqFormatPrintf(u"%d.%d.%d.%d", {static_cast<int32_t>(HIWORD(fixed->dwFileVersionMS)),
                                           static_cast<int32_t>(LOWORD(fixed->dwFileVersionMS)),
                                           static_cast<int32_t>(HIWORD(fixed->dwFileVersionLS)),
                                           static_cast<int32_t>(LOWORD(fixed->dwFileVersionLS))});
}

void ReadConfig(const std::u16string& path, LngConfig& config)
{
    const std::u16string section(kLngConfigSection);
    lngReadConfig(
        [&](std::u16string_view key, size_t maxChars) {
            // One character more than the bound, so that a longer value shows as such.
            std::vector<wchar_t> buffer(maxChars + 2);
            // A string_view need not end in a zero, which the Windows call requires, hence the
            // copy.
            const std::u16string name(key);
            // A missing key gives the empty default. With a bound of 10 the buffer has 12 slots,
            // one of them for the terminator, so a longer value arrives as 11 characters.
            const DWORD got = GetPrivateProfileStringW(yqW(section.c_str()), yqW(name.c_str()), L"", buffer.data(),
                                                       static_cast<DWORD>(buffer.size()), yqW(path.c_str()));
            return std::u16string(yqU(buffer.data()), got);
        },
        [](std::u16string_view file) {
            const std::u16string name(file);
            const DWORD attributes = GetFileAttributesW(yqW(name.c_str()));
            // A folder of that name does not count as a file.
            return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        },
        config);
}

// UTF-16 with its byte-order mark, which the profile functions read.
bool WriteConfig(const std::u16string& path, const LngConfig& config)
{
    const std::u16string text = u"\uFEFF" + lngConfigText(config);
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        // Low byte first, so the mark U+FEFF goes out as FF FE and marks the text as
        // little-endian.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return zvReplaceFile(std::filesystem::path(path), bytes).empty();
}

} // namespace

int lngWinMain(HINSTANCE instance, int show)
{
    LngConfig config;
    // Set before ReadConfig, which works on the same struct; set after it, the defaults would
    // overwrite what was read.
    config.layout = lngDefaultLayout();
    const std::u16string module = ModulePath();
    const std::u16string version = VersionText(module);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    LngMainWindow::RegisterClass(instance);
    // "C:\Tools\Parlune.exe" gives "C:\Tools"; a path without a backslash, or an empty one, gives
    // an empty folder.
    const std::u16string programFolder = module.substr(0, module.find_last_of(u'\\') == std::u16string::npos
                                                              ? 0
                                                              : module.find_last_of(u'\\'));
    const std::u16string configPath = lngConfigPath(programFolder);
    ReadConfig(configPath, config);
    // Has to follow the read and come before Create, which takes the window's place and size from
    // this layout.
    lngClampLayout(config.layout, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

    // The window keeps a reference to config, not a copy, so config is declared first and outlives
    // it.
    LngMainWindow main(instance, config, version);
    main.Editor().dialogFolder = programFolder;
    if (!main.Create(show)) {
        yqMessageBox(0, lngText(u"LNG_CANT_INIT"), kLngAppTitle, kMbOk | kMbIconError);
        return 0;
    }
    const HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(LNG_IDR_MENU));
    MSG message{};
    // Ends on WM_QUIT, which gives 0, and also on an error, which gives -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A key turned into a command has already been handled, so it must not be dispatched as
        // well.
        if (main.Window() && accelerators && TranslateAcceleratorW(main.Window(), accelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // WM_DESTROY has by now put the final widths and paths into config; written before the loop,
    // the file would miss them.
    WriteConfig(configPath, config);
    return static_cast<int>(message.wParam);
}
