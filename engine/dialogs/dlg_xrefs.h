// The External References dialog: the process's external drawings as rows (file name, status,
// counter, folder) and the actions of its menu on the current one: reload from a chosen file,
// reload a whole folder from another, unload, and delete with the references that show it.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZvWindow;
class ZvXrefDrw;

inline constexpr int32_t kDlgXrefsTemplate = 1991;
inline constexpr int32_t kDlgXreGridId = 101;
inline constexpr int32_t kDlgXrePathId = 102;
inline constexpr int32_t kDlgXreGridPlaceId = 103;
// Command 8 ends the dialog as Escape does.
inline constexpr int32_t kDlgXreCloseId = 8;
extern const DlgLayout kDlgXrefsLayout;
inline constexpr std::u16string_view kDlgXrefsName = u"dlgXrefs";
// What Exit and the close box end the dialog with; Escape ends it with Cancel.
inline constexpr intptr_t kDlgXrefsExit = 16;
// The window's first size in pixels.
inline constexpr int32_t kDlgXrefsWidth = 600;
inline constexpr int32_t kDlgXrefsHeight = 400;

inline constexpr int32_t kDlgXreColName = 0;
inline constexpr int32_t kDlgXreColStatus = 1;
inline constexpr int32_t kDlgXreColRefs = 2;
inline constexpr int32_t kDlgXreColPath = 3;
extern const std::array<DlgGridColumnDef, 4> kDlgXrefsColumns;

// The menu's commands.
inline constexpr int32_t kDlgXreMenuReload = 1;
inline constexpr int32_t kDlgXreMenuFolder = 2;
inline constexpr int32_t kDlgXreMenuUnload = 3;
inline constexpr int32_t kDlgXreMenuDelete = 4;
inline constexpr int32_t kDlgXreMenuExit = 5;

enum class DlgXrefStatus : int32_t { Loaded = 0, Unloaded = 1, NotFound = 2 };

// The dialog's state over a drawing window. Records are compared with the live list before any use:
// one that left it is never followed.
class DlgXrefs {
public:
    explicit DlgXrefs(ZvWindow& shown) : window(shown) {}

    // The records in list order.
    static std::vector<ZvXrefDrw*> Records();
    static DlgXrefStatus Status(const ZvXrefDrw& record);
    static std::u16string CellText(const ZvXrefDrw& record, int32_t column);
    // Below, at or above 0 to sort a before, with or after b in the column, ascending: names and
    // folders without regard to case, counters by value, the status Loaded, Unloaded, Not found.
    static int32_t Compare(const ZvXrefDrw& a, const ZvXrefDrw& b, int32_t column);
    // "External References  (n)".
    static std::u16string Caption(size_t rows);
    // The menu at a right click: the actions only over a row, Exit always.
    static std::vector<YqMenuItem> MenuItems(bool overRow);

    // A click on a row: its record becomes current (none when it left the list); the line under
    // the grid, the record's full path.
    static std::u16string Pick(const ZvXrefDrw* record);

    // The actions on the current record, each asking over the owner; true when the rows are to be
    // filled again. Nothing happens once the current record left the list.
    bool ReloadFile(YqWindowRef owner);
    bool ReloadFolder(YqWindowRef owner);
    bool Unload();
    bool Delete(YqWindowRef owner);

    ZvWindow& Window() const { return window; }

private:
    ZvWindow& window;
};

// The dialog over the window's drawing; true only for the end code 1, which nothing ends it with.
bool dlgXrefs(ZvWindow& window);
// Its window, shown when the answer seam lets it show; 0 when this system has no dialogs.
intptr_t dlgShowXrefs(DlgXrefs& state);
// Registers the dialog for the window's external-references command.
void dlgInstallXrefDialogs();
