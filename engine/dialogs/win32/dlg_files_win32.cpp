// The Recent Files List and Plugins dialogs on the frame. Both read the recent-files list and the
// plug-ins through the file dialogs' host each time they show them, and find entries again by
// their identifiers.
#include "engine/dialogs/dlg_files.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdib.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_file_layouts.h"
#include "engine/dialogs/dlg_files_form.h"
#include "engine/dialogs/dlg_preview.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// Gives no value for a time of 0 or one Windows cannot convert, and the callers then show an empty
// text.
std::optional<DlgLocalTime> LocalTimeOf(uint64_t fileTime)
{
    // The low 32 bits go into the first member and the high 32 into the second: 0x0000000200000001
    // becomes 1 and 2.
    FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    FILETIME local{};
    SYSTEMTIME t{};
    if (fileTime == 0 || !FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t))
        return std::nullopt;
    return DlgLocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

// ---- Recent Files List ----

class RecentView {
public:
    // The caller's string is held by reference and written only when Confirm ends with a file.
    explicit RecentView(std::u16string& chosenName) : chosen(chosenName) {}

    void Fill(HWND dialog)
    {
        SendDlgItemMessageW(dialog, kDlgMruNameId, EM_SETREADONLY, TRUE, 0);
        Refill(dialog);
    }

    bool Command(HWND dialog, int id, int code)
    {
        // Other controls are left to the frame; the OK button's confirmation comes in through
        // Read.
        if (id != kDlgMruListId)
            return false;
        if (code == LBN_SELCHANGE)
            ShowDetails(dialog);
        else if (code == LBN_DBLCLK && Confirm(dialog))
            EndDialog(dialog, kIdOk);
        return true;
    }

    // OK takes the same path as a double click, so both apply the same checks before a name is
    // handed back.
    bool Read(HWND dialog) { return Confirm(dialog); }

    bool Draw(const DRAWITEMSTRUCT& item)
    {
        if (item.CtlID == static_cast<UINT>(kDlgMruPreviewId)) {
            DrawPreview(item);
            return true;
        }
        if (item.CtlID != static_cast<UINT>(kDlgMruListId))
            return false;
        DrawItem(item);
        return true;
    }

private:
    const DlgRecentFile* Selected(HWND dialog) const
    {
        // List rows and the vector match by index, because Refill adds them in the same order.
        // LB_GETCURSEL gives -1 without a selection, which yields null. The pointer is valid only
        // until the next Refill replaces the vector.
        const LRESULT at = SendDlgItemMessageW(dialog, kDlgMruListId, LB_GETCURSEL, 0, 0);
        return at >= 0 && static_cast<size_t>(at) < files.size() ? &files[static_cast<size_t>(at)] : nullptr;
    }

    void Refill(HWND dialog)
    {
        const DlgFileHost& host = dlgFileHost();
        // A host without this callback simply gives an empty list.
        files = host.recentFiles ? host.recentFiles() : std::vector<DlgRecentFile>();
        HWND list = GetDlgItem(dialog, kDlgMruListId);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        // The value passed is the file's identifier, not a string. Drawing does not use it;
        // DrawItem finds the file by row index.
        for (const DlgRecentFile& file : files)
            SendMessageW(list, LB_ADDSTRING, 0, static_cast<LPARAM>(file.id));
        // An index of -1 clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so the details
        // must be refreshed explicitly afterwards.
        SendMessageW(list, LB_SETCURSEL, files.empty() ? static_cast<WPARAM>(-1) : 0, 0);
        ShowDetails(dialog);
    }

    void ShowDetails(HWND dialog)
    {
        const DlgRecentFile* file = Selected(dialog);
        // Freed before anything else, so the previous file's picture cannot remain when nothing is
        // selected or the host has no preview.
        preview.Free();
        if (!file) {
            dlgSetItemText(dialog, kDlgMruNameId, u"***");
            dlgSetItemText(dialog, kDlgMruSizeId, u"***");
            dlgSetItemText(dialog, kDlgMruModifiedId, u"***");
            dlgSetItemText(dialog, kDlgMruOpenedId, u"");
        } else {
            dlgSetItemText(dialog, kDlgMruNameId, file->fileName);
            const std::optional<DlgLocalTime> opened = LocalTimeOf(file->openedTime);
            dlgSetItemText(dialog, kDlgMruOpenedId, opened ? dlgRecentTimeText(*opened) : u"");
            WIN32_FILE_ATTRIBUTE_DATA facts{};
            // The disk is asked only if the entry is marked as existing. If either test fails,
            // size and modified time are shown empty, unlike the asterisks used when no row is
            // selected.
            const bool exists = file->exists && GetFileAttributesExW(yqW(file->fileName.c_str()),
                                                                     GetFileExInfoStandard, &facts);
            std::u16string size, modified;
            if (exists) {
                // Joins the two 32-bit halves: a high part of 1 with a low part of 0 is 4294967296
                // bytes. The cast comes before the shift because shifting a 32-bit value by 32 is
                // undefined.
                size = dlgRecentSizeText(uint64_t{facts.nFileSizeHigh} << 32 | facts.nFileSizeLow);
                const uint64_t written = uint64_t{facts.ftLastWriteTime.dwHighDateTime} << 32 |
                                         facts.ftLastWriteTime.dwLowDateTime;
                if (const std::optional<DlgLocalTime> at = LocalTimeOf(written))
                    modified = dlgRecentTimeText(*at);
            }
            dlgSetItemText(dialog, kDlgMruSizeId, size);
            dlgSetItemText(dialog, kDlgMruModifiedId, modified);
            const DlgFileHost& host = dlgFileHost();
            // Asked for by identifier and whether or not the file still exists, since the picture
            // comes from the host.
            if (host.recentPreview)
                dlgPreviewFromPacked(host.recentPreview(file->id), preview);
        }
        InvalidateRect(GetDlgItem(dialog, kDlgMruPreviewId), nullptr, TRUE);
    }

    bool Confirm(HWND dialog)
    {
        const DlgRecentFile* file = Selected(dialog);
        if (!file)
            return false;
        // Deciding about the file is left to this call, with the dialog as the owner window. Only
        // End closes the dialog; every other outcome keeps it open.
        const DlgRecentOutcome outcome = dlgRecentConfirm(*file, reinterpret_cast<YqWindowRef>(dialog));
        if (outcome == DlgRecentOutcome::End) {
            // Copied into the caller's string, because the entry itself goes away with this view.
            chosen = file->fileName;
            return true;
        }
        // Entries were removed: the list is shown again from the host.
        if (outcome == DlgRecentOutcome::Removed)
            Refill(dialog);
        return false;
    }

    void DrawItem(const DRAWITEMSTRUCT& item) const
    {
        // Windows sends an item of -1 for an empty list box that has the focus. The second test
        // keeps the index within the vector.
        if (item.itemID == static_cast<UINT>(-1) || item.itemID >= files.size())
            return;
        const DlgRecentFile& file = files[item.itemID];
        const DlgRecentColours colours = dlgRecentColoursOf(file, (item.itemState & ODS_SELECTED) != 0);
        const HBRUSH back = CreateSolidBrush(colours.background);
        FillRect(item.hDC, &item.rcItem, back);
        DeleteObject(back);
        // The device context is only lent for this call, so the old font is kept and selected back
        // before returning.
        const HGDIOBJ font = SelectObject(item.hDC, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, colours.text);
        const std::u16string name = dlgRecentShortName(file.fileName);
        TextOutW(item.hDC, item.rcItem.left + 5, item.rcItem.top + 1, yqW(name.c_str()), static_cast<int>(name.size()));
        SelectObject(item.hDC, font);
        // Drawn last, as the background fill would cover it. DrawFocusRect inverts pixels, so
        // drawing it twice would remove it.
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(item.hDC, &item.rcItem);
    }

    void DrawPreview(const DRAWITEMSTRUCT& item) const
    {
        // The background is painted even without a preview, which wipes the picture of the file
        // selected before.
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        if (preview.Empty())
            return;
        // The picture is not scaled and may be larger than the control. The clip keeps it inside,
        // and RestoreDC removes the clip again.
        const int saved = SaveDC(item.hDC);
        IntersectClipRect(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
        YqDibPlace place;
        place.dc = item.hDC;
        // Unscaled from the top-left corner: the place names the bottom-left pixel.
        place.width = static_cast<int32_t>(preview.Width());
        place.height = static_cast<int32_t>(preview.Height());
        place.x = item.rcItem.left;
        // With a top of 40 and a height of 96 the bottom row is 135, so the picture covers rows 40
        // to 135.
        place.y = item.rcItem.top + place.height - 1;
        preview.Draw(place);
        RestoreDC(item.hDC, saved);
    }

    std::u16string& chosen;
    std::vector<DlgRecentFile> files;
    CYqDib preview;
};

// ---- Plugins ----

struct PluginsPlace {
    // Empty until the dialog has been closed once in this run.
    std::optional<POINT> at;
    // A width of 0 means not known yet; Fill then looks for another source.
    std::array<int, 4> widths{};
    // Remembers the selected plug-in by identifier, not by row, so it is found again when the
    // list's order or length has changed.
    uint64_t rowId = 0;
};

PluginsPlace& PluginsRemembered()
{
    // Lives as long as the program, so the place, widths and selection carry over from one opening
    // to the next.
    static PluginsPlace place;
    return place;
}

constexpr std::array<int, 4> kPluginColumnDefaults{200, 80, 100, 70};

// The column's width as the engine's settings file keeps it; null when the host keeps none.
int32_t* StoredWidth(size_t column)
{
    // The pointer leads into the host's own storage: Fill reads through it and Closing writes
    // through it. Callers must test it for null.
    const DlgFileHost& host = dlgFileHost();
    return host.pluginColumnWidth ? host.pluginColumnWidth(static_cast<int32_t>(column)) : nullptr;
}

// Works on its own copy of the plug-in list, taken in Fill. A check box or the Enable button
// changes that copy and tells the host at once, so there is nothing to confirm on closing. The
// list control, the copy and the current row are kept in step by Notify and Command, with one flag
// muting the notices the code causes itself.
class PluginsView {
public:

    void Fill(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, kDlgPlgListId);
        // The check box style must be on before the rows are added, since ListView_SetCheckState
        // has an effect only with it.
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
        const std::array<std::u16string_view, 4> keys{u"DG_PLG_HFUNC", u"DG_PLG_HVER", u"DG_PLG_HFILENAME",
                                                      u"DG_PLG_HFILESIZE"};
        PluginsPlace& kept = PluginsRemembered();
        for (size_t i = 0; i < keys.size(); ++i) {
            // A positive width from the host wins, then the one remembered in this run, then the
            // default. With neither known, column 1 starts at 80.
            if (const int32_t* stored = StoredWidth(i); stored && *stored > 0)
                kept.widths[i] = *stored;
            if (kept.widths[i] <= 0)
                kept.widths[i] = kPluginColumnDefaults[i];
            std::u16string title(dlgKeyText(keys[i]));
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = i >= 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            column.cx = kept.widths[i];
            column.pszText = const_cast<wchar_t*>(yqW(title.c_str()));
            ListView_InsertColumn(list, static_cast<int>(i), &column);
        }
        // Inserting rows and setting their checks raises LVN_ITEMCHANGED. A new row starts
        // unchecked, so without this flag Notify would take an enabled plug-in for one just
        // switched off and tell the host so.
        filling = true;
        plugins = dlgFileHost().plugins ? dlgFileHost().plugins() : std::vector<DlgPlugin>();
        // Row 0 is selected when the remembered plug-in is no longer in the list.
        int selected = 0;
        for (size_t row = 0; row < plugins.size(); ++row) {
            const DlgPlugin& p = plugins[row];
            const DlgPluginTexts texts = dlgPluginTextsOf(p);
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = static_cast<int>(row);
            item.lParam = static_cast<LPARAM>(row);
            item.pszText = const_cast<wchar_t*>(yqW(p.name.c_str()));
            ListView_InsertItem(list, &item);
            ListView_SetItemText(list, static_cast<int>(row), 1, const_cast<wchar_t*>(yqW(texts.version.c_str())));
            ListView_SetItemText(list, static_cast<int>(row), 2, const_cast<wchar_t*>(yqW(texts.file.c_str())));
            ListView_SetItemText(list, static_cast<int>(row), 3, const_cast<wchar_t*>(yqW(texts.size.c_str())));
            ListView_SetCheckState(list, static_cast<int>(row), p.enabled ? TRUE : FALSE);
            if (p.id == kept.rowId)
                selected = static_cast<int>(row);
        }
        if (!plugins.empty()) {
            ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            // Notify is muted during the fill, so the current row and the remembered identifier
            // are set by hand.
            current = static_cast<size_t>(selected);
            kept.rowId = plugins[*current].id;
        }
        filling = false;
        ShowDetails(dialog);
    }

    bool Notify(HWND dialog, const NMHDR& header)
    {
        if (filling || header.idFrom != static_cast<UINT_PTR>(kDlgPlgListId) || header.code != LVN_ITEMCHANGED)
            return false;
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (change.iItem < 0 || static_cast<size_t>(change.iItem) >= plugins.size())
            return false;
        const size_t row = static_cast<size_t>(change.iItem);
        HWND list = GetDlgItem(dialog, kDlgPlgListId);
        // The control is asked for its state now, and comparing it with the copy filters out
        // notices about selection or focus. The host is therefore called only when the check has
        // really changed.
        const bool on = ListView_GetCheckState(list, change.iItem) != FALSE;
        if (on != plugins[row].enabled) {
            plugins[row].enabled = on;
            if (dlgFileHost().enablePlugin)
                dlgFileHost().enablePlugin(plugins[row].id, on);
        }
        const bool rowSelected = (ListView_GetItemState(list, change.iItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        // Moving the selection also raises a notice for the row that loses it. That row is not
        // selected any more, so it does not become current; the newly selected row does.
        if (rowSelected || !current) {
            current = row;
            PluginsRemembered().rowId = plugins[row].id;
        }
        ShowDetails(dialog);
        return true;
    }

    bool Command(HWND dialog, int id, int code)
    {
        // While rows are being filled in, every command counts as handled. Otherwise anything but
        // a click, or a click without a current row, is passed on.
        if (filling || code != BN_CLICKED || !current)
            return filling;
        // The index stays valid because the vector is not resized after Fill.
        DlgPlugin& p = plugins[*current];
        if (id == kDlgPlgEnableId) {
            p.enabled = !p.enabled;
            if (dlgFileHost().enablePlugin)
                dlgFileHost().enablePlugin(p.id, p.enabled);
            // The copy and the host are already up to date, so the notice raised by setting the
            // check box is muted and the details are refreshed once, below.
            filling = true;
            ListView_SetCheckState(GetDlgItem(dialog, kDlgPlgListId), static_cast<int>(*current), p.enabled ? TRUE : FALSE);
            filling = false;
            ShowDetails(dialog);
            return true;
        }
        if (id == kDlgPlgOptionsId) {
            // The dialog's window is passed along so that the options can be shown on top of it.
            if (dlgFileHost().pluginOptions)
                dlgFileHost().pluginOptions(p.id, dialog);
            ShowDetails(dialog);
            return true;
        }
        return false;
    }

    // The close box: the place and the column widths are kept for the next opening.
    void Closing(HWND dialog)
    {
        // Has to run while the dialog and its list still exist, because both the window's place
        // and the column widths are read from them.
        PluginsPlace& kept = PluginsRemembered();
        RECT at{};
        if (GetWindowRect(dialog, &at))
            kept.at = POINT{at.left, at.top};
        HWND list = GetDlgItem(dialog, kDlgPlgListId);
        for (size_t i = 0; i < kept.widths.size(); ++i) {
            kept.widths[i] = ListView_GetColumnWidth(list, static_cast<int>(i));
            // Each width goes to the run's memory and, where the host offers a slot, to the
            // settings as well; Fill prefers the latter.
            if (int32_t* stored = StoredWidth(i))
                *stored = kept.widths[i];
        }
    }

private:
    void ShowDetails(HWND dialog)
    {
        // With no current row the texts are emptied and both buttons are disabled.
        const DlgPlugin* p = current ? &plugins[*current] : nullptr;
        const DlgPluginTexts texts = p ? dlgPluginTextsOf(*p) : DlgPluginTexts{};
        const std::optional<DlgLocalTime> time = p ? LocalTimeOf(p->fileTime) : std::nullopt;
        dlgSetItemText(dialog, kDlgPlgFileId, texts.file);
        dlgSetItemText(dialog, kDlgPlgVersionId, p ? texts.version : u"");
        dlgSetItemText(dialog, kDlgPlgTimeId, time ? dlgPluginTimeText(*time) : u"");
        dlgSetItemText(dialog, kDlgPlgDescId, p ? p->description : u"");
        dlgSetItemText(dialog, kDlgPlgAuthorId, p ? p->author : u"");
        dlgSetItemText(dialog, kDlgPlgCopyrightId, p ? p->copyright : u"");
        EnableWindow(GetDlgItem(dialog, kDlgPlgOptionsId), p && p->hasOptions ? TRUE : FALSE);
        EnableWindow(GetDlgItem(dialog, kDlgPlgEnableId), p ? TRUE : FALSE);
        // The caption names what a click will do, so an enabled plug-in gets the Disable text.
        dlgSetItemText(dialog, kDlgPlgEnableId, dlgKeyText(p && p->enabled ? u"DG_PLG_DISABLE" : u"DG_PLG_ENABLE"));
    }

    std::vector<DlgPlugin> plugins;
    // Index into the vector above; empty only while no row has been taken, as with an empty list.
    std::optional<size_t> current;
    // True while the code itself changes the list control; Notify and Command then leave the data
    // alone.
    bool filling = false;
};

} // namespace

intptr_t dlgShowRecentFiles(YqWindowRef owner, std::u16string& fileName)
{
    RecentView shown(fileName);
    DlgWindowPart part;
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    part.command = [&shown](HWND dialog, int id, int code) { return shown.Command(dialog, id, code); };
    part.read = [&shown](HWND dialog) { return shown.Read(dialog); };
    part.drawItem = [&shown](const DRAWITEMSTRUCT& item) { return shown.Draw(item); };
    // Cancel and the close box give the same result, so the caller cannot tell them apart.
    part.cancelResult = kIdCancel;
    part.closeResult = kIdCancel;
    part.okCode = kIdOk;
    const intptr_t result = dlgShowFrame(kDlgRecentLayout, reinterpret_cast<HWND>(owner), part);
    // A failure to show the dialog also comes back as kIdCancel. The file name is written only by
    // a successful confirmation.
    return result == kIdOk ? kIdOk : kIdCancel;
}

intptr_t dlgShowPlugins(CBaseWnd& window)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    PluginsView shown;
    DlgWindowPart part;
    // Has no value on the first opening, when no place has been remembered yet.
    part.place = [](HWND, int, int) { return PluginsRemembered().at; };
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    part.command = [&shown](HWND dialog, int id, int code) { return shown.Command(dialog, id, code); };
    part.notify = [&shown](HWND dialog, const NMHDR& header) { return shown.Notify(dialog, header); };
    part.closing = [&shown](HWND dialog) { shown.Closing(dialog); };
    part.window = &window;
    const intptr_t result = dlgShowFrame(kDlgPluginsLayout, dlgOwnerOf(window), part);
    // Only a negative result, a dialog that could not be shown, gives 0. Every way of closing
    // counts as 1, since changes were applied as they were made.
    return result < 0 ? 0 : 1;
}
