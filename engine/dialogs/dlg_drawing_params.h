// The Drawing's Parameters dialog without its window: the seven categories and their rows, the
// text each value cell shows, what a click or a typed text does to the drawing (at once), and the
// view limits kept in a working copy until OK puts them in order and applies them.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/window/wnd_oneshot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class ZvDbDrawing;
class ZvWindow;

inline constexpr int32_t kDlgDprTemplate = 1945;
inline constexpr int32_t kDlgHelpDrawingParams = 45;
inline constexpr int32_t kDlgDprTreeId = 101;
inline constexpr int32_t kDlgDprGridId = 102;

// How a row shows its value and what a click on it does.
enum class DlgDprKind : uint8_t {
    Text,    // editable text
    Info,    // the editor opens with the text; nothing is taken
    Count,   // a number, not editable
    Colour,  // colour cell; a click opens the colour chooser
    Switch,  // Yes / No; a click flips it
    Integer, // editable
    Real,    // editable, 5 decimals
    Fine,    // editable, 7 decimals
};
struct DlgDprRow {
    int32_t id;
    std::u16string_view key;
    DlgDprKind kind;
};
struct DlgDprCategory {
    int32_t id;
    std::u16string_view key;
    std::span<const DlgDprRow> rows;
};
// The categories in the tree's order, each with its rows in the grid's order.
std::span<const DlgDprCategory> dlgDprCategories();
const DlgDprCategory* dlgDprCategory(int32_t id);
const DlgDprRow* dlgDprRow(int32_t id);

// The ranges the editable rows keep to.
inline constexpr int32_t kDlgDprSplineMin = 3;
inline constexpr int32_t kDlgDprSplineMax = 50;
inline constexpr int32_t kDlgDprTextMin = 1;
inline constexpr int32_t kDlgDprTextMax = 10;
inline constexpr int32_t kDlgDprGripsModeMax = 2;
inline constexpr double kDlgDprPixelSizeMin = 0.000001;

// One opening of the dialog on a drawing window. Every row but the view limits and their switch
// is written to the drawing (or the window, or the engine) at once.
class DlgDrawingParams {
public:
    explicit DlgDrawingParams(ZvWindow& shown);

    // The value cell's text, also the in-place editor's (switches and colours: none).
    std::u16string Text(int32_t row) const;
    std::optional<bool> Switch(int32_t row) const;
    std::optional<uint32_t> Colour(int32_t row) const;
    // A click in the value cell: a switch flips; false for rows a click does not change.
    bool Click(int32_t row);
    // A colour chosen for a colour row, stored at once.
    void SetColour(int32_t row, uint32_t colour);
    // A typed text for an editable row; a value outside the row's range is dropped.
    void SetText(int32_t row, std::u16string_view text);
    // OK: the view limits in order and their switch; extents recomputed where a switch changed.
    void Ok();

    // The working copy of the view limits: left, bottom, right, top.
    const std::array<double, 4>& Limits() const { return limits; }

private:
    ZvWindow& window;
    ZvDbDrawing& drawing;
    std::array<double, 4> limits{};
    bool limitsOn = false;
    bool extentsOffLayersBefore = false;
    bool terrainInExtentsBefore = false;
};

// The dialog's layout: only its buttons; the tree and the grid are made by its window.
extern const DlgLayout kDlgDprLayout;
// Its first size in pixels, the splitter's first position and the column widths it falls back to.
inline constexpr int32_t kDlgDprWidth = 500;
inline constexpr int32_t kDlgDprHeight = 400;
inline constexpr int32_t kDlgDprSplitterStart = 180;
inline constexpr int32_t kDlgDprNameWidth = 200;
inline constexpr int32_t kDlgDprValueWidth = 300;
// The property column's kept width when it lies in 10 to 400, else 200; the value column's when
// kept, else 300.
int32_t dlgDprColumnWidth(int32_t column, int32_t kept);
// The splitter after a drag of dx pixels: taken when above 30 and below the dialog's width less
// 200, else it stays.
int32_t dlgDprSplitterAfter(int32_t position, int32_t dx, int32_t dialogWidth);

// The remembered category for the next opening (1000 at first).
int32_t& dlgDprLastCategory();

// kIdOk when the dialog ended with OK. The answer seam is asked under the dialog's name with the
// DlgDrawingParams of this opening; without a drawing nothing opens.
intptr_t dlgDrawingInfo(CBaseWnd& window, WndOneShotDialogRecord& record);
intptr_t dlgShowDrawingInfo(ZvWindow& window, DlgDrawingParams& params);
