// The Layers dialog: the manager of a drawing's layers (on, lock, colours, line width, linetype,
// print, snap and jump lines, names and descriptions, new, delete and undelete, the current
// layer), and in its viewport mode the editor of one viewport's layer overrides. Its rows, layout
// and rules need no window and are here; the window is in win32/.
#pragma once

#include "engine/base/grid.h"
#include "engine/base/yqanswer.h"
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
class ZvDbLayer;
class ZvDbLinetype;
class ZvDbViewport;
struct DlgLayout;

inline constexpr int32_t kDlgLayersTemplate = 1922;
inline constexpr int32_t kDlgHelpLayers = 7;
inline constexpr int32_t kDlgLayNewId = 104;
inline constexpr int32_t kDlgLayDeleteId = 105;
inline constexpr int32_t kDlgLayCurrentId = 106;
inline constexpr int32_t kDlgLayCurrentTextId = 107;
inline constexpr int32_t kDlgLayGridId = 109;
inline constexpr int32_t kDlgLayGridPlaceId = 120;
extern const DlgLayout kDlgLayersLayout;

// The columns (identifier = index); the last only while the drawing shows jump lines by layer.
inline constexpr int32_t kDlgLayColStatus = 0;
inline constexpr int32_t kDlgLayColName = 1;
inline constexpr int32_t kDlgLayColOn = 2;
inline constexpr int32_t kDlgLayColLock = 3;
inline constexpr int32_t kDlgLayColColor = 4;
inline constexpr int32_t kDlgLayColFillColor = 5;
inline constexpr int32_t kDlgLayColWidth = 6;
inline constexpr int32_t kDlgLayColLinetype = 7;
inline constexpr int32_t kDlgLayColPrint = 8;
inline constexpr int32_t kDlgLayColOsnap = 9;
inline constexpr int32_t kDlgLayColObjects = 10;
inline constexpr int32_t kDlgLayColDescription = 11;
inline constexpr int32_t kDlgLayColJumpLines = 12;
// The columns of a drawing, with or without jump lines by layer.
std::span<const DlgGridColumnDef> dlgLayerColumns(bool jumpLines, bool viewportMode);

// The pictures of the cells and tool buttons (by the numbers of the engine's bitmaps).
inline constexpr int32_t kDlgLayIconNew = 127;
inline constexpr int32_t kDlgLayIconNewVp = 130;
inline constexpr int32_t kDlgLayIconInUse = 133;
inline constexpr int32_t kDlgLayIconCurrent = 134;
inline constexpr int32_t kDlgLayIconDeleted = 135;
inline constexpr int32_t kDlgLayIconOn = 136;
inline constexpr int32_t kDlgLayIconOff = 137;
inline constexpr int32_t kDlgLayIconLocked = 138;
inline constexpr int32_t kDlgLayIconUnlocked = 139;
inline constexpr int32_t kDlgLayIconPrinted = 140;
inline constexpr int32_t kDlgLayIconNotPrinted = 141;
inline constexpr int32_t kDlgLayIconUnused = 142;
inline constexpr int32_t kDlgLayIconVpPlain = 143;
inline constexpr int32_t kDlgLayIconVpOverride = 144;

// A layer's flag: it can neither be made current nor deleted.
inline constexpr uint32_t kDlgLayFixedFlag = 0x100;
inline constexpr size_t kDlgLayDescriptionChars = 1023;
// Line widths typed: "def..." or a number outside 0 to 32.75 mm is the default.
inline constexpr double kDlgLayWidthMax = 32.75;
inline constexpr size_t kDlgLayWidthChars = 32;

// What the dialog works on: the drawing and, in the viewport mode, the viewport whose overrides it
// edits.
struct DlgLayersData {
    ZvDbDrawing* drawing = nullptr;
    ZvDbViewport* viewport = nullptr;
};

// A row: one layer, held by its identifier and looked up again each time.
class CLayRow final : public CYqTRow {
public:
    CLayRow(const DlgLayersData& shown, uint64_t layerId) : data(shown), id(layerId) {}
    ZvDbLayer* Layer() const;
    bool GetCellText(YqGridWnd* grid, int32_t columnId, std::u16string& text) override;
    // Name, Line Width and Description.
    bool SetCellText(YqGridWnd* grid, int32_t columnId, std::u16string_view text) override;
    // The layer's own values, also in the viewport mode.
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override;
    // The picture of a painted cell (0: none).
    int32_t Icon(int32_t columnId) const;
    // The colour (or fill colour) shown: the override's in the viewport mode when there is one.
    uint32_t ShownColor(bool fill) const;

private:
    const DlgLayersData& data;
    uint64_t id;
};

// A row per layer that the dialog lists (flag 0x10 hides one), in table order.
std::vector<std::unique_ptr<CYqTRow>> dlgLayerRows(const DlgLayersData& data);

// "Default" for -3, else the millimetres with the drawing's linear precision.
std::u16string dlgLayerWidthText(const ZvDbDrawing& drawing, int32_t lineweight);
// A typed width: "def" (any case) or a number below 0 or above 32.75 gives -3; else thousandths.
int32_t dlgLayerWidthFromText(std::u16string_view typed);
// The current-layer line and the caption ("Layers  (n)", in the viewport mode "Viewport ...").
std::u16string dlgLayersCurrentLine(ZvDbDrawing& drawing);
std::u16string dlgLayersCaption(const DlgLayersData& data, size_t rows);

// Delete on the selected layers: a marked one is unmarked; layer "0", the current layer, a fixed
// one (0x100) and one in use are refused; any other is marked. Priorities go to 0.
DlgDeleteCount dlgLayersDelete(ZvDbDrawing& drawing, std::span<ZvDbLayer* const> selected);
inline constexpr DlgNotDeletedTexts kDlgLayNotDeleted{u"DG_LAY_NODEL", u"DG_LAY_NODEL2", u"DG_LAY_NODEL3"};
// Makes the layer current: false for a marked or fixed one. A layer that is off is switched on
// first when keepOn answers yes.
bool dlgLayersMakeCurrent(ZvDbDrawing& drawing, ZvDbLayer& layer, const std::function<bool()>& switchOn);
// A click in the On column of the layer: its new state goes to it and to every selected layer; when
// it is the current layer and on, keepOn is asked first and yes keeps everything on.
void dlgLayersClickOn(const DlgLayersData& data, ZvDbLayer& clicked, std::span<ZvDbLayer* const> selected,
                      const std::function<bool()>& keepOn);
// Lock and Print: the clicked layer's new state to it and to every selected layer.
void dlgLayersClickLock(ZvDbLayer& clicked, std::span<ZvDbLayer* const> selected);
void dlgLayersClickPrint(ZvDbLayer& clicked, std::span<ZvDbLayer* const> selected);
// A colour (or fill colour) to the clicked and the selected layers (the overrides in the viewport
// mode where there are).
void dlgLayersSetColor(const DlgLayersData& data, bool fill, uint32_t colour, ZvDbLayer& clicked,
                       std::span<ZvDbLayer* const> selected);
// The linetype of the clicked layer only (and its override's in the viewport mode).
void dlgLayersSetLinetype(const DlgLayersData& data, ZvDbLayer& layer, ZvDbLinetype& linetype);
// The viewport mode's double click on Status: the override removed, or made from the layer.
void dlgLayersToggleOverride(const DlgLayersData& data, ZvDbLayer& layer);
// A new layer ("Layer%d", colour 7, the default linetype and width); none when the table refuses.
ZvDbLayer* dlgLayersNew(ZvDbDrawing& drawing);
// Unlock all and View all, of every listed layer.
void dlgLayersUnlockAll(ZvDbDrawing& drawing);
void dlgLayersViewAll(ZvDbDrawing& drawing);
// OK: the marked layers no entity uses are destroyed; how many.
int32_t dlgLayersPurge(ZvDbDrawing& drawing);

// The dialog over the window for the record's drawing (its viewport: the viewport mode): true when
// it ended with OK (the marked layers then purged). The answer seam is asked first under
// kDlgLayersName with a DlgLayersData.
inline constexpr std::u16string_view kDlgLayersName = u"dlgLayersManager";
bool dlgLayers(CBaseWnd& window, WndOneShotDialogRecord& record);
// Its window: what it ended with, 0 when this system has no dialogs.
intptr_t dlgShowLayers(CBaseWnd& window, DlgLayersData& data);
void dlgInstallLayerDialogs();
