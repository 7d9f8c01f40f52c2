// The linetype dialogs: the Linetypes manager (rename, scale, describe, delete and undelete, make
// current, load more), Load Linetypes (the definitions of a linetype file, added or redefined) and
// Select Linetype (one linetype for the Layers dialog). Their rows, layouts and rules need no
// window and are here; the windows are in win32/.
#pragma once

#include "engine/base/grid.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_linetype_library.h"
#include "engine/dialogs/dlg_records.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_oneshot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDrawing;
class ZvDbLine;
class ZvDbLinetype;
struct DlgLayout;

inline constexpr int32_t kDlgLinetypesTemplate = 1924;
inline constexpr int32_t kDlgLoadLtTemplate = 1925;
inline constexpr int32_t kDlgSelLtTemplate = 1926;
inline constexpr int32_t kDlgHelpLinetypes = 9;
inline constexpr int32_t kDlgHelpLoadLt = 10;
inline constexpr int32_t kDlgHelpSelLt = 8;
// The manager's controls; its grid is made at run time over the place control.
inline constexpr int32_t kDlgLtNewId = 101;
inline constexpr int32_t kDlgLtDeleteId = 102;
inline constexpr int32_t kDlgLtCurrentId = 103;
inline constexpr int32_t kDlgLtCurrentTextId = 104;
inline constexpr int32_t kDlgLtGridId = 105;
inline constexpr int32_t kDlgLtPreviewId = 106;
inline constexpr int32_t kDlgLtGridPlaceId = 120;
// Load Linetypes.
inline constexpr int32_t kDlgLltFileId = 111;
inline constexpr int32_t kDlgLltNameId = 112;
inline constexpr int32_t kDlgLltLabelId = 113;
inline constexpr int32_t kDlgLltGridId = 105;
inline constexpr int32_t kDlgLltGridPlaceId = 120;
// Select Linetype.
inline constexpr int32_t kDlgSltGridId = 102;
inline constexpr int32_t kDlgSltPreviewId = 103;
inline constexpr int32_t kDlgSltGridPlaceId = 120;
extern const DlgLayout kDlgLinetypesLayout;
extern const DlgLayout kDlgLoadLtLayout;
extern const DlgLayout kDlgSelLtLayout;

// The grids' columns.
std::span<const DlgGridColumnDef> dlgLinetypeColumns();
std::span<const DlgGridColumnDef> dlgLoadLtColumns();
std::span<const DlgGridColumnDef> dlgSelLtColumns();
inline constexpr int32_t kDlgLtColStatus = 0;
inline constexpr int32_t kDlgLtColName = 1;
inline constexpr int32_t kDlgLtColLength = 2;
inline constexpr int32_t kDlgLtColScale = 3;
inline constexpr int32_t kDlgLtColRefs = 4;
inline constexpr int32_t kDlgLtColDescription = 5;
inline constexpr int32_t kDlgLtColFormat = 6;
// The manager's status icons.
inline constexpr int32_t kDlgLtIconInUse = 174;
inline constexpr int32_t kDlgLtIconCurrent = 175;
inline constexpr int32_t kDlgLtIconDeleted = 176;
inline constexpr int32_t kDlgLtIconUnused = 177;

// A linetype's flag: it can neither be made current nor deleted.
inline constexpr uint32_t kDlgLtFixedFlag = 0x100;
// Description typed in the manager: at most this many characters.
inline constexpr size_t kDlgLtDescriptionChars = 1023;
// Characters of a typed scale read.
inline constexpr size_t kDlgLtScaleChars = 32;

// A row of the manager: one linetype of the drawing, held by its identifier and looked up again
// each time, so that a row never points at a linetype that is gone.
class CLtRow final : public CYqTRow {
public:
    CLtRow(ZvDbDrawing& shown, uint64_t linetypeId);
    ZvDbLinetype* Linetype() const;
    bool GetCellText(YqGridWnd* grid, int32_t columnId, std::u16string& text) override;
    // Name, Scale and Description; nothing while the drawing is read-only.
    bool SetCellText(YqGridWnd* grid, int32_t columnId, std::u16string_view text) override;
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override;
    // The status icon.
    int32_t Icon() const;

private:
    ZvDbDrawing& drawing;
    uint64_t id;
};

// A row of Load Linetypes: a copy of one definition of the file.
class CLoadLtRow final : public CYqTRow {
public:
    explicit CLoadLtRow(DbLtFileDefinition read) : definition(std::move(read)) {}
    const DbLtFileDefinition& Definition() const { return definition; }
    bool GetCellText(YqGridWnd* grid, int32_t columnId, std::u16string& text) override;
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override;

private:
    DbLtFileDefinition definition;
};

// A row of Select Linetype.
class CSltRow final : public CYqTRow {
public:
    CSltRow(ZvDbDrawing& shown, uint64_t linetypeId) : drawing(shown), id(linetypeId) {}
    ZvDbLinetype* Linetype() const;
    bool GetCellText(YqGridWnd* grid, int32_t columnId, std::u16string& text) override;
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override;

private:
    ZvDbDrawing& drawing;
    uint64_t id;
};

// The manager's rows (every linetype, reserved ones too) and the picker's (none by block or by
// layer), in table order.
std::vector<std::unique_ptr<CYqTRow>> dlgLinetypeRows(ZvDbDrawing& drawing);
std::vector<std::unique_ptr<CYqTRow>> dlgSelLtRows(ZvDbDrawing& drawing);

// The Scale column: "%.3f" with trailing zeros cut back to one digit after the point.
std::u16string dlgLtScaleText(double scale);
// The Length column: scale x pattern length as "%.3f".
std::u16string dlgLtLengthText(const ZvDbLinetype& linetype);
// "Current linetype : name[ : description]".
std::u16string dlgLtCurrentLine(ZvDbDrawing& drawing);
// "Linetypes  (n)".
std::u16string dlgLtCaption(size_t rows);

// A typed scale: 0 gives 1, above 0 up to 1,000,000 is taken, anything else (or no number) leaves
// the scale as it was. False when nothing was taken.
bool dlgLtTypeScale(ZvDbLinetype& linetype, std::u16string_view typed);
// Delete on the selected linetypes: a marked one is unmarked; any other is marked unless it is
// reserved, current, fixed (0x100) or used; marking and unmarking put its priority to 0.
DlgDeleteCount dlgLtDelete(ZvDbDrawing& drawing, std::span<ZvDbLinetype* const> selected);
inline constexpr DlgNotDeletedTexts kDlgLtNotDeleted{u"DG_LT_NODEL", u"DG_LT_NODEL2", u"DG_LT_NODEL3"};
// Makes the linetype current; false (nothing changed) for a marked or fixed one.
bool dlgLtMakeCurrent(ZvDbDrawing& drawing, ZvDbLinetype& linetype);
// OK of the manager: the marked linetypes no layer or entity uses are destroyed; how many.
int32_t dlgLtPurge(ZvDbDrawing& drawing);

// OK of Load Linetypes on the chosen definitions, in grid order: a new name is added, an existing
// one (same name, case ignored) redefined when the question says yes (asked per linetype through
// ask with the name; yes to all and no to all hold for the rest of the run).
struct DlgLoadLtResult {
    int32_t count = 0;
    bool redefined = false;
    uint64_t selectId = 0; // the linetype the manager selects afterwards, 0 for none
};
DlgLoadLtResult dlgLoadLtApply(ZvDbDrawing& drawing, std::span<const DbLtFileDefinition* const> chosen,
                               const std::function<intptr_t(std::u16string_view name)>& ask);
// The reload question's text: the name in double quotes.
std::u16string dlgLoadLtQuestion(std::u16string_view name);

// The linetype file Load Linetypes reads: the engine's default one at start, then the last chosen.
std::u16string& dlgLinetypeFile();
inline constexpr std::u16string_view kDlgLinetypeFileFilter = u"Linetype pattern file  (*.lin)|*.lin|";
inline constexpr std::u16string_view kDlgLinetypeFileFilter2 = u"Linetype  (*.lin)|*.lin|";
inline constexpr std::u16string_view kDlgLinetypeFileExt = u"lin";

// The preview line of the manager and the picker, in a private drawing of its own (white on black):
// from (0, 0) to (8 x scale x pattern length, 0), or to (1, 0) when that is 0, in a copy of the
// shown linetype. The user's drawing is never touched.
class DlgLtPreview {
public:
    DlgLtPreview();
    ~DlgLtPreview();
    DlgLtPreview(const DlgLtPreview&) = delete;
    DlgLtPreview& operator=(const DlgLtPreview&) = delete;
    void Show(const ZvDbLinetype* shown);
    ZvDbDrawing& Drawing() { return *drawing; }
    ZvDbLine* Line() const { return line; }

private:
    std::unique_ptr<ZvDbDrawing> drawing;
    ZvDbLine* line = nullptr;
};
inline constexpr double kDlgLtPreviewLength = 100.0;
inline constexpr double kDlgLtPreviewPatterns = 8.0;

// The entries. The manager (its record as the window commands give it): true when it ended with
// OK (the marked linetypes then purged). Load: the drawing's table changed only on OK; true when
// something was added or redefined. The picker over the Layers dialog: true with the chosen
// linetype on OK. Each asks the answer seam first under its name with its data.
struct DlgLinetypesData {
    ZvDbDrawing* drawing = nullptr;
};
struct DlgLoadLtData {
    ZvDbDrawing* drawing = nullptr;
    YqWindowRef owner = 0;
    DlgLoadLtResult result;
};
struct DlgSelLtData {
    ZvDbDrawing* drawing = nullptr;
    uint64_t chosenId = 0;
};
inline constexpr std::u16string_view kDlgLinetypesName = u"dlgLinetypesManager";
inline constexpr std::u16string_view kDlgLoadLtName = u"dlgLoadLinetypes";
inline constexpr std::u16string_view kDlgSelLtName = u"dlgSelectLinetype";
bool dlgLinetypes(CBaseWnd& window, WndOneShotDialogRecord& record);
bool dlgLoadLinetypes(CBaseWnd* window, DlgLoadLtData& data);
bool dlgSelectLinetype(CBaseWnd& window, YqWindowRef owner, ZvDbDrawing& drawing, ZvDbLinetype*& linetype);
// Their windows: what they ended with, 0 when this system has no dialogs.
intptr_t dlgShowLinetypes(CBaseWnd& window, DlgLinetypesData& data);
intptr_t dlgShowLoadLinetypes(CBaseWnd* window, DlgLoadLtData& data);
intptr_t dlgShowSelectLinetype(CBaseWnd& window, YqWindowRef owner, DlgSelLtData& data);

// Registers the manager for the window's command (dlgInstallWindowHooks runs it).
void dlgInstallLinetypeDialogs();
