// The Image Manager (template 1961): the drawing's image records in a six-column grid, a preview of
// the current one, and what its buttons and row menu do to the image table: add from a file, from
// the scanner or from the clipboard (a picture from another process is checked whole before use),
// embed, reload, unload, rename and delete. Rows hold their record by identifier and look it up
// again through the drawing window.
#pragma once

#include "engine/base/grid.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_records.h"
#include "engine/dialogs/dlg_resize.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CYqDib;
class ZvDbDrawing;
class ZvDbImage;

inline constexpr int32_t kDlgImagesTemplate = 1961;
inline constexpr int32_t kDlgImgPreviewId = 102;
inline constexpr int32_t kDlgImgAddId = 104;
inline constexpr int32_t kDlgImgDeleteId = 106;
inline constexpr int32_t kDlgImgReloadId = 107;
inline constexpr int32_t kDlgImgUnloadId = 108;
inline constexpr int32_t kDlgImgInsertId = 109;
inline constexpr int32_t kDlgImgCloseId = 8;
inline constexpr int32_t kDlgImgPathId = 110;
inline constexpr int32_t kDlgImgGridPlaceId = 111;
inline constexpr int32_t kDlgImgGridId = 112;
inline constexpr int32_t kDlgHelpImages = 22;
extern const DlgLayout kDlgImagesLayout;

// What the manager ends with: Insert, Close (Cancel), the row menu's Exit or the close box.
inline constexpr intptr_t kDlgImagesInsert = kCmdImagesInsert;
inline constexpr intptr_t kDlgImagesCancel = 2;
inline constexpr intptr_t kDlgImagesClosed = 16;

// The Add button's menu and the row menu, by their item codes.
enum DlgImgMenu : int32_t {
    kDlgImgMenuFile = 1,
    kDlgImgMenuScan,
    kDlgImgMenuClipboard,
    kDlgImgMenuEmbed,
    kDlgImgMenuInsert,
    kDlgImgMenuReload,
    kDlgImgMenuUnload,
    kDlgImgMenuDelete,
    kDlgImgMenuExit,
};

// The six columns: name, status, file size, image size, references, path.
inline constexpr size_t kDlgImagesColumns = 6;
std::span<const DlgGridColumnDef> dlgImagesColumns();
// "Images  (3)".
std::u16string dlgImagesCaption(size_t count);
// "%d Kb": the size / 1024 above 1023 bytes, 1 for a smaller one, 0 for none.
std::u16string dlgImageKbText(uint64_t bytes);
// The cell of a column as the grid shows it.
std::u16string dlgImageCellText(const ZvDbImage& image, int32_t column);
// The order of two records in a column (name without regard to case, references by number, path
// by character); 0 in the columns that do not sort.
int32_t dlgImageCompare(const ZvDbImage& a, const ZvDbImage& b, int32_t column);

// The manager's state while it is open: the rows' record identifiers in table order, the current
// one, and whether an image was reloaded or unloaded.
struct DlgImagesData {
    std::vector<uint64_t> ids;
    uint64_t current = 0;
    bool changed = false;
};
// The drawing the manager works on: the window's, looked up again each time.
ZvDbDrawing* dlgImagesDrawing(CBaseWnd& window);
ZvDbImage* dlgImagesFind(CBaseWnd& window, uint64_t id);
// The rows again from the table; the table's current record is the current row.
void dlgImagesRefill(CBaseWnd& window, DlgImagesData& data);
// A row chosen: its record becomes the table's current one.
void dlgImagesChoose(CBaseWnd& window, DlgImagesData& data, uint64_t id);

// One grid row: the record of an identifier, shown, sorted and renamed.
class CImgRow final : public CYqTRow {
public:
    CImgRow(CBaseWnd& shownFor, uint64_t recordId) : window(shownFor), imageId(recordId) {}
    bool GetCellText(YqGridWnd* grid, int32_t columnId, std::u16string& text) override;
    // Only the name: refused (the old name stays) when empty or another record has it.
    bool SetCellText(YqGridWnd* grid, int32_t columnId, std::u16string_view text) override;
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override;
    uint64_t ImageId() const { return imageId; }

private:
    CBaseWnd& window;
    uint64_t imageId;
};

// Add from a file: the open chooser over the readable formats; a file that gives no picture adds
// nothing and says so. True when a record was added (it is then current).
bool dlgImagesAddFile(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner);
// Adds a picture from memory under the base name ("Clipboard", "Scan"): saved to a file first when
// the user asks for it, else embedded under the first free "<base>_01" to "_99". True when added.
bool dlgImagesAddPicture(CBaseWnd& window, DlgImagesData& data, const CYqDib& picture, std::u16string_view base,
                         YqWindowRef owner);
// The clipboard's device-independent bitmap, read only when its header, colour table and rows lie
// within the block; none, or a bad one, adds nothing and says so.
bool dlgImagesAddClipboard(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner);
// Delete: asks first when references use the image (their entities are marked erased with it).
bool dlgImagesDelete(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner);
// Reload: from its path, else from a file the user chooses; sets the changed flag.
bool dlgImagesReload(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner);
// Unload frees the current image's bitmap; sets the changed flag.
bool dlgImagesUnload(CBaseWnd& window, DlgImagesData& data);
// Embed: a loaded image is kept in the drawing.
bool dlgImagesEmbed(CBaseWnd& window, DlgImagesData& data);

inline constexpr std::u16string_view kDlgImagesAddError = u"DG_IMG_ADDERROR";
// The base names of pictures from memory.
inline constexpr std::u16string_view kDlgImagesClipBase = u"Clipboard";
inline constexpr std::u16string_view kDlgImagesScanBase = u"Scan";

// The place, size and column widths the manager keeps (also in the settings file, "DGIMG").
DlgKeptLayout& dlgImagesKept();
// The manager over the window's drawing: kDlgImagesInsert, kDlgImagesCancel or kDlgImagesClosed.
// When an image was reloaded or unloaded, the references of changed images are updated on closing.
intptr_t dlgImages(CBaseWnd& window, CmdImagesRecord& record);
// Its own window; 0 where this system has no dialogs.
intptr_t dlgShowImages(CBaseWnd& window, DlgImagesData& data);
