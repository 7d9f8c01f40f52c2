// The External References dialog's layout, rows, menu and actions on the external-drawing list,
// and its entry through the answer seam.
#include "engine/dialogs/dlg_xrefs.h"

#include "engine/base/yqfileinfo.h"
#include "engine/base/yqpath.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_xref_list.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>

namespace {

using K = DlgKind;

// No buttons: the menu's Exit, Escape and the close box end it.
constexpr auto kXrefsControls = std::to_array<DlgControl>({
    {kDlgXreGridPlaceId, K::Label, 4, 4, 392, 214, {}},
    {kDlgXrePathId, K::Label, 4, 224, 392, 9, {}},
});
// The grid's place ends at 218 (4 + 214) and the path line starts at 224, so the line has to
// follow the bottom edge or the growing grid would run over it.
constexpr auto kXrefsAnchors = std::to_array<DlgAnchor>({
    {kDlgXreGridPlaceId, kDlgGrowWidth | kDlgGrowHeight},
    {kDlgXrePathId, kDlgGrowWidth | kDlgFollowBottom},
});
const DlgResize kXrefsResize{{399, 150}, kXrefsAnchors};

// Folds only a-z and the Latin-1 letters that have their capital 0x20 lower, so 0xE9 becomes 0xC9.
// Other characters, such as Greek or Cyrillic letters, come back unchanged and compare with case.
char16_t XreFold(char16_t c)
{
    // 0xF7 is the division sign; without the exception it would fold to 0xD7, the multiplication
    // sign.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// Orders by the first differing folded unit, and by length when one text begins the other: "Plan"
// against "PLANS" gives -1, "plan" against "PLAN" gives 0.
int32_t XreCompareNoCase(std::u16string_view a, std::u16string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (const char16_t x = XreFold(a[i]), y = XreFold(b[i]); x != y)
            return x < y ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The current record is a plain pointer that may outlive its place in the list. Actions fetch it
// through here, and fetch it again after a dialog if they still need the record.
ZvXrefDrw* XreCurrentInList()
{
    ZvXrefDrw* current = dbXrefCurrent();
    if (dbXrefContains(current))
        return current;
    // Clearing the stale pointer keeps later readers of the current record from following it.
    dbXrefSetCurrent(nullptr);
    return nullptr;
}

void XreSay(YqWindowRef owner, const std::u16string& text, uint32_t style)
{
    yqMessageBox(owner, text, wndState().messageCaption, style);
}

} // namespace

const DlgLayout kDlgXrefsLayout{kDlgXrefsTemplate, u"DG_XREFS", 0, 400, 237, kXrefsControls, &kXrefsResize};

const std::array<DlgGridColumnDef, 4> kDlgXrefsColumns{{
    {kDlgXreColName, u"DG_XRE_H_NAME", 170, kGridKindLeft, true},
    {kDlgXreColStatus, u"DG_XRE_H_STATUS", 75, kGridKindLeft, true},
    {kDlgXreColRefs, u"DG_XRE_H_REFS", 75, kGridKindLeft, true},
    {kDlgXreColPath, u"DG_XRE_H_PATH", 350, kGridKindLeft, true},
}};

// Collects until the list returns null for an index. The pointers are borrowed, so a row kept
// across a list change has to be checked against the list before use.
std::vector<ZvXrefDrw*> DlgXrefs::Records()
{
    std::vector<ZvXrefDrw*> records;
    for (int32_t i = 0; ZvXrefDrw* r = dbXrefAt(i); ++i)
        records.push_back(r);
    return records;
}

DlgXrefStatus DlgXrefs::Status(const ZvXrefDrw& record)
{
    // A loaded drawing settles the status without touching the disk, even if its file has since
    // gone.
    if (record.Drawing())
        return DlgXrefStatus::Loaded;
    // A network name is not looked up by drawing a row: asking contacts the server.
    const std::u16string& path = record.FileName();
    // The disk test comes last, so a path that is not allowed or is on a network shows as NotFound
    // even when the file exists.
    if (dbXrefPathAllowed(path) && !dbXrefPathNetwork(path) && yqIsRegularFile(path))
        return DlgXrefStatus::Unloaded;
    return DlgXrefStatus::NotFound;
}

std::u16string DlgXrefs::CellText(const ZvXrefDrw& record, int32_t column)
{
    switch (column) {
    case kDlgXreColName:
        return yqFileName(record.FileName(), true);
    case kDlgXreColStatus: {
        // The status value is the index, so the keys must keep the order of DlgXrefStatus:
        // NotFound is 2 and picks the third. A new status needs a key here too.
        constexpr std::array<std::u16string_view, 3> keys{u"DG_XREF_LOADED", u"DG_XREF_UNLOADED", u"DG_XREF_NOTFOUND"};
        return std::u16string(dlgKeyText(keys[static_cast<size_t>(Status(record))]));
    }
    case kDlgXreColRefs:
        return yqFormatPrintf(u"%d", {record.UseCount()});
    case kDlgXreColPath:
        return yqFileDir(record.FileName(), true);
    default:
        return {};
    }
}

// Names and folders compare the same text that CellText shows, but counters compare as numbers, so
// 9 comes before 10. An unknown column makes all rows equal.
int32_t DlgXrefs::Compare(const ZvXrefDrw& a, const ZvXrefDrw& b, int32_t column)
{
    switch (column) {
    case kDlgXreColName:
        return XreCompareNoCase(yqFileName(a.FileName(), true), yqFileName(b.FileName(), true));
    case kDlgXreColStatus:
        // Status is worked out anew for each comparison, so sorting by this column can test files
        // on disk many times.
        return dlgCompareValues(static_cast<int32_t>(Status(a)), static_cast<int32_t>(Status(b)));
    case kDlgXreColRefs:
        return dlgCompareValues(a.UseCount(), b.UseCount());
    case kDlgXreColPath:
        return XreCompareNoCase(yqFileDir(a.FileName(), true), yqFileDir(b.FileName(), true));
    default:
        return 0;
    }
}

std::u16string DlgXrefs::Caption(size_t rows)
{
    return std::u16string(dlgKeyText(u"DG_XREFS")) + yqFormatPrintf(u"  (%d)", {static_cast<int32_t>(rows)});
}

// Over a row the menu has seven entries, two of them separators; elsewhere it has Exit alone.
// Separators carry command 0, which matches none of the menu's commands.
std::vector<YqMenuItem> DlgXrefs::MenuItems(bool overRow)
{
    std::vector<YqMenuItem> items;
    const auto add = [&items](int32_t command, std::u16string_view key) {
        items.push_back({command, std::u16string(dlgKeyText(key)), 0});
    };
    if (overRow) {
        add(kDlgXreMenuReload, u"DG_XREF_M_RELOAD");
        add(kDlgXreMenuFolder, u"DG_XREF_M_DIR");
        items.push_back({0, {}, kMfSeparator});
        add(kDlgXreMenuUnload, u"DG_XREF_M_UNLOAD");
        add(kDlgXreMenuDelete, u"DG_XREF_M_DELETE");
        items.push_back({0, {}, kMfSeparator});
    }
    add(kDlgXreMenuExit, u"DG_XREF_M_EXIT");
    return items;
}

std::u16string DlgXrefs::Pick(const ZvXrefDrw* record)
{
    dbXrefSetCurrent(record);
    // Read back rather than taken from the argument, because a record that has left the list does
    // not become current; the path line is then empty.
    const ZvXrefDrw* current = dbXrefCurrent();
    return current ? current->FileName() : std::u16string();
}

bool DlgXrefs::ReloadFile(YqWindowRef owner)
{
    // Checked first so that no file dialog opens when there is nothing to reload.
    if (!XreCurrentInList())
        return false;
    std::u16string chosen;
    if (!dlgOpenDrawing(owner, dlgDrawingOpenFilter(), chosen) || chosen.empty())
        return false;
    // Looked up again: the file dialog's message loop may have changed the list.
    ZvXrefDrw* record = XreCurrentInList();
    if (!record)
        return false;
    // The new file replaces the drawing only once it was read; a failed read keeps the old one.
    if (!record->Load(chosen, XrefReader::user)) {
        XreSay(owner, yqLangFormat(u"CANT_FILE_LOAD", {u"s"}, {chosen}),
               kMbOk | kMbIconError);
        return false;
    }
    // The new drawing is handed over so that the references in this window's drawing can follow
    // it. Without a drawing here the result is still true, since the record itself has changed.
    if (ZvDbDrawing* drawing = window.GetDrawing()) {
        drawing->UpdateXrefs(record->Drawing());
        window.Redraw();
    }
    return true;
}

bool DlgXrefs::ReloadFolder(YqWindowRef owner)
{
    const ZvXrefDrw* record = XreCurrentInList();
    if (!record)
        return false;
    // Copied before the folder dialog runs. Only this text is used afterwards, so the record need
    // not be looked up again.
    const std::u16string old = yqFileDir(record->FileName(), false);
    std::u16string folder = old;
    if (!yqBrowseFolder(folder, owner, dlgKeyText(u"DG_XREF_M_DIR")) || folder.empty())
        return false;
    // The move goes by folder, not by the current record, so it can affect several records. A
    // count of 0 or less means nothing moved and nothing needs a redraw.
    if (dbXrefMoveFolder(old, folder) <= 0)
        return false;
    if (ZvDbDrawing* drawing = window.GetDrawing()) {
        // Null is passed because the change is not tied to one drawing, unlike in ReloadFile.
        drawing->UpdateXrefs(nullptr);
        window.Redraw();
    }
    return true;
}

bool DlgXrefs::Unload()
{
    ZvXrefDrw* record = XreCurrentInList();
    // A refused unload ends here, before the window's drawing is updated or redrawn.
    if (!record || !record->Unload())
        return false;
    if (ZvDbDrawing* drawing = window.GetDrawing()) {
        drawing->UpdateXrefs(nullptr);
        window.Redraw();
    }
    return false;
}

bool DlgXrefs::Delete(YqWindowRef owner)
{
    if (!XreCurrentInList())
        return false;
    // The path is copied because the record may leave the list while the question is open.
    const std::u16string path = dbXrefCurrent()->FileName();
    const std::u16string ask = yqLangFormat(u"DG_XREF_ASKDEL",
                                             {u"s"}, {path});
    if (yqMessageBox(owner, ask, wndState().messageCaption, kMbYesNo | kMbIconQuestion) != kIdYes)
        return false;
    // The question runs a message loop, so both the record and the window's drawing are fetched
    // only after it, and either may be missing by then.
    ZvXrefDrw* record = XreCurrentInList();
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!record || !drawing)
        return false;
    // The references in this drawing go first, so that they no longer count as uses when the
    // record is removed.
    const int32_t deleted = dbXrefDeleteEntities(*drawing, record);
    // Still used elsewhere (another drawing, an immortal reference), the record stays listed.
    dbXrefRemove(record);
    window.Redraw();
    // The count covers the entities deleted from this drawing. It is reported even when it is 0 or
    // when the record stays listed.
    XreSay(owner, yqLangFormat(u"DG_XREF_NDELS", {u"d"}, {deleted}),
           kMbOk | kMbIconInformation);
    return true;
}

bool dlgXrefs(ZvWindow& window)
{
    DlgXrefs state(window);
    const intptr_t result = wndModal(&window, [&] {
        // The seam receives the whole state, so whatever answers can run the same actions as the
        // dialog's menu. Any answer, Cancel included, keeps the window from showing.
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgXrefsName, &state, kDlgIdCancel);
        return answer ? *answer : dlgShowXrefs(state);
    });
    window.Focus();
    return result == kDlgIdOk;
}

void dlgInstallXrefDialogs()
{
    wndDialogs().Register<WndOneShotDialogRecord>(kWndXrefsDialog, [](CBaseWnd& window, WndOneShotDialogRecord&) {
        // The registry passes a base window, but the dialog needs a ZvWindow; any other kind gets
        // 0 and no dialog. The record goes unused because the dialog works on the list and the
        // window.
        auto* shown = dynamic_cast<ZvWindow*>(&window);
        return shown && dlgXrefs(*shown) ? kIdOk : 0;
    });
}
