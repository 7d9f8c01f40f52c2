// The engine library as a host loads it: attaching and detaching load no other library, the
// counted start and stop take the plug-ins and write the configuration files, and the last stop
// lets go of the windows and system objects, so that loading and unloading leaves none behind.
#include "scratch_folder.h"

#include "include/zorvik.h"

#include <tlhelp32.h>

#include <set>
#include <vector>

namespace {

// Drives the engine library from outside, through LoadLibraryW and exports looked up by name, so
// that each test decides when the module comes and goes. One helper snapshots the process's module
// list for comparing before and after. Another plays a whole round of load, create, paint and
// unload and hands back the raw handles it saw, which the caller probes once the library is gone.
// The start and stop exports are counted, so the expected return values depend on the order of the
// calls.
std::set<std::wstring> LoadedModules()
{
    std::set<std::wstring> modules;
    // Failure is reported as INVALID_HANDLE_VALUE, not null, and gives the caller an empty set.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE)
        return modules;
    MODULEENTRY32W entry{};
    // Module32FirstW fails unless the structure's size is filled in first.
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Module32FirstW(snapshot, &entry); ok; ok = Module32NextW(snapshot, &entry))
        modules.insert(entry.szExePath);
    CloseHandle(snapshot);
    return modules;
}

// Gives null when the library has no export of that name, so callers test the pointer before using
// it. The step through void* avoids a direct cast between unlike function types, and F must carry
// the export's own calling convention.
template <class F>
F Export(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using InitFn = int32_t(__stdcall*)();
using UninitFn = int32_t(__stdcall*)(int32_t);
using CreateWindowFn = ZVHANDLE(__stdcall*)(void*, int32_t);
using GetHandleFn = ZVHANDLE(__stdcall*)(ZVHANDLE, int32_t);

const wchar_t* const kAttachHostClass = L"ZorvikAttachTestHost";

// A top-level window of the test's own for the engine's windows to live in.
HWND AttachHostWindow()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kAttachHostClass;
    // The result is not looked at: if the class is already registered in this process the call
    // fails, and the window is still created from the class that is there.
    RegisterClassExW(&wc);
    return CreateWindowExW(0, kAttachHostClass, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Empties the thread's message queue and returns without waiting for more.
void AttachPump()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// An icon handle is alive while the system can describe it.
bool IconAlive(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return false;
    // GetIconInfo hands out bitmaps that the caller must delete. Kept, they would add to the GDI
    // count that the last test compares. A monochrome icon has no colour bitmap, hence the null
    // test.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return true;
}

// What a round leaves for its caller to probe. The handles are plain values that own nothing and
// are expected to be dead by then; after a failed load the list is empty and the icon null.
struct AttachRound {
    bool started = false;
    std::vector<HWND> views;
    HICON icon = nullptr;
};

// One load of the engine with two drawing windows (one with rulers) painted and left open; the
// even rounds start and stop the engine before the unload, the odd ones unload it unstarted.
AttachRound LoadPaintAndUnload(const ScratchFolder& scratch, HWND host, int round)
{
    AttachRound seen;
    // Rounds 0, 2 and 4 start the engine, rounds 1, 3 and 5 do not.
    seen.started = round % 2 == 0;
    HMODULE engine = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
    EXPECT_NE(engine, nullptr);
    if (!engine)
        return seen;
    const auto init = Export<InitFn>(engine, "zvInitialize");
    const auto uninit = Export<UninitFn>(engine, "zvUninitialize");
    const auto create = Export<CreateWindowFn>(engine, "zvCreateWindow");
    const auto getHandle = Export<GetHandleFn>(engine, "zvPropGetHandle");
    EXPECT_TRUE(init && uninit && create && getHandle);
    // A missing export is reported above without leaving the function, so the library is still
    // freed below.
    if (init && uninit && create && getHandle) {
        if (seen.started) {
            EXPECT_EQ(init(), 1);
        }
        for (const int32_t style : {CAD_WS_HSCROLL | CAD_WS_VSCROLL, CAD_WS_RULERS}) {
            const ZVHANDLE window = create(host, style);
            EXPECT_NE(window, 0u);
            // The property is cut to its low 32 bits and sign-extended to pointer width. Window
            // handles have no more than 32 significant bits on 64-bit Windows, so the result can
            // be compared and passed to the system as an HWND.
            seen.views.push_back(
                reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(getHandle(window, CAD_PROP_WND_HWND)))));
        }
        seen.icon = reinterpret_cast<HICON>(getHandle(0, CAD_PROP_G_ICON16));
        // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the engine's
        // windows, so whatever painting creates exists before the stop or the unload.
        RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        AttachPump();
        for (const HWND view : seen.views)
            EXPECT_TRUE(IsWindow(view));
        EXPECT_TRUE(IconAlive(seen.icon));
        if (seen.started) {
            // One start was made, so this stop ends the count and returns 1. The library is still
            // loaded during the next checks, so what has gone was released by the stop and not by
            // the unload.
            EXPECT_EQ(uninit(0), 1);
            for (const HWND view : seen.views)
                EXPECT_FALSE(IsWindow(view)) << "a window outlived the last stop";
            EXPECT_FALSE(IconAlive(seen.icon)) << "the engine's icon outlived the last stop";
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            EXPECT_FALSE(GetClassInfoExW(engine, L"ClassBaseWnd", &wc)) << "the view's class outlived the last stop";
        }
    }
    // In an odd round both windows are still open here, so the detach has to take them down.
    EXPECT_TRUE(FreeLibrary(engine));
    return seen;
}

} // namespace

TEST(EngineLibrary, AttachAndDetachLoadNoOtherLibrary)
{
    ScratchFolder scratch(true);
    // Once, so that the libraries the engine imports are counted as there before.
    HMODULE first = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(FreeLibrary(first));
    const std::set<std::wstring> before = LoadedModules();
    for (int i = 0; i < 10; ++i) {
        HMODULE engine = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
        ASSERT_NE(engine, nullptr);
        std::set<std::wstring> now = LoadedModules();
        // The engine itself is the one newcomer expected, so it is taken out before the rest is
        // compared.
        now.erase(scratch.File(L"Zorvik.dll"));
        for (const std::wstring& m : now)
            if (!before.count(m))
                ADD_FAILURE() << "attach loaded " << std::filesystem::path(m).string();
        EXPECT_FALSE(scratch.Loaded(L"Plugin_Test.dll"));
        ASSERT_TRUE(FreeLibrary(engine));
    }
    // Equal sets mean that nothing stayed behind and that nothing loaded earlier was dropped.
    EXPECT_EQ(LoadedModules(), before);
}

TEST(EngineLibrary, TheCountedStartTakesThePluginsAndTheStopWritesTheFiles)
{
    ScratchFolder scratch(true);
    HMODULE engine = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
    ASSERT_NE(engine, nullptr);
    const auto init = Export<InitFn>(engine, "zvInitialize");
    const auto uninit = Export<UninitFn>(engine, "zvUninitialize");
    ASSERT_TRUE(init && uninit);
    EXPECT_EQ(init(), 1);
    EXPECT_TRUE(scratch.Loaded(L"Plugin_Test.dll"));
    for (const wchar_t* variant : {L"plugin_lower.dll", L"Plugin_LongMarker.dll", L"Plugin_Empty.dll"})
        EXPECT_FALSE(scratch.Loaded(variant));
    EXPECT_EQ(init(), 0);
    // The save flag is set, but the count goes from 2 to 1. The stop answers 0 and writes nothing
    // yet.
    EXPECT_EQ(uninit(1), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg"));
    EXPECT_EQ(uninit(0), 1);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg")) << "no save flag, no file";
    EXPECT_FALSE(scratch.Loaded(L"Plugin_Test.dll"));
    // After the full stop the count begins again at nothing, so this start returns 1, and a single
    // stop with the save flag writes both files.
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(uninit(1), 1);
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg"));
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.plc"));
    EXPECT_TRUE(FreeLibrary(engine));
}

TEST(EngineLibrary, AReadOnlyConfigurationFolderIsNeverWritten)
{
    ScratchFolder scratch(true);
    const std::wstring config = (scratch.path / "Config").wstring();
    // Windows does not refuse new files in a folder because of this attribute, so the file stays
    // away only if the engine looks at the attribute itself.
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_READONLY));
    if (!(GetFileAttributesW(config.c_str()) & FILE_ATTRIBUTE_READONLY))
        GTEST_SKIP() << "this system keeps no read-only folders";
    HMODULE engine = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
    ASSERT_NE(engine, nullptr);
    const auto init = Export<InitFn>(engine, "zvInitialize");
    const auto uninit = Export<UninitFn>(engine, "zvUninitialize");
    EXPECT_EQ(init(), 1);
    // The stop still reports the end of the count, although it could save nothing.
    EXPECT_EQ(uninit(1), 1);
    // Lifted before the check because RemoveDirectory refuses a read-only folder.
    SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg"));
    EXPECT_TRUE(FreeLibrary(engine));
}

TEST(EngineLibrary, TenLoadsAndUnloadsWithWindowsOpenLeaveNoWindowObjectOrClassBehind)
{
    ScratchFolder scratch(true);
    const HWND host = AttachHostWindow();
    ASSERT_NE(host, nullptr);
    // Once, so that whatever the system makes once for a process is counted as there before.
    LoadPaintAndUnload(scratch, host, 0);
    const HANDLE process = GetCurrentProcess();
    const DWORD gdiBefore = GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD userBefore = GetGuiResources(process, GR_USEROBJECTS);
    for (int round = 0; round < 10; ++round) {
        // Of the ten rounds five stop the engine before the unload and five leave all the clearing
        // to the detach.
        const AttachRound seen = LoadPaintAndUnload(scratch, host, round);
        AttachPump();
        for (const HWND view : seen.views)
            EXPECT_FALSE(IsWindow(view)) << "round " << round;
        EXPECT_FALSE(IconAlive(seen.icon)) << "round " << round;
        // GW_CHILD gives the host's topmost child, so null means that it has none at all.
        EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr) << "round " << round << ": a frame or view is left";
        EXPECT_FALSE(scratch.Loaded(L"Zorvik.dll")) << "round " << round;
        EXPECT_FALSE(scratch.Loaded(L"Plugin_Test.dll")) << "round " << round;
    }
    // Where the system counts them (Wine answers 0), the counts are back where they were.
    EXPECT_LE(GetGuiResources(process, GR_GDIOBJECTS), gdiBefore + 8) << gdiBefore << " before";
    // The margin of 8 allows for small changes of the system's own, while one object lost in every
    // round would add 10 and fail.
    EXPECT_LE(GetGuiResources(process, GR_USEROBJECTS), userBefore + 8) << userBefore << " before";
    DestroyWindow(host);
}
