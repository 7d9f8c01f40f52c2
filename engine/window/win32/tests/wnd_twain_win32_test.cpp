// Scanner input under Wine with our stand-in manager (TWAIN_32.DLL) copied into a scratch folder
// that the manager's folder points at: a missing manager is told, the manager without a source
// ends cleanly and lets go of its module, and a test source hands several images to a window's
// modal loop, which reads each bitmap within its global memory block and frees it.
#include "engine/base/win32/tests/window_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/window/tests/wnd_twain_drive.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_twain.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the receiving window found in one hand-over.
struct TwainReceived {
    bool image = false;
    // The header, palette and pixels lay within the block's GlobalSize.
    bool withinSize = false;
    bool freed = false;
    std::vector<uint8_t> packed;
};

std::vector<TwainReceived>& twainReceived()
{
    static std::vector<TwainReceived> received;
    return received;
}

// Reads a packed bitmap (information header, palette, pixels) from the handle, keeping it only
// when all of it lies within the block, and frees the handle: the receiver owns it.
LRESULT CALLBACK twainReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kTwainImageMessage)
        return DefWindowProcW(window, message, wParam, lParam);
    TwainReceived got;
    const HGLOBAL memory = reinterpret_cast<HGLOBAL>(wParam);
    if (memory) {
        got.image = true;
        const SIZE_T size = GlobalSize(memory);
        const auto* const bytes = static_cast<const uint8_t*>(GlobalLock(memory));
        BITMAPINFOHEADER header{};
        if (bytes && size >= sizeof header) {
            std::memcpy(&header, bytes, sizeof header);
            const uint64_t palette = header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount) : 0;
            const uint64_t row = (uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
            const uint64_t total = header.biSize + palette * 4 + row * uint64_t(std::abs(header.biHeight));
            got.withinSize = header.biSize == sizeof header && header.biWidth > 0 && total <= size;
            if (got.withinSize)
                got.packed.assign(bytes, bytes + total);
        }
        if (bytes)
            GlobalUnlock(memory);
        got.freed = GlobalFree(memory) == nullptr;
    }
    twainReceived().push_back(std::move(got));
    return 0;
}

// A 24-bit packed bitmap whose pixel (x, y) has the colour of the pattern of its number.
std::vector<uint8_t> twainTestBitmap(int width, int height, int number)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    const size_t row = (size_t(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> packed(sizeof header + row * size_t(height));
    std::memcpy(packed.data(), &header, sizeof header);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* const pixel = packed.data() + sizeof header + row * size_t(y) + size_t(x) * 3;
            pixel[0] = uint8_t(30 * x + number);
            pixel[1] = uint8_t(60 * y);
            pixel[2] = uint8_t(number * 80);
        }
    return packed;
}

// The colour of pixel (x, y) of a packed 24-bit bitmap of that width (rows bottom-up).
COLORREF twainPixel(const std::vector<uint8_t>& packed, int width, int x, int y)
{
    const size_t row = (size_t(width) * 3 + 3) / 4 * 4;
    const uint8_t* const pixel = packed.data() + sizeof(BITMAPINFOHEADER) + row * size_t(y) + size_t(x) * 3;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

class TwainWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        yqLangAddDefaults(); // the boxes show the built-in English texts
        scratch = fs::temp_directory_path() /
                  ("zv-twain-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        fs::create_directories(scratch);
        kept = twain.managerFolder;
        twain.managerFolder = scratch.u16string();
        twainReceived().clear();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = twainReceiverProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZvTwainReceiver";
        RegisterClassExW(&wc);
        receiver = CreateWindowExW(0, L"ZvTwainReceiver", L"Scan", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(receiver, nullptr);
    }
    void TearDown() override
    {
        if (standIn)
            FreeLibrary(standIn);
        DestroyWindow(receiver);
        twain.managerFolder = kept;
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    YqWindowRef Window() const { return reinterpret_cast<YqWindowRef>(receiver); }
    fs::path Manager() const { return scratch / "TWAIN_32.DLL"; }
    // Puts the stand-in where the manager is looked for and holds it, so that it can be scripted
    // and read. False when the library loaded from there is not ours: Wine takes its own manager
    // unless told otherwise (WINEDLLOVERRIDES twain_32=n, as scripts/test sets it).
    bool CopyStandIn()
    {
        EXPECT_TRUE(fs::copy_file(zvTwainStandIn, Manager()));
        standIn = LoadLibraryW(Manager().c_str());
        EXPECT_NE(standIn, nullptr);
        return standIn && GetProcAddress(standIn, "TwainStandInState");
    }
    template <class F>
    F Export(const char* name) const
    {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(standIn, name)));
    }
    // The calls the stand-in recorded, with the window each named.
    std::vector<std::pair<TwainSeenCall, uintptr_t>> Calls() const
    {
        const auto calls = Export<uint32_t (*)(char*, uint32_t)>("TwainStandInCalls");
        std::string text(calls(nullptr, 0) + 1, '\0');
        calls(text.data(), uint32_t(text.size()));
        std::vector<std::pair<TwainSeenCall, uintptr_t>> seen;
        std::istringstream lines(text);
        uint32_t group = 0, type = 0, message = 0, result = 0, toSource = 0, origin = 0;
        uint64_t window = 0;
        while (lines >> group >> type >> message >> result >> toSource >> origin >> window)
            seen.push_back({{group, uint16_t(type), uint16_t(message), toSource != 0, origin}, uintptr_t(window)});
        return seen;
    }
    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> names;
        for (const auto& [call, window] : Calls())
            names.push_back(twainCallName(call));
        return names;
    }
    uint32_t StandInState() const { return Export<uint32_t (*)()>("TwainStandInState")(); }
    // The Image Manager's loop: every message offered to the source first, the rest dispatched,
    // until the source is closed (bounded: no test waits on a window).
    void RunModalLoop()
    {
        for (int i = 0; i < 2000 && twain.sourceOpen; ++i) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                Sleep(1);
                continue;
            }
            if (twainProcessMessage(twain, Window(), &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    void ExpectClosed() const
    {
        EXPECT_FALSE(twain.managerOpen);
        EXPECT_FALSE(twain.sourceOpen);
        EXPECT_FALSE(twain.sourceEnabled);
        EXPECT_FALSE(twain.entry);
    }

    ZvTwain& twain = wndTwain();
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
    fs::path scratch;
    std::u16string kept;
    HWND receiver = nullptr;
    HMODULE standIn = nullptr;
};

TEST_F(TwainWin32, AMissingManagerIsToldWithTheEnginesCaption)
{
    EXPECT_FALSE(twainAcquire(twain, Window()));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"The file TWAIN_32.DLL is not found");
    EXPECT_EQ(answers.Questions()[0].caption, wndState().messageCaption);
    EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
    ExpectClosed();
}

// Without a folder of its own the manager is taken from the Windows folder, by its full path.
TEST_F(TwainWin32, TheManagersPathIsInTheWindowsFolder)
{
    twain.managerFolder.clear();
    wchar_t folder[MAX_PATH] = {};
    ASSERT_GT(GetSystemWindowsDirectoryW(folder, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(twainManagerPath(twain)), fs::path(folder) / "TWAIN_32.DLL");
}

// The manager as shipped: opened for the window, no source to select, closed again; its module
// let go (once the test's own hold goes, nothing holds it).
TEST_F(TwainWin32, TheStandInWithoutASourceEndsCleanly)
{
    if (!CopyStandIn())
        GTEST_SKIP() << "the system's own TWAIN_32.DLL was loaded in place of the stand-in";
    EXPECT_FALSE(twainAcquire(twain, Window()));
    EXPECT_TRUE(answers.Questions().empty());
    ExpectClosed();
    EXPECT_EQ(StandInState(), 0u);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"PARENT/OPENDSM", "IDENTITY/GETDEFAULT", "IDENTITY/USERSELECT",
                                                     "PARENT/CLOSEDSM"}));
    for (const auto& [call, window] : Calls()) {
        if (call.type == kTwDatParent) {
            EXPECT_EQ(window, reinterpret_cast<uintptr_t>(receiver));
        }
    }
    FreeLibrary(standIn);
    standIn = nullptr;
    EXPECT_EQ(GetModuleHandleW(Manager().c_str()), nullptr);
}

// Images, a failed and a cancelled transfer, and an image whose end of transfer fails while it
// claims more: each reaches the window (0 for the failed ones), the broken end finishes the scan,
// and the source, the manager and the module are closed and let go.
TEST_F(TwainWin32, TheStandInHandsSeveralImagesToAModalLoop)
{
    if (!CopyStandIn())
        GTEST_SKIP() << "the system's own TWAIN_32.DLL was loaded in place of the stand-in";
    const auto addSource = Export<int (*)()>("TwainStandInAddSource");
    const auto addStep = Export<int (*)(uint32_t, const uint8_t*, uint32_t)>("TwainStandInAddStep");
    ASSERT_TRUE(addSource && addStep);
    ASSERT_EQ(addSource(), 1);
    const std::vector<std::vector<uint8_t>> images = {twainTestBitmap(5, 3, 1), twainTestBitmap(8, 4, 2),
                                                      twainTestBitmap(3, 7, 3), twainTestBitmap(2, 2, 4)};
    ASSERT_EQ(addStep(1, images[0].data(), uint32_t(images[0].size())), 1);
    ASSERT_EQ(addStep(2, nullptr, 0), 1);
    ASSERT_EQ(addStep(1, images[1].data(), uint32_t(images[1].size())), 1);
    ASSERT_EQ(addStep(3, nullptr, 0), 1);
    ASSERT_EQ(addStep(4, images[2].data(), uint32_t(images[2].size())), 1);
    ASSERT_EQ(addStep(1, images[3].data(), uint32_t(images[3].size())), 1);

    ASSERT_TRUE(twainAcquire(twain, Window()));
    EXPECT_EQ(StandInState(), 7u);
    RunModalLoop();
    ExpectClosed();
    EXPECT_EQ(StandInState(), 0u);
    EXPECT_TRUE(answers.Questions().empty());

    const std::vector<TwainReceived>& received = twainReceived();
    ASSERT_EQ(received.size(), 5u);
    const std::vector<int> expected = {0, -1, 1, -1, 2};
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(received[i].image, expected[i] >= 0);
        if (expected[i] < 0)
            continue;
        EXPECT_TRUE(received[i].withinSize);
        EXPECT_TRUE(received[i].freed);
        EXPECT_EQ(received[i].packed, images[size_t(expected[i])]);
    }
    EXPECT_TRUE(testSaveBmp(fs::path(zvWindowShotDir) / "twain_scanned_image.bmp", 8, 4, [&](int x, int y) {
        return twainPixel(received[2].packed, 8, x, 3 - y);
    }));

    const std::vector<std::string> transfer = {"IMAGENATIVEXFER/GET", "PENDINGXFERS/ENDXFER"};
    std::vector<std::string> order = {"PARENT/OPENDSM", "IDENTITY/GETDEFAULT", "IDENTITY/USERSELECT",
                                      "IDENTITY/OPENDS", "USERINTERFACE/ENABLEDS"};
    const std::vector<std::pair<TwainSeenCall, uintptr_t>> calls = Calls();
    // Messages of the loop that were not the source's were offered too; the transfers and the end
    // follow the one that was.
    std::vector<std::string> names = CallNames();
    std::erase(names, "EVENT/PROCESSEVENT");
    for (int i = 0; i < 5; ++i)
        order.insert(order.end(), transfer.begin(), transfer.end());
    for (const char* end : {"USERINTERFACE/DISABLEDS", "IDENTITY/CLOSEDS", "PARENT/CLOSEDSM"})
        order.push_back(end);
    EXPECT_EQ(names, order);
    // The records reached the manager whole: the identifier it gave, the window in the parent and
    // user-interface records.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].first.originId, 1u) << i;
    for (const auto& [call, window] : calls) {
        if (call.type == kTwDatParent || (call.type == kTwDatUserInterface && call.message == kTwMsgEnableDs)) {
            EXPECT_EQ(window, reinterpret_cast<uintptr_t>(receiver)) << twainCallName(call);
        }
    }
}

// The user closing the source's window finishes the scan: nothing is handed over.
TEST_F(TwainWin32, ClosingTheSourceFinishesTheScan)
{
    if (!CopyStandIn())
        GTEST_SKIP() << "the system's own TWAIN_32.DLL was loaded in place of the stand-in";
    ASSERT_EQ(Export<int (*)()>("TwainStandInAddSource")(), 1);
    ASSERT_EQ(Export<int (*)(uint32_t, const uint8_t*, uint32_t)>("TwainStandInAddStep")(5, nullptr, 0), 1);
    ASSERT_TRUE(twainAcquire(twain, Window()));
    RunModalLoop();
    ExpectClosed();
    EXPECT_EQ(StandInState(), 0u);
    EXPECT_TRUE(twainReceived().empty());
}

} // namespace
