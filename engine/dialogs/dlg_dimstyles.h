// The Dimension Styles manager: the drawing's dimension styles listed with their reference
// counts, a preview of sample dimensions of the chosen style in a drawing of its own, and
// new, rename, set current and the three pages that edit the chosen style.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_dimstyle_pages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZvDbBlock;
class ZvDbDimStyle;
class ZvDbDrawing;
class ZvWindow;

inline constexpr int32_t kDlgDimStylesTemplate = 2006;
inline constexpr int32_t kDlgDimStylesHelp = 13;
inline constexpr std::u16string_view kDlgDimStylesName = u"dlgDimStyles";
inline constexpr std::u16string_view kDlgDimPreviewBlockName = u"*@# DimStyle Block #@*";
inline constexpr size_t kDlgDimNameChars = 159;
// The language keys of the preview kinds, in the list's order.
inline constexpr std::array<std::u16string_view, 6> kDlgDimPreviewKinds{
    u"DG_DS_PREVIEW_MIX", u"DG_DS_PREVIEW_LINEAR", u"DG_DS_PREVIEW_ANGULAR", u"DG_DS_PREVIEW_RADIUS",
    u"DG_DS_PREVIEW_ORDINATE", u"DG_DS_PREVIEW_LEADER"};

class DlgDimStyles {
public:
    explicit DlgDimStyles(ZvWindow& shown);
    ~DlgDimStyles();
    DlgDimStyles(const DlgDimStyles&) = delete;
    DlgDimStyles& operator=(const DlgDimStyles&) = delete;

    // The styles listed (not marked deleted) by priority, then name; by serial number.
    std::vector<int32_t> Listed() const;
    ZvDbDimStyle* Chosen() const;
    void Choose(int32_t serial);
    // "Name" and " n" of a row.
    std::u16string RowName(int32_t serial) const;
    int32_t RowReferences(int32_t serial) const;
    // The current style's display name.
    std::u16string CurrentName() const;
    // Delete and Rename are offered only for a style that is not reserved.
    bool RenameEnabled() const;
    bool ReadOnly() const;

    // The preview: the kind (kept for the process) and the block rebuilt for the chosen style.
    int32_t PreviewKind() const;
    void SetPreviewKind(int32_t kind);
    void RebuildPreview();
    ZvDbBlock* PreviewBlock() const { return preview.get(); }

    bool New();
    void SetCurrent();
    // The name asked with the Input dialog over the owner (again while any style has it).
    bool Rename(YqWindowRef owner);
    // The pages on the chosen style; true when the page ended with OK (the preview is rebuilt).
    bool Geometry();
    bool Text();
    bool Units();

    ZvWindow& Window() const { return window; }

private:
    ZvDbDimStyle* BySerial(int32_t serial) const;

    ZvWindow& window;
    ZvDbDrawing* drawing;
    int32_t chosenSerial = 0;
    // The preview's own drawing, with copies of the chosen style and its text style.
    std::unique_ptr<ZvDbDrawing> scratch;
    std::unique_ptr<ZvDbBlock> preview;
};

// The manager over the window; true when it ended with OK.
bool dlgDimStyles(ZvWindow& window);
// The windows, shown when the answer seam lets them show; 0 when this system has no dialogs.
intptr_t dlgShowDimStyles(DlgDimStyles& styles);
intptr_t dlgShowDimGeometry(CBaseWnd& window, DlgDimGeometryPage& page);
intptr_t dlgShowDimText(CBaseWnd& window, DlgDimTextPage& page, const std::vector<std::u16string>& textStyles);
intptr_t dlgShowDimUnits(CBaseWnd& window, DlgDimUnitsPage& page);
// Registers the manager for the window's dimension-styles command.
void dlgInstallDimStyleDialogs();
