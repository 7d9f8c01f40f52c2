// The open dialog's preview pane under Wine, driven by the timer: the pane beside the file list,
// a drawing with a preview painted in it, one without and a file that is no drawing leaving it
// blank; OK remembers where the dialog was and the next one opens there; Cancel chooses nothing.
// The dialog opens in the engine's last file folder, which OK sets to the chosen file's folder
// and Cancel leaves.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqdib.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_open_pane.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kOpenPreviewColour = RGB(200, 30, 40);
constexpr int kOpenFileNameBox = 0x47c; // the common dialog's file name box

std::vector<uint8_t> OpenPaneBitmap()
{
    CYqDib dib;
    EXPECT_TRUE(dib.Create(60, 90, 24, {}, false));
    for (uint32_t y = 0; y < 60; ++y)
        for (uint32_t x = 0; x < 90; ++x)
            dib.SetPixelRgb(x, y, GetRValue(kOpenPreviewColour), GetGValue(kOpenPreviewColour),
                            GetBValue(kOpenPreviewColour));
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    dib.SaveToMemory(file, false);
    return file;
}

// The folder the open dialog shows, in lower case and without a trailing separator, as the
// folder handed to it is compared.
std::wstring OpenPaneShownFolder(HWND dialog)
{
    std::array<wchar_t, MAX_PATH> path{};
    const LRESULT length = SendMessageW(dialog, CDM_GETFOLDERPATH, static_cast<WPARAM>(path.size()),
                                        reinterpret_cast<LPARAM>(path.data()));
    path.back() = L'\0';
    return length > 0 ? std::wstring(path.data()) : std::wstring();
}

std::wstring OpenPaneComparable(std::wstring folder)
{
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    std::transform(folder.begin(), folder.end(), folder.begin(), [](wchar_t c) { return std::towlower(c); });
    return folder;
}

RECT OpenPaneRect(HWND dialog, int id)
{
    RECT at{};
    GetWindowRect(GetDlgItem(dialog, id), &at);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&at), 2);
    return at;
}

class OpenPaneWin32 : public DlgWin32Test {
protected:
    OpenPaneWin32()
    {
        std::filesystem::create_directories(folder);
        for (const char* leaf : {"plan.zvd", "bare.zvd"})
            std::ofstream(folder / leaf, std::ios::binary) << "drawing";
        std::ofstream(folder / "notes.txt") << "text";
        std::filesystem::create_directories(elsewhere);
        // The process's folder is not the one the dialog is to open in.
        SetCurrentDirectoryW(elsewhere.c_str());
        lastFolder = folder.u16string();
        dlgFileHost().lastFolder = [this] { return &lastFolder; };
        dlgFileHost().filePreview = [this](const std::u16string& name) {
            const std::wstring leaf = std::filesystem::path(reinterpret_cast<const wchar_t*>(name.c_str())).filename();
            if (leaf == L"plan.zvd")
                return bitmap;
            if (leaf == L"notes.txt")
                return std::vector<uint8_t>{'B', 'M', 1, 2, 3};
            return std::vector<uint8_t>();
        };
        dlgOpenDialogPlace().reset();
    }
    ~OpenPaneWin32() override
    {
        dlgFileHost() = kept;
        dlgOpenDialogPlace().reset();
        SetCurrentDirectoryW(std::filesystem::temp_directory_path().c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::remove_all(elsewhere, ignored);
    }

    // The file picked as the dialog's list picks it: its name in the name box (the dialog shows
    // the test's folder) and the selection change told to the hook.
    static void Pick(HWND dialog, const wchar_t* leaf)
    {
        SetDlgItemTextW(dialog, kOpenFileNameBox, leaf);
        HWND child = FindWindowExW(dialog, nullptr, L"#32770", nullptr);
        ASSERT_NE(child, nullptr);
        OFNOTIFYW notify{};
        notify.hdr.hwndFrom = dialog;
        notify.hdr.code = CDN_SELCHANGE;
        SendMessageW(child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
        UpdateWindow(GetDlgItem(dialog, kDlgOpenPictureId));
        PumpMessages();
    }

    // The picture's centre and a corner as the dialog shows them, and the dialog kept when named.
    void LookAtPicture(HWND dialog, bool previewShown, const char* leaf, const char* keep = nullptr) const
    {
        const RECT picture = OpenPaneRect(dialog, kDlgOpenPictureId);
        RECT outer{};
        GetWindowRect(dialog, &outer);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        const int dx = origin.x - outer.left;
        const int dy = origin.y - outer.top;
        const std::filesystem::path file = std::filesystem::path(zvWindowShotDir) / "dialogs" /
                                           (keep ? keep : "1120-open-scratch.bmp");
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(DlgKeepPicture(dialog, file, [&](const TestCanvas& canvas, int, int) {
            const COLORREF centre =
                canvas.At(dx + (picture.left + picture.right) / 2, dy + (picture.top + picture.bottom) / 2);
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            if (previewShown) {
                EXPECT_GT(GetRValue(centre), 150) << leaf;
                EXPECT_LT(GetBValue(centre), 100) << leaf;
            } else {
                EXPECT_EQ(centre, face) << leaf;
            }
            EXPECT_EQ(canvas.At(dx + picture.left + 1, dy + picture.top + 1), face) << leaf;
        }));
        if (!keep)
            std::filesystem::remove(file);
    }

    const DlgFileHost kept = dlgFileHost();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zv-open-pane-test";
    const std::filesystem::path elsewhere = std::filesystem::temp_directory_path() / "zv-open-pane-elsewhere";
    std::u16string lastFolder;
    const std::vector<uint8_t> bitmap = OpenPaneBitmap();
};

TEST_F(OpenPaneWin32, ThePaneShowsADrawingsPreviewAndNothingElseAndOkRemembersThePlace)
{
    RECT first{};
    Drive drive;
    drive.dialogControl = kDlgOpenPictureId;
    drive.steps = {
        [&](HWND d) {
            EXPECT_EQ(OpenPaneComparable(OpenPaneShownFolder(d)), OpenPaneComparable(folder.wstring()));
            const RECT list = OpenPaneRect(d, kDlgOpenFileListId);
            const RECT pane = OpenPaneRect(d, kDlgOpenPaneId);
            const RECT picture = OpenPaneRect(d, kDlgOpenPictureId);
            EXPECT_EQ(pane.left, list.right + 8);
            EXPECT_EQ(pane.top, list.top);
            EXPECT_EQ(pane.right - pane.left, list.bottom - list.top + 1);
            EXPECT_EQ(pane.bottom - pane.top, pane.right - pane.left);
            EXPECT_GT(picture.left, pane.left);
            EXPECT_LT(picture.right, pane.right);
            EXPECT_GT(picture.top, pane.top);
            EXPECT_LT(picture.bottom, pane.bottom);
            RECT client{};
            GetClientRect(d, &client);
            EXPECT_EQ(client.right, pane.right + 14);
            EXPECT_EQ(Field(d, kDlgOpenPaneId), L"Preview");
            wchar_t title[64] = {};
            GetWindowTextW(d, title, 64);
            EXPECT_STREQ(title, L"Select File");
            // Centred on the screen the first time.
            GetWindowRect(d, &first);
            const int width = first.right - first.left;
            EXPECT_LE(std::abs(first.left - (GetSystemMetrics(SM_CXSCREEN) - width) / 2), 1);

            Pick(d, L"bare.zvd");
            LookAtPicture(d, false, "bare.zvd");
            Pick(d, L"notes.txt");
            LookAtPicture(d, false, "notes.txt");
            Pick(d, L"plan.zvd");
            LookAtPicture(d, true, "plan.zvd", "1120-open-preview.bmp");
            SetDlgItemTextW(d, kOpenFileNameBox, L"plan.zvd");
            PostMessageW(d, WM_COMMAND, IDOK, 0);
            return true;
        },
    };
    std::u16string name;
    EXPECT_EQ(RunDriven(drive, [&] { return dlgOpenDrawing(reinterpret_cast<YqWindowRef>(parent.Get()),
                                                           u"Drawings  (*.zvd)|*.zvd|All files|*.*|", name) ? 1 : 0; }),
              1);
    EXPECT_EQ(std::filesystem::path(reinterpret_cast<const wchar_t*>(name.c_str())).filename(), L"plan.zvd");
    // The chosen file's folder is the last file folder now.
    EXPECT_EQ(OpenPaneComparable(reinterpret_cast<const wchar_t*>(lastFolder.c_str())),
              OpenPaneComparable(folder.wstring()));
    EXPECT_TRUE(lastFolder.ends_with(u"\\")) << "kept with its separator";
    ASSERT_TRUE(dlgOpenDialogPlace().has_value());
    EXPECT_EQ(dlgOpenDialogPlace()->x, first.left);
    EXPECT_EQ(dlgOpenDialogPlace()->y, first.top);

    // Next time at the remembered place and in the last folder, set elsewhere meanwhile; Cancel
    // chooses nothing, empties the name and keeps the place and the folder.
    dlgOpenDialogPlace() = DlgPoint{40, 30};
    lastFolder = elsewhere.u16string();
    Drive again;
    again.dialogControl = kDlgOpenPictureId;
    again.steps = {[&](HWND d) {
        RECT at{};
        GetWindowRect(d, &at);
        EXPECT_EQ(at.left, 40);
        EXPECT_EQ(at.top, 30);
        EXPECT_EQ(OpenPaneComparable(OpenPaneShownFolder(d)), OpenPaneComparable(elsewhere.wstring()));
        PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
        return true;
    }};
    std::u16string none = u"kept";
    EXPECT_EQ(RunDriven(again, [&] { return dlgOpenDrawing(reinterpret_cast<YqWindowRef>(parent.Get()),
                                                           u"Drawings  (*.zvd)|*.zvd|", none) ? 1 : 0; }),
              0);
    EXPECT_EQ(none, u"");
    EXPECT_EQ(lastFolder, elsewhere.u16string());
    EXPECT_EQ(dlgOpenDialogPlace()->x, 40);
    EXPECT_EQ(dlgOpenDialogPlace()->y, 30);
}

} // namespace
