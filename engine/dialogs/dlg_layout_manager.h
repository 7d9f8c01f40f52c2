// The Layouts Manager: the model space and paper layouts of a drawing window's drawing as rows,
// with adding, renaming, deleting and undeleting layouts, making one current, the page of a
// layout and the synchronised zoom applied on OK. The rows hold blocks by serial number and find
// them again in the table at every use.
#pragma once

#include "engine/dialogs/dlg_frame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZvDbBlock;
class ZvDbDrawing;
class ZvWindow;

inline constexpr int32_t kDlgLayoutsTemplate = 1941;
inline constexpr int32_t kDlgLayoutsHelp = 20;
inline constexpr int32_t kDlgLoNewId = 102;
inline constexpr int32_t kDlgLoDeleteId = 103;
inline constexpr int32_t kDlgLoCurrentId = 104;
inline constexpr int32_t kDlgLoCurrentLineId = 105;
inline constexpr int32_t kDlgLoGridId = 106;
inline constexpr int32_t kDlgLoSyncZoomId = 107;
extern const DlgLayout kDlgLayoutsLayout;
inline constexpr std::u16string_view kDlgLayoutsName = u"dlgLayouts";

// The grid's columns, with their title keys and default widths.
inline constexpr int32_t kDlgLoColumnStatus = 0;
inline constexpr int32_t kDlgLoColumnName = 1;
inline constexpr int32_t kDlgLoColumnPaper = 2;
inline constexpr int32_t kDlgLoColumnObjects = 3;
inline constexpr int32_t kDlgLoColumns = 4;
struct DlgLoColumn {
    std::u16string_view titleKey;
    int32_t width;
};
inline constexpr DlgLoColumn kDlgLoColumnTable[kDlgLoColumns] = {
    {u"DG_LO_H_STATUS", 50}, {u"DG_LO_H_NAME", 150}, {u"DG_LO_H_PAGE", 200}, {u"DG_LO_H_ENTS", 50}};

// What the Status cell shows (the bitmap of each).
enum class DlgLoStatus : int32_t { Current = 175, Deleted = 176, Holds = 174, Empty = 177 };

class DlgLayoutsManager {
public:
    explicit DlgLayoutsManager(ZvWindow& shown);

    // The rows' blocks by serial number: model space and the paper layouts by layout number.
    const std::vector<int32_t>& Rows() const { return rows; }
    // Collects the rows again.
    void Fill();
    // The row's block, found again in the table (null once it is gone).
    ZvDbBlock* BlockOf(int32_t serial) const;
    // The row of the window's block, -1 when none.
    int32_t CurrentRowIndex() const;

    DlgLoStatus Status(int32_t serial) const;
    // The cell's text: the caption, the paper's text ("No paper" for model space) or the count.
    std::u16string CellText(int32_t serial, int32_t column) const;
    // Below, at or above 0 to sort a before, with or after b in the column, ascending.
    int32_t Compare(int32_t a, int32_t b, int32_t column) const;
    // "Current layout : <caption>" and the caption with the number of rows.
    std::u16string CurrentLine() const;
    std::u16string Caption() const;

    // A new paper layout with a made-up caption; false when the table refuses one.
    bool New();
    // Only a paper layout takes a caption that no other layout has, cut to 63 characters.
    bool Rename(int32_t serial, std::u16string_view caption);
    // Undeletes a marked layout; marks an empty one (the window moves off it); a layout holding
    // entities is refused with the key of the warning that says so. None when done.
    std::optional<std::u16string_view> Delete(int32_t serial);
    // The window shows the layout; a marked one is refused with the key of the warning.
    std::optional<std::u16string_view> MakeCurrent(int32_t serial);

    bool SyncZoom() const { return syncZoom; }
    void ToggleSyncZoom() { syncZoom = !syncZoom; }
    // OK: the synchronised zoom into the drawing (the window's view into every layout when on),
    // then the window takes its block's settings again.
    void Apply();

    ZvWindow& Window() const { return window; }

private:
    ZvWindow& window;
    ZvDbDrawing* drawing;
    std::vector<int32_t> rows;
    bool syncZoom = false;
};

// The manager over the window; true when it ended with OK.
bool dlgLayouts(ZvWindow& window);
// Its window, shown when the answer seam lets it show (kDlgIdGridOk on OK); 0 when this system
// has no dialogs.
intptr_t dlgShowLayouts(DlgLayoutsManager& manager);
// Registers the manager for the window's layouts command.
void dlgInstallLayoutDialogs();
