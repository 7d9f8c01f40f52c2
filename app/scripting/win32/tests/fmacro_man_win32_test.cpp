// The macro manager driven by messages under Wine, with the first start's database, the program's
// libraries and run entry: the sample macro chosen, a field value changed in the grid's editor,
// Generate, the preview's entities found through the engine's window properties, Save through the
// save dialog's answer compared with the native test's program, Export into a new document, the
// developer-mode rules, and Debug Script opening the debugger on the macro's script. A picture of
// the window with its preview is kept in the artefacts folder.
#include "app/cam/fmacro_man.h"
#include "app/cam/win32/fmacro_man_ids.h"
#include "app/cam/win32/tests/cam_win32_test_support.h"

#include "app/cam/cam_output.h"
#include "app/cam/fdm_main.h"
#include "app/cam/fmachines.h"
#include "app/cam/postprocessor.h"
#include "app/scripting/ap_libraries.h"
#include "app/scripting/tests/pp_test_fixture.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/tests/ks_test_folder.h"
#include "app/shell/win32/ks_ide_ids.h"
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_win32.h"
#include "platform/editor/win32/ed_view_win32.h"
#include "platform/scripter/scstate.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string MmReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::u16string MmCell(HWND list, int row, int column)
{
    wchar_t text[256] = {};
    ListView_GetItemText(list, row, column, text, 255);
    return ksU(text);
}

// The entities of a drawing's first block as "type layer" texts.
std::vector<std::string> MmEntities(ZVHANDLE drawing)
{
    std::vector<std::string> out;
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e)) {
        const ZVCHAR* layer = zvPropGetStr(e, CAD_PROP_ENT_LAYER);
        out.push_back(std::to_string(zvPropGetInt(e, CAD_PROP_ENT_TYPE)) + " " +
                      DsToUtf8(layer ? std::u16string(reinterpret_cast<const char16_t*>(layer)) : u""));
    }
    return out;
}

class MacroManWindowWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedMode = KelvaroMode;
        KelvaroMode = false;
        // The default template, which the preview loads before every run.
        const fs::path templates = world.folder.Path() / "Templates";
        fs::create_directories(templates);
        const ZVHANDLE made = PpJobWorld::NewDrawing();
        ASSERT_GT(zvDrwSave(made, cuStrToWChar((templates / "CamTemplate01.zvd").u16string()).get(), 0, 0), 0);
        zvDeleteDrawing(made);
        savedTemplate = DefaultTemplate;
        DefaultTemplate = u"Templates\\CamTemplate01.zvd";
        ASSERT_EQ(ppCreateGlobal(world.dm), u"");
        ppSetRunEntry(ppRunJob);
        window = reinterpret_cast<HWND>(mmCreateMacroManWindow(0, &world.dm));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        mmDestroyMacroManWindow();
        RegisterDocumet(u"", 0, 0, 0, nullptr);
        pp.reset();
        ppSetRunEntry(nullptr);
        KelvaroMode = savedMode;
        DefaultTemplate = savedTemplate;
        ScSetDecimalSeparator(u'.');
    }
    HWND Item(int id) const { return GetDlgItem(window, id); }
    bool Shown(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
    bool ReadOnly(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & ES_READONLY) != 0; }

    bool savedMode = false;
    std::u16string savedTemplate;
    PpJobWorld world{false};
    CKsScriptedAnswers answers;
    KsAnswersScope scope{answers};
    HWND window = nullptr;
};

TEST_F(MacroManWindowWin32, AFieldChangedInTheGridGeneratesSavesAndExportsThePlate)
{
    mmShowMacroManWindow();
    ASSERT_TRUE(IsWindowVisible(window));
    const HWND macros = Item(kMmIdMacroGrid);
    ASSERT_EQ(ListView_GetItemCount(macros), 1);
    EXPECT_EQ(MmCell(macros, 0, 0), u"Plate with hole");
    ListView_SetItemState(macros, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const HWND fields = Item(kMmIdFieldGrid);
    ASSERT_EQ(ListView_GetItemCount(fields), 3);
    EXPECT_EQ(MmCell(fields, 0, 0), u"Width");

    // The preview of the macro as it is, made when the window was.
    const ZVHANDLE preview = mmPreviewWindow();
    ASSERT_NE(preview, 0u);
    const ZVHANDLE drawing = zvPropGetHandle(preview, CAD_PROP_WND_DRW);
    ASSERT_NE(drawing, 0u);
    EXPECT_EQ(MmEntities(drawing).size(), 5u);

    ListView_SetItemState(fields, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetWindowTextW(Item(kMmIdFieldValue), L"150");
    EXPECT_EQ(MmCell(fields, 0, 1), u"150");
    camClick(window, kMmIdGenerate);
    EXPECT_TRUE(answers.Questions().empty());
    const std::vector<std::string> plate = {"103 Innercontour-Clockwise", "101 Outercontour-Clockwise",
                                            "101 Outercontour-Clockwise", "101 Outercontour-Clockwise",
                                            "101 Outercontour-Clockwise"};
    EXPECT_EQ(MmEntities(drawing), plate);
    const ZVHANDLE hole = zvBlockGetFirstEnt(zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK));
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hole, CAD_PROP_CIRCLE_X), 75);
    EXPECT_EQ(mmGetFloatFieldValue(1, u"Width"), 150); // posted by Generate
    // The property window beside the preview is linked to it: nothing is selected, so its row
    // area (707) lists the preview drawing's rows, with the block's extents as drawn.
    const HWND props = FindWindowExW(Item(kMmIdInspector), nullptr, L"ZvPropWnd", nullptr);
    ASSERT_NE(props, nullptr);
    wchar_t rows[4096] = {};
    GetWindowTextW(GetDlgItem(props, 707), rows, 4095);
    const std::wstring shown(rows);
    EXPECT_NE(shown.find(L"[General]"), std::wstring::npos);
    EXPECT_NE(shown.find(L"Xmax\t150"), std::wstring::npos) << DsToUtf8(ksU(rows));
    EXPECT_NE(shown.find(L"Ymax\t120"), std::wstring::npos);
    fs::create_directories(zvCamShotDir);
    camPump(400);
    EXPECT_TRUE(ksSaveWindowPicture(window, (fs::path(zvCamShotDir) / "kelvaro_macros.bmp").wstring()));

    const fs::path file = world.folder.Path() / "plate.nc";
    TFmSaveDialogData offered;
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto* d = static_cast<TFmSaveDialogData*>(data);
        offered = *d;
        d->fileName = file.u16string();
    });
    camClick(window, kMmIdSave);
    EXPECT_EQ(offered.fileName, u"Plate with hole.nc");
    EXPECT_EQ(offered.filter, u"G-code programs|*.nc|Text files|*.txt");
    EXPECT_EQ(MmReadBytes(file), MmReadBytes(zvMacroProgram));

    // Export into a new document: the window closes and the document holds the plate.
    const ZVHANDLE document = zvCreateDrawing();
    zvDrwNew(document, cuStrToWChar(u"").get(), 0);
    RegisterDocumet(u"", 0, document, zvDrwGetFirstObject(document, CAD_OBJ_BLOCK), nullptr);
    camClick(window, kMmIdExport);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(MmEntities(document), plate);
    EXPECT_EQ(answers.Questions().size(), 1u);
    zvDeleteDrawing(document);
}

TEST_F(MacroManWindowWin32, ZoomRectShowsTheRoundedRectangleInThePreview)
{
    TDsTable& macros = world.dm.tblMacros;
    macros.Edit();
    macros.SetField(u"Script", TDsValue::Text(u"uses MacroManager; begin mmAddLine(0, 0, 100, 80);"
                                              u" mmZoomRect(0.4, 0.6, 10.5, 9.5); end."));
    macros.Post();
    mmShowMacroManWindow();
    camClick(window, kMmIdGenerate);
    EXPECT_TRUE(answers.Questions().empty());
    // 0, 1, 10, 10: halves go to the even integer.
    const ZVHANDLE preview = mmPreviewWindow();
    EXPECT_NEAR((zvPropGetFloat(preview, CAD_PROP_WND_CURLEF) + zvPropGetFloat(preview, CAD_PROP_WND_CURRIG)) / 2,
                5.0, 1e-6);
    EXPECT_NEAR((zvPropGetFloat(preview, CAD_PROP_WND_CURBOT) + zvPropGetFloat(preview, CAD_PROP_WND_CURTOP)) / 2,
                5.5, 1e-6);
    EXPECT_LE(zvPropGetFloat(preview, CAD_PROP_WND_CURTOP) - zvPropGetFloat(preview, CAD_PROP_WND_CURBOT), 20.0);
}

TEST_F(MacroManWindowWin32, OutsideDeveloperModeOnlyFieldValuesCanBeChanged)
{
    mmShowMacroManWindow();
    EXPECT_TRUE(ReadOnly(kMmIdFieldName));
    EXPECT_TRUE(ReadOnly(kMmIdDescription));
    EXPECT_TRUE(ReadOnly(kMmIdScript));
    EXPECT_FALSE(ReadOnly(kMmIdFieldValue));
    EXPECT_FALSE(Shown(kMmIdPostField));
    const HWND tabs = Item(kMmIdPages);
    TabCtrl_SetCurSel(tabs, kMmPageSource);
    NMHDR header{tabs, static_cast<UINT_PTR>(kMmIdPages), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window, WM_NOTIFY, kMmIdPages, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(Shown(kMmIdScript));
    EXPECT_FALSE(Shown(kMmIdDebugScript));
    EXPECT_FALSE(Shown(kMmIdGenerate));
    // Typing into a read-only field name changes nothing.
    SetWindowTextW(Item(kMmIdFieldName), L"Breadth");
    EXPECT_FALSE(world.dm.tblMacroFields.Editing());

    KelvaroMode = true;
    mmShowMacroManWindow();
    EXPECT_FALSE(ReadOnly(kMmIdScript));
    EXPECT_TRUE(Shown(kMmIdDebugScript));
    EXPECT_TRUE(Shown(kMmIdSaveScript));
    // The debugger opens on the current macro's script, named after the macro.
    const std::u16string macro = world.dm.tblMacros.FieldByName(u"Name").AsString();
    camClick(window, kMmIdDebugScript);
    EXPECT_TRUE(answers.Questions().empty());
    const HWND debugger = camFindOwnWindow(kKsIdeClassName, L"Debug Script");
    ASSERT_NE(debugger, nullptr);
    EXPECT_TRUE(IsWindowVisible(debugger));
    EXPECT_EQ(GetWindow(debugger, GW_OWNER), window);
    const HWND units = GetDlgItem(debugger, kKsIdeIdUnits);
    ASSERT_EQ(SendMessageW(units, LB_GETCOUNT, 0, 0), 1);
    wchar_t shown[256] = {};
    SendMessageW(units, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(ksU(shown), macro);
    camPump(300);
    fs::create_directories(zvCamShotDir);
    EXPECT_TRUE(ksSaveWindowPicture(debugger, (fs::path(zvCamShotDir) / "kelvaro_macros_debug.bmp").wstring()));
}

} // namespace

namespace {

std::u16string MmEditorText(HWND editor)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(editor)) + 1, L'\0');
    const LRESULT got = SendMessageW(editor, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return std::u16string(text.begin(), text.begin() + got);
}

void MmType(HWND editor, std::wstring_view text)
{
    for (const wchar_t c : text) SendMessageW(editor, WM_CHAR, c, 1);
}

// The page "Macro Source": the source editor takes typing, Save Script stores it in the macro's
// row, Generate keeps what was typed, and a save in the debugger asks before it replaces it.
TEST_F(MacroManWindowWin32, TheSourceEditorKeepsTypedTextOverADebuggerSaveUntilTheUserLetsItGo)
{
    KelvaroMode = true;
    mmShowMacroManWindow();
    const HWND tabs = Item(kMmIdPages);
    TabCtrl_SetCurSel(tabs, kMmPageSource);
    NMHDR header{tabs, static_cast<UINT_PTR>(kMmIdPages), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window, WM_NOTIFY, kMmIdPages, reinterpret_cast<LPARAM>(&header));
    TDsTable& macros = world.dm.tblMacros;
    const auto stored = [&] { return macros.FieldByName(u"Script").AsString(); };
    const std::u16string original = stored();
    const HWND editor = Item(kMmIdScript);
    ASSERT_TRUE(Shown(kMmIdScript));
    EXPECT_FALSE(ReadOnly(kMmIdScript));
    EXPECT_EQ(MmEditorText(editor), original);

    MmType(editor, L"{typed} ");
    EXPECT_NE(SendMessageW(editor, EM_GETMODIFY, 0, 0), 0);
    camClick(window, kMmIdGenerate);
    EXPECT_EQ(MmEditorText(editor), u"{typed} " + original);
    EXPECT_EQ(stored(), original);

    camClick(window, kMmIdDebugScript);
    const HWND debugger = camFindOwnWindow(kKsIdeClassName, L"Debug Script");
    ASSERT_NE(debugger, nullptr);
    MmType(GetDlgItem(debugger, kKsIdeIdEditor), L"{debugged} ");
    answers.ExpectMessageBox(kKsIdNo);
    camClick(debugger, kKsIdeIdSave);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].caption, u"Macro Manager");
    EXPECT_EQ(stored(), u"{debugged} " + original);
    EXPECT_EQ(MmEditorText(editor), u"{typed} " + original);
    camPump(300);
    fs::create_directories(zvCamShotDir);
    EXPECT_TRUE(ksSaveWindowPicture(window, (fs::path(zvCamShotDir) / "kelvaro_macros_editor.bmp").wstring()));

    camClick(window, kMmIdSaveScript);
    EXPECT_EQ(stored(), u"{typed} " + original);
    EXPECT_EQ(SendMessageW(editor, EM_GETMODIFY, 0, 0), 0);

    // Typed again, saved in the debugger again: Yes lets the typed text go for the saved one.
    MmType(editor, L"{more} ");
    MmType(GetDlgItem(debugger, kKsIdeIdEditor), L"{d2} ");
    answers.ExpectMessageBox(kKsIdYes);
    camClick(debugger, kKsIdeIdSave);
    EXPECT_EQ(answers.Questions().size(), 2u);
    // The debugger's caret stayed after what was typed there first.
    EXPECT_EQ(stored(), u"{debugged} {d2} " + original);
    EXPECT_EQ(MmEditorText(editor), stored());
    EXPECT_EQ(SendMessageW(editor, EM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);

    // A line longer than the editor is wide scrolls across with the caret, and back.
    SendMessageW(editor, WM_KEYDOWN, VK_END, 0);
    MmType(editor, std::wstring(150, L'x'));
    EXPECT_GT(GetScrollPos(editor, SB_HORZ), 50);
    camPump(200);
    EXPECT_TRUE(ksSaveWindowPicture(window, (fs::path(zvCamShotDir) / "kelvaro_macros_editor_across.bmp").wstring()));
    SendMessageW(editor, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(GetScrollPos(editor, SB_HORZ), 0);

    // Find: "mmAddLine" selected with the mouse on line 18, F3 selects its next place (line 19),
    // which typing then replaces.
    const TEdView* view = TEdView::FromWindow(editor);
    ASSERT_NE(view, nullptr);
    const int textX = TEdView::kGutterWidth + 4, y = 17 * view->LineHeight() + view->LineHeight() / 2;
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(textX + 10 * view->CharWidth(), y));
    SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(textX + 19 * view->CharWidth(), y));
    SendMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(textX + 19 * view->CharWidth(), y));
    SendMessageW(editor, WM_KEYDOWN, VK_F3, 0);
    MmType(editor, L"Found");
    const std::u16string found = MmEditorText(editor);
    EXPECT_NE(found.find(u"  OnLayer(mmAddLine(0, 0, 0, H)"), std::u16string::npos);
    EXPECT_NE(found.find(u"  OnLayer(Found(0, H, W, H)"), std::u16string::npos);
}

// Closing the window only hides it; when the run ends (the window destroyed while the data module
// is open) a field value typed and not posted is posted and the script typed and not saved goes to
// its macro. A script the database refuses is shown with its reason; the field value is posted all
// the same.
TEST_F(MacroManWindowWin32, EditsNotPostedAreStoredWhenTheRunEndsAndARefusalIsShown)
{
    TDsTable& macros = world.dm.tblMacros;
    const auto stored = [this](const char* sql) {
        TDsQuery q(world.dm.FDConnection1);
        q.SetSql(sql);
        q.Open();
        return q.IsEmpty() ? std::u16string(u"(none)") : q.Field(0).AsString();
    };
    const std::u16string original = macros.FieldByName(u"Script").AsString();
    std::u16string field;
    const auto typeIntoMacro = [&](const wchar_t* value, std::wstring_view script) {
        mmShowMacroManWindow();
        field = world.dm.tblMacroFields.FieldByName(u"FieldName").AsString();
        SetWindowTextW(Item(kMmIdFieldValue), value);
        const HWND tabs = Item(kMmIdPages);
        TabCtrl_SetCurSel(tabs, kMmPageSource);
        NMHDR header{tabs, static_cast<UINT_PTR>(kMmIdPages), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(window, WM_NOTIFY, kMmIdPages, reinterpret_cast<LPARAM>(&header));
        MmType(Item(kMmIdScript), script);
        camClick(window, kMmIdClose);
        EXPECT_FALSE(IsWindowVisible(window));
    };
    const std::string fieldValueSql = "SELECT FieldValue FROM MacroFields WHERE FieldName = '";
    KelvaroMode = true;
    typeIntoMacro(L"77", L"{kept} ");
    EXPECT_EQ(stored("SELECT Script FROM Macros"), original);
    mmDestroyMacroManWindow();
    EXPECT_EQ(stored("SELECT Script FROM Macros"), u"{kept} " + original);
    EXPECT_EQ(stored((fieldValueSql + DsToUtf8(field) + "'").c_str()), u"77");
    EXPECT_TRUE(answers.Questions().empty());

    window = reinterpret_cast<HWND>(mmCreateMacroManWindow(0, &world.dm));
    ASSERT_NE(window, nullptr);
    typeIntoMacro(L"78", L"{refused} ");
    world.dm.FDConnection1.ExecuteScript(
        u"CREATE TRIGGER NoScripts BEFORE UPDATE OF Script ON Macros BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    mmDestroyMacroManWindow();
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_NE(answers.Questions()[0].text.find(u"was not saved: "), std::u16string::npos);
    EXPECT_NE(answers.Questions()[0].text.find(u"disk full"), std::u16string::npos);
    EXPECT_EQ(answers.Questions()[0].caption, u"Macro Manager");
    EXPECT_EQ(stored("SELECT Script FROM Macros"), u"{kept} " + original);
    EXPECT_EQ(stored((fieldValueSql + DsToUtf8(field) + "'").c_str()), u"78");
}

// The debugger's text typed and not saved: kept when its window hides and Debug Script shows it
// again, written back to its macro without a question when the run ends, with the source page's
// typing left alone.
TEST_F(MacroManWindowWin32, TheDebuggersTypedTextStaysWhenItHidesAndIsStoredWhenTheRunEnds)
{
    KelvaroMode = true;
    mmShowMacroManWindow();
    const auto stored = [this] {
        TDsQuery q(world.dm.FDConnection1);
        q.SetSql("SELECT Script FROM Macros");
        q.Open();
        return q.Field(0).AsString();
    };
    const std::u16string original = stored();
    camClick(window, kMmIdDebugScript);
    const HWND debugger = camFindOwnWindow(kKsIdeClassName, L"Debug Script");
    ASSERT_NE(debugger, nullptr);
    MmType(GetDlgItem(debugger, kKsIdeIdEditor), L"{debugged} ");
    SendMessageW(debugger, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(debugger));
    camClick(window, kMmIdDebugScript);
    EXPECT_TRUE(IsWindowVisible(debugger));
    EXPECT_EQ(MmEditorText(GetDlgItem(debugger, kKsIdeIdEditor)), u"{debugged} " + original);
    camClick(window, kMmIdClose);
    EXPECT_EQ(stored(), original);
    mmDestroyMacroManWindow();
    EXPECT_EQ(stored(), u"{debugged} " + original);
    EXPECT_TRUE(answers.Questions().empty());
}

} // namespace
