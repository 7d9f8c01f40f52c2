// The Recent Files List and Plugins dialogs under Wine, driven by the timer over a host of their
// own: the recent files' details and preview, OK on a missing file and on one of another type
// asked and answered both ways, removal refilling the list, an empty list said in a message,
// Escape; the Plugins dialog's rows, a row unchecked, the enable button and the close box.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqcompress.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_file_layouts.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::wstring FilesText(HWND dialog, int id)
{
    // char16_t and wchar_t are both 16 bits wide on Windows, which the cast relies on. The
    // returned string is built within this statement, so a temporary from dlgItemText lives long
    // enough.
    return reinterpret_cast<const wchar_t*>(dlgItemText(dialog, id).c_str());
}

void SelectRecent(HWND dialog, int row)
{
    HWND list = GetDlgItem(dialog, kDlgMruListId);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // LB_SETCURSEL does not raise LBN_SELCHANGE, so the dialog is told by hand; being sent, the
    // message is handled before this returns.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kDlgMruListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

int RecentCount(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, kDlgMruListId, LB_GETCOUNT, 0, 0));
}

// A packed preview: a 120 x 80 picture, blue with a red band.
std::vector<uint8_t> PackedPreview()
{
    CYqDib dib;
    // The height comes first: 80 rows of 120 pixels, as the loops below run.
    EXPECT_TRUE(dib.Create(80, 120, 24, {}, false));
    for (uint32_t y = 0; y < 80; ++y)
        for (uint32_t x = 0; x < 120; ++x)
            dib.SetPixelRgb(x, y, y > 30 && y < 50 ? 220 : 30, 60, y > 30 && y < 50 ? 40 : 200);
    // The first call has no room to write to and only gives the size, which sizes the buffer; the
    // second call fills it.
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    dib.SaveToMemory(file, false);
    std::vector<uint8_t> packed(yqCompressBound(file.size()));
    // The buffer was sized for the worst case, so it is cut to the bytes really written.
    packed.resize(static_cast<size_t>(yqCompress(file, packed, 6)));
    return packed;
}

// Puts the fixture's own lists behind the shared file host: the dialogs ask for recent files,
// previews and plugins through its callbacks, and removals and switches change the members that
// the tests then check. The host found at the start is put back at the end.
class FilesWin32 : public ::testing::Test {
protected:
    FilesWin32()
    {
        yqLangClear();
        yqLangAddDefaults();
        std::filesystem::create_directories(folder);
        // 3072 bytes, so that the dialog's size field has a round value to show: 3072 / 1024 gives
        // 3.0 Kb.
        std::ofstream(folder / "plan.zvd", std::ios::binary) << std::string(3072, 'x');
        std::ofstream(folder / "notes.txt") << "text";
        const std::u16string base = folder.u16string() + u"\\";
        // One entry for each case of OK: a file that is there and allowed, one that was not
        // written to the folder, and one that is there but of a type not allowed.
        recent = {{1, base + u"plan.zvd", true, true, 133000000000000000ull},
                  {2, base + u"gone.zvd", false, true, 0},
                  {3, base + u"notes.txt", true, false, 0}};
        DlgFileHost& host = dlgFileHost();
        // Returns the list as it stands at the call, so a refill after a removal, or a test that
        // changes the list, is seen at once.
        host.recentFiles = [this] { return recent; };
        // Only the first entry has a picture; the others give an empty one.
        host.recentPreview = [this](uint64_t id) { return id == 1 ? preview : std::vector<uint8_t>(); };
        // One mode drops the missing files, any other the files of a type not allowed. The answer
        // is the number dropped, which the dialog puts in its message.
        host.removeRecent = [this](int32_t mode) {
            const auto before = recent.size();
            std::erase_if(recent, [mode](const DlgRecentFile& f) {
                return mode == kDlgRecentRemoveMissing ? !f.exists : !f.allowed;
            });
            return static_cast<int32_t>(before - recent.size());
        };
        host.plugins = [this] { return plugins; };
        host.enablePlugin = [this](uint64_t id, bool on) {
            for (DlgPlugin& p : plugins)
                if (p.id == id)
                    p.enabled = on;
        };
        // Counts the calls, so a test can tell one rebuild at the end from one for each switch.
        host.pluginsChanged = [this] { ++rebuilt; };
    }
    ~FilesWin32() override
    {
        // The callbacks hold this fixture's address, so they must leave the shared host before the
        // members go.
        dlgFileHost() = kept;
        yqLangClear();
        std::error_code ignored;
        // The error code form does not throw for a file that cannot be removed, which matters in a
        // destructor.
        std::filesystem::remove_all(folder, ignored);
    }

    // Initialised before the constructor's body replaces the callbacks, so it holds the host as it
    // was found.
    const DlgFileHost kept = dlgFileHost();
    // The program's shards run side by side: each keeps its files apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zv-dlg-files-test-" + std::to_string(GetCurrentProcessId()));
    std::vector<DlgRecentFile> recent;
    std::vector<uint8_t> preview = PackedPreview();
    std::vector<DlgPlugin> plugins{
        {11, u"DXF import", u"Plugin_Dxf", {2, 1, 0, 7}, 0, 204800, u"Reads DXF drawings", u"The team", u"(c) 2026",
         true, true},
        {12, u"SVG export", u"Plugin_Svg", {1, 0, 3, 0}, 0, 51300, u"Writes SVG pictures", u"The team", u"(c) 2026",
         true, false},
    };
    int rebuilt = 0;
    TestOwnerWindow parent{60, 80, 500, 400};
    std::unique_ptr<ZvWindow> window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
    DialogsShow answers;
    YqAnswersScope scope{answers};
};

TEST_F(FilesWin32, RecentFilesAskBeforeRemovingDeadEntriesAndGiveTheChosenFile)
{
    // No to the missing file, Yes the second time with its count; No to the other type.
    for (const int32_t answer : {kIdNo, kIdYes, kIdOk, kIdNo})
        answers.script.ExpectMessageBox(answer);
    std::wstring caption, name, size, opened, previewGroup;
    int countBefore = 0;
    int countAfter = 0;
    size_t asked = 0;
    Drive drive;
    drive.find = ByTemplate(kDlgRecentTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            name = FilesText(d, kDlgMruNameId);
            size = FilesText(d, kDlgMruSizeId);
            opened = FilesText(d, kDlgMruOpenedId);
            previewGroup = FilesText(d, 102);
            countBefore = RecentCount(d);
            KeepDialogPicture(d, "recent-files");
            // Row 1 is the missing file, so OK has to ask instead of closing the dialog.
            SelectRecent(d, 1);
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().size() < 1)
                return false;
            // The row is not chosen again: after No the missing file must still be selected, so
            // this second OK asks the same question and gets Yes.
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Yes brings two more questions, the repeated one and the count of removed entries;
            // only after the third can the list be counted.
            if (answers.script.Questions().size() < 3)
                return false;
            countAfter = RecentCount(d);
            // With the missing file gone the list has moved up, and row 1 is now the file of the
            // other type.
            SelectRecent(d, 1);
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().size() < 4)
                return false;
            asked = answers.script.Questions().size();
            // The first file exists and is allowed, so this OK closes the dialog without a fifth
            // question.
            SelectRecent(d, 0);
            Press(d, kDlgIdOk);
            return true;
        },
    };
    std::u16string chosen;
    const int32_t result = RunDriven(drive, [&] {
        return static_cast<int32_t>(dlgRecentFiles(chosen, 0, 0, reinterpret_cast<YqWindowRef>(parent.Get())));
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(chosen, recent[0].fileName);
    EXPECT_EQ(caption, L"Recent Files List");
    EXPECT_EQ(name, reinterpret_cast<const wchar_t*>(recent[0].fileName.c_str()));
    EXPECT_EQ(size, L"3.0 Kb");
    EXPECT_FALSE(opened.empty());
    EXPECT_EQ(previewGroup, L"Preview");
    EXPECT_EQ(countBefore, 3);
    EXPECT_EQ(countAfter, 2);
    EXPECT_EQ(asked, 4u);
    const auto& q = answers.script.Questions();
    ASSERT_EQ(q.size(), 4u);
    // Only the fixed opening of the message is compared, here 19 characters with the line break;
    // what follows it is left open.
    EXPECT_EQ(q[0].text.substr(0, 19), u"File do not exist.\n");
    EXPECT_EQ(q[2].text, u"1 records have been removed");
    EXPECT_EQ(q[3].text.substr(0, 21), u"Unsupported filetype.");
    // Three entries less the missing one: the No to the other type must leave that file in the
    // list.
    EXPECT_EQ(recent.size(), 2u);
}

TEST_F(FilesWin32, AnEmptyRecentListIsSaidAndEscapeClosesTheList)
{
    std::vector<DlgRecentFile> all = recent;
    recent.clear();
    answers.script.ExpectMessageBox(kIdOk);
    // A marker that shows whether the call wrote to the name although no file was chosen.
    std::u16string chosen = u"kept";
    // No timer is needed, since an empty list gives only the scripted message and the call returns
    // 0 without showing the list.
    EXPECT_EQ(dlgRecentFiles(chosen, 0, 0, reinterpret_cast<YqWindowRef>(parent.Get())), 0);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"The list of recent files is empty");
    EXPECT_EQ(answers.script.Questions()[0].caption, u"Recent Files");

    // The host's callback reads this member anew, so the next call finds three files and opens the
    // dialog.
    recent = all;
    Drive drive;
    drive.find = ByTemplate(kDlgRecentTemplate);
    drive.steps = {[&](HWND d) {
        PressEscape(d);
        return true;
    }};
    // Escape answers kIdCancel, which sets it apart from the 0 of an empty list.
    EXPECT_EQ(RunDriven(drive, [&] {
                  return static_cast<int32_t>(dlgRecentFiles(chosen, 0, 0, reinterpret_cast<YqWindowRef>(parent.Get())));
              }),
              kIdCancel);
    EXPECT_EQ(chosen, u"kept");
}

TEST_F(FilesWin32, ThePluginsDialogSwitchesPluginsAtOnceAndRebuildsTheTypesAfter)
{
    // The first column's width as the settings keep it; the others not yet kept.
    std::array<int32_t, 4> widths{150, 0, 0, 0};
    // Gives the address of the kept width, so the dialog can both read it and write it back; a
    // column outside 0 to 3 gets null. It points at a local, so it may be used only while this
    // test runs; the fixture's destructor drops it with the rest of the host.
    dlgFileHost().pluginColumnWidth = [&widths](int32_t c) {
        return c >= 0 && c < 4 ? &widths[static_cast<size_t>(c)] : nullptr;
    };
    int firstWidth = 0;
    int rows = 0;
    std::wstring caption, version, file, size, enableText, enableTextAfter, desc;
    bool optionsOn = false;
    Drive drive;
    drive.find = ByTemplate(kDlgPluginsTemplate);
    drive.steps = {
        [&](HWND d) {
            HWND list = GetDlgItem(d, kDlgPlgListId);
            caption = Caption(d);
            rows = ListView_GetItemCount(list);
            firstWidth = ListView_GetColumnWidth(list, 0);
            wchar_t cell[64] = {};
            ListView_GetItemText(list, 0, 1, cell, 64);
            version = cell;
            // One buffer serves the three columns, so each text is copied out before the next is
            // read.
            ListView_GetItemText(list, 0, 2, cell, 64);
            file = cell;
            ListView_GetItemText(list, 0, 3, cell, 64);
            size = cell;
            desc = FilesText(d, kDlgPlgDescId);
            enableText = FilesText(d, kDlgPlgEnableId);
            optionsOn = IsWindowEnabled(GetDlgItem(d, kDlgPlgOptionsId)) != FALSE;
            KeepDialogPicture(d, "plugins");
            // The second row's check box off disables it at once.
            ListView_SetCheckState(list, 1, FALSE);
            return true;
        },
        [&](HWND d) {
            // The check box of the second row did not move the selection, so the button acts on
            // the first plugin, which is still on, and switches it off.
            Press(d, kDlgPlgEnableId);
            return true;
        },
        [&](HWND d) {
            // The posted click has been handled once the host's callback has cleared the flag;
            // only then has the button's text changed to Enable.
            if (plugins[0].enabled)
                return false;
            enableTextAfter = FilesText(d, kDlgPlgEnableId);
            PressCloseBox(d);
            return true;
        },
    };
    const int32_t result = RunDriven(drive, [&] { return static_cast<int32_t>(dlgPlugins(*window)); });
    // Closing by the caption's box counts as OK here, since the switches have already taken
    // effect.
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(caption, L"Plugins");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(version, L"2.1.0.7");
    EXPECT_EQ(file, L"Plugin_Dxf.dll");
    EXPECT_EQ(size, L"200 K");
    EXPECT_EQ(desc, L"Reads DXF drawings");
    EXPECT_EQ(enableText, L"Disable");
    EXPECT_EQ(enableTextAfter, L"Enable");
    EXPECT_TRUE(optionsOn);
    EXPECT_FALSE(plugins[0].enabled);
    EXPECT_FALSE(plugins[1].enabled);
    // Two plugins were switched, but the types are rebuilt only once.
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(firstWidth, 150);
    EXPECT_EQ(widths[0], 150);
    // A kept width of 0 stands for none yet: the column opens at its default, and that is what is
    // written back, while the first column keeps its 150.
    EXPECT_EQ(widths[1], 80);
    EXPECT_EQ(widths[3], 70);
}

} // namespace
