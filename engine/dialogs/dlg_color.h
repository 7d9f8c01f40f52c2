// Select Color: one colour value picked from the index palette, as an RGB colour or typed; the
// colour commands that apply it to the selection or to the drawing's current colours; the palette
// cells the dialog paints and hits. What needs no window is here, the window in win32/.
#pragma once

#include "engine/dialogs/dlg_place.h"
#include "engine/base/yqanswer.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_oneshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t kDlgColorTemplate = 1921;
// The controls of the dialog.
inline constexpr int32_t kDlgColRgbId = 101;
inline constexpr int32_t kDlgColIndexId = 102;
inline constexpr int32_t kDlgColRgbSelId = 103;
inline constexpr int32_t kDlgColGridId = 105;
inline constexpr int32_t kDlgColStandardId = 106;
inline constexpr int32_t kDlgColRgbTextId = 107;
inline constexpr int32_t kDlgColByLayerId = 108;
inline constexpr int32_t kDlgColByBlockId = 109;
inline constexpr int32_t kDlgColActiveId = 111;
inline constexpr int32_t kDlgColNewId = 113;
inline constexpr int32_t kDlgColSampleId = 114;
struct DlgLayout;
extern const DlgLayout kDlgColorLayout;
inline constexpr int32_t kDlgHelpColor = 6;
// Characters of the new colour's text read on OK.
inline constexpr size_t kDlgColorTextChars = 18;
// The palette index "Index Color" goes back to while none was remembered.
inline constexpr int32_t kDlgColorStartIndex = 7;

// What the dialog edits: the value in and, confirmed, out; whether by layer and by block may be
// chosen. The answer seam is asked with it under kDlgSelectColorName (kWndColorDialog names the
// colour commands).
struct DlgColorRecord {
    uint32_t colour = 0;
    bool allowByLayer = true;
    // The window the dialog is shown over; none: the drawing window's.
    YqWindowRef owner = 0;
};
inline constexpr std::u16string_view kDlgSelectColorName = u"dlgSelectColorValue";

// The dialog's state while it is open: the active (starting) colour, the one being edited and the
// palette index "Index Color" returns to.
struct DlgColorState {
    uint32_t active = 0;
    uint32_t edited = 0;
    bool allowByLayer = true;
    int32_t index = kDlgColorStartIndex;

    // "True Color": an indexed value becomes its RGB (resolved without a drawing), its index kept.
    void TrueColor();
    // "Index Color": an RGB value becomes the kept index (0 by block, 256 by layer).
    void IndexColor();
    bool IsIndexed() const;
    // "RGB: r, g, b" of an indexed value, a blank for an RGB one.
    std::u16string RgbText() const;
    // The value as the edit shows it ("12", "ByLayer", "255, 128, 0").
    std::u16string Text() const;
    // The typed text (at most kDlgColorTextChars characters) as the new colour; by layer and by
    // block only when allowed. False, nothing changed, for a text that is no colour.
    bool Read(std::u16string_view typed);
};

// One painted cell of the palette: its index and its rectangle in the control.
struct DlgColorCell {
    int32_t index;
    DlgRect rect;
};
// The 24 x 10 grid of indexes 10 to 249 in a control of that size.
std::vector<DlgColorCell> dlgColorGridCells(int32_t width, int32_t height);
// The standard colours 1 to 9 on top and the greys 250 to 255 below.
std::vector<DlgColorCell> dlgColorStandardCells(int32_t width, int32_t height);
// The first index 1 to 255 whose cell strictly contains the point.
std::optional<int32_t> dlgColorHit(const std::vector<DlgColorCell>& cells, DlgPoint at);

// The dialog: true when confirmed, the colour then the chosen one; false when cancelled, and on a
// read-only drawing (nothing may change there; the colour is as it was).
bool dlgSelectColor(CBaseWnd& window, uint32_t& colour, bool allowByLayer, YqWindowRef owner = 0);
// Its window, shown when the answer seam lets it show: 1 when confirmed (the value in record), 0
// when cancelled or when this system has no dialogs.
intptr_t dlgShowSelectColor(CBaseWnd& window, DlgColorRecord& record);

// The colour commands: the drawing's current colour (kWndColorDialogColor) or fill colour
// (kWndColorDialogFill) edited; with entities selected, their colour or fill colour is set instead
// (one undo step) and the selection cleared. The value joins the drawing's recent colours. True
// when a colour was applied.
bool dlgColorCommand(CBaseWnd& window, WndOneShotDialogRecord& record);

// Palette files asked for through the file dialogs (in the palette folder, which starts as the
// engine's default folder and keeps the last one used) or named: saved with the process's
// palette, or read into it. An empty name asks; a cancelled dialog gives Cancelled. On success
// path holds the file's name ("<default>" restores the built-in palette on loading).
enum class DlgPaletteFile { Done, Cancelled, Failed };
inline constexpr std::u16string_view kDlgPaletteSaveFilter = u"Zorvik color palette  (*.zvp)|*.zvp|";
inline constexpr std::u16string_view kDlgPaletteLoadFilter = u"Zorvik color palette  (*.zvp*.xqp)|*.zvp;*.xqp|";
inline constexpr std::u16string_view kDlgPaletteExtension = u"zvp";
std::u16string& dlgPaletteFolder();
DlgPaletteFile dlgSavePaletteFile(YqWindowRef owner, std::u16string& path);
DlgPaletteFile dlgLoadPaletteFile(YqWindowRef owner, std::u16string& path);

// Registers the colour commands' entry (dlgInstallWindowHooks runs it).
void dlgInstallColorDialogs();
