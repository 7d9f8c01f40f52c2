// The hatch dialogs' rows, density, preview hatch and entries; the windows are the platform's.
#include "engine/dialogs/dlg_hatch.h"

#include "engine/annotations/ann_hatch.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqfileinfo.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/base/yqutf8.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/geometry/ge_angle.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using K = DlgKind;

// Supplies the control tables and the logic behind the two hatch dialogs. The headers of a pattern
// file become list rows, a picked row becomes a pattern name, and DlgHatchPreview loads that name
// into a hatch of its own private drawing. The path held by annHatchCurrentFile is shared state:
// choosing a file changes it at once, and the preview and dlgHatch read it back. SetFrame has to
// run before ApplyRow, because the preview scale is worked out from the frame width. Both entry
// functions let the dialog work on a record and take over the choice only on confirmation.
constexpr auto kHatchControls = std::to_array<DlgControl>({
    {102, K::Label, 7, 8, 42, 10, u"DG_HAT_FILE"},
    {kDlgHatFileId, K::Edit, 50, 6, 160, 13, {}},
    {kDlgHatBrowseId, K::Button, 214, 6, 20, 13, {}},
    {104, K::Label, 7, 25, 42, 10, u"DG_HAT_PATTERN"},
    {kDlgHatPatternId, K::ComboList, 50, 23, 184, 160, {}},
    {106, K::Group, 7, 41, 227, 103, u"DG_HAT_VIEW"},
    {kDlgHatPreviewId, K::Picture, 13, 52, 215, 86, {}},
    {108, K::Label, 7, 152, 42, 10, u"DG_HAT_ANGLE"},
    {kDlgHatAngleId, K::Edit, 50, 150, 60, 13, {}},
    {110, K::Label, 120, 152, 42, 10, u"DG_HAT_SCALE"},
    {kDlgHatScaleId, K::Edit, 164, 150, 70, 13, {}},
    {kDlgHatDensityId, K::Label, 7, 168, 227, 10, {}},
    {kDlgIdOk, K::DefButton, 74, 184, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 129, 184, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 184, 184, 50, 14, u"DG_HELP"},
});

// The file, browse and preview controls keep the ids they have in the Hatch dialog. The pattern
// list is a list box with its own id instead of the combo box.
constexpr auto kSelectPatternControls = std::to_array<DlgControl>({
    {102, K::Label, 7, 8, 42, 10, u"DG_HAT_FILE"},
    {kDlgHatFileId, K::Edit, 50, 6, 160, 13, {}},
    {kDlgHatBrowseId, K::Button, 214, 6, 20, 13, {}},
    {104, K::Label, 7, 25, 100, 10, u"DG_HAT_PATTERN"},
    {kDlgHatListId, K::ListBox, 7, 36, 110, 140, {}},
    {106, K::Group, 122, 25, 112, 151, u"DG_HAT_VIEW"},
    {kDlgHatPreviewId, K::Picture, 127, 36, 102, 134, {}},
    {kDlgIdOk, K::DefButton, 74, 184, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 129, 184, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 184, 184, 50, 14, u"DG_HELP"},
});

// The help identifier of both hatch dialogs.
constexpr int32_t kDlgHelpHatch = 34;

// Folds only A to Z: 'C' is 67, and 67 - 65 + 97 gives 99, 'c'. Accented and other letters stay as
// they are, so they still differ by case.
char16_t HatchFoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Both sides are folded alike, so names differing only in case count as equal to the sort.
bool HatchLessNoCase(std::u16string_view a, std::u16string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return HatchFoldCase(x) < HatchFoldCase(y); });
}

bool HatchEqualNoCase(std::u16string_view a, std::u16string_view b)
{
    // The size test comes first because this form of std::equal reads as many units from b as a
    // has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return HatchFoldCase(x) == HatchFoldCase(y); });
}

} // namespace

const DlgLayout kDlgHatchLayout{kDlgHatchTemplate, u"DG_HATCH", kDlgHelpHatch, 241, 205, kHatchControls};
const DlgLayout kDlgSelectPatternLayout{kDlgSelectPatternTemplate, u"DG_HATCH2", kDlgHelpHatch, 241, 205,
                                        kSelectPatternControls};

// The solid row is put in front after the sort, so it has index 0 whatever the headers are;
// dlgHatchRowOf relies on that.
std::vector<std::u16string> dlgHatchPatternRows(std::u16string_view file)
{
    std::vector<std::u16string> headers = file.empty() ? std::vector<std::u16string>{} : annHatchPatternHeaders(file);
    // A stable sort keeps headers that differ only in case in the order they were read.
    std::stable_sort(headers.begin(), headers.end(), HatchLessNoCase);
    std::vector<std::u16string> rows{std::u16string(kDlgHatchSolidRow)};
    rows.insert(rows.end(), std::make_move_iterator(headers.begin()), std::make_move_iterator(headers.end()));
    return rows;
}

// Searches twice, first by whole row and then by the part before the comma. With the rows "
// *SOLID*", "ANSI31, Iron" and "ANSI32, Steel", the name "ansi32" equals no whole row, but the
// second pass finds it at index 2.
std::optional<size_t> dlgHatchRowOf(const std::vector<std::u16string>& rows, std::u16string_view name)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (HatchEqualNoCase(rows[i], name))
            return i;
    // A hatch made through the interface names its pattern alone, without the header's part
    // after the comma; the pattern file is read the same way.
    const std::u16string_view pattern = name.substr(0, name.find(u','));
    // A name that is empty or starts with a comma would otherwise match a header with nothing
    // before its comma.
    if (pattern.empty())
        return std::nullopt;
    // Starts at 1 to leave out the solid row. A row without a comma is compared whole, since find
    // then gives npos and substr takes everything.
    for (size_t i = 1; i < rows.size(); ++i)
        if (HatchEqualNoCase(std::u16string_view(rows[i]).substr(0, rows[i].find(u',')), pattern))
            return i;
    return std::nullopt;
}

// Starts at 0, the solid row. The index is not tied to a pattern file, so it has to be checked
// against the rows at hand before use.
size_t& dlgHatchRememberedRow()
{
    static size_t row = 0;
    return row;
}

std::u16string dlgHatchRowName(std::u16string_view row)
{
    return std::u16string(yqCutUnits(row, kHatchNameUnits));
}

// For a width of 512.3 and a pattern size of 10 the scale is 512.3 / 10 / 5.123 = 10.
double dlgHatchPreviewScale(double previewWidth, double patternSize)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    if (!(patternSize > 0.0))
        return 1.0;
    const double scale = previewWidth / patternSize / kDlgHatchPreviewRepeats;
    // A width of 0 gives a scale of 0, and a tiny pattern size can overflow to infinity; both fall
    // back to 1.
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

// Extents of 40 by 20, a pattern size of 2 and a typed scale of 5 give 40 / 2 / 5, so n is 4.
std::u16string dlgHatchDensityText(const CGeRect& extents, double patternSize, std::u16string_view scaleText)
{
    if (!(patternSize > 0.0))
        return u" ";
    // The label's text without the colon a language may give it: the number follows " = ".
    std::u16string label(yqLangText(u"DG_HAT_DENSITY"));
    while (!label.empty() && (label.back() == u':' || label.back() == u' '))
        label.pop_back();
    // Starts at 0 so that a text which leaves it untouched ends in "***".
    double scale = 0.0;
    dlgReadNumber(scaleText, kDlgHatchScaleChars, scale);
    const double e = std::max(extents.right - extents.left, extents.top - extents.bottom);
    const double density = scale > 0.0 ? e / patternSize / scale : 0.0;
    return label + u" = " + (scale > 0.0 && std::isfinite(density) ? dlgNumberText(density) : u"***");
}

bool dlgHatchChooseFile(YqWindowRef owner)
{
    // A reference to the shared path: the assignment at the end changes the current file for
    // everyone who reads it.
    std::u16string& current = annHatchCurrentFile();
    std::u16string folder = current.empty() ? std::u16string(apiState().apiEngineFolder.data())
                                            : yqFileDir(current, true);
    // The dialog works on a copy, so cancelling leaves the current file as it was.
    std::u16string fileName = current;
    int32_t filterIndex = 1;
    if (!yqOpenFileDialog(folder, owner, kDlgHatchFileFilter, kDlgHatchFileExt, fileName, filterIndex))
        return false;
    current = fileName;
    return true;
}

DlgHatchPreview::DlgHatchPreview() : drawing(std::make_unique<ZvDbDrawing>())
{
    const DlgEventsOff quiet(true);
    drawing->InitNew();
    // If the named block cannot be added, the hatch goes into the new drawing's first block
    // instead.
    ZvDbBlock* const block = drawing->Blocks().AddBlock(kDlgHatchPreviewBlock);
    hatch = annNewHatch(block ? *block : *drawing->Blocks().FirstBlock());
}

DlgHatchPreview::~DlgHatchPreview()
{
    // The drawing is reset inside the body so that it is torn down while events are still off;
    // left to the member's own destruction, that would happen after this guard had ended.
    const DlgEventsOff quiet(true);
    drawing.reset();
}

void DlgHatchPreview::SetFrame(int32_t width, int32_t height)
{
    if (!hatch)
        return;
    const DlgEventsOff quiet(true);
    // Kept for ApplyRow, which fits the pattern to this width; until a frame is set it is 0 and
    // the preview scale is 1.
    frameWidth = width;
    const double w = width;
    const double h = height;
    const CGePoint loop[] = {{-0.01, 0.0}, {-0.01, h}, {w, h}, {w, 0.0}};
    entHatchPreviewSetLoop(*hatch, loop);
    hatch->Block()->UpdateExtents();
}

// The order matters: the pattern size is read after SetPattern so that it belongs to the new
// pattern, the lines are generated once the scale is stored, and the extents are updated last.
void DlgHatchPreview::ApplyRow(std::u16string_view row)
{
    if (!hatch)
        return;
    const DlgEventsOff quiet(true);
    const std::u16string name = row == kDlgHatchSolidRow ? std::u16string() : dlgHatchRowName(row);
    hatch->SetPattern(annHatchCurrentFile(), name, true);
    hatch->StoreScale(dlgHatchPreviewScale(frameWidth, hatch->PatternSize()));
    hatch->GenerateLines();
    hatch->Block()->UpdateExtents();
}

// The 0 for a solid or missing hatch makes dlgHatchDensityText return its single blank.
double DlgHatchPreview::PatternSize() const
{
    return hatch && !hatch->IsSolid() ? hatch->PatternSize() : 0.0;
}

CGeRect DlgHatchPreview::Extents() const
{
    return hatch ? hatch->Block()->GetExtents() : CGeRect{};
}

intptr_t dlgHatch(CBaseWnd& window, ZvHatchParams& params)
{
    params.patternFile = annHatchCurrentFile();
    // Stays false when the file choice is cancelled or an answer replaces the dialog.
    bool shown = false;
    // The window asks for a pattern file first when the current one is missing; an answer given
    // in place of the dialog stands for all of it.
    const auto show = [&shown](CBaseWnd& owner, ZvHatchParams& p) -> intptr_t {
        if (!yqIsExistingFile(annHatchCurrentFile()) &&
            !dlgHatchChooseFile(reinterpret_cast<YqWindowRef>(owner.view)))
            return 0;
        shown = true;
        const intptr_t ended = dlgShowHatch(owner, p);
        // Read again because browsing in the dialog may have changed the current file.
        p.patternFile = annHatchCurrentFile();
        return ended;
    };
    // An answer with an angle or a scale that is no number is one the fields would refuse.
    bool refused = false;
    const DlgRunPlan plan{kCmdHatchDialog, kIdOk, true};
    const intptr_t result = dlgRun<ZvHatchParams>(
        plan, window, params, show, [&refused](const ZvHatchParams& copy, ZvHatchParams& live) {
            // One NaN or infinite value refuses the whole record, its pattern name and file
            // included.
            refused = !std::isfinite(copy.angle) || !std::isfinite(copy.scale);
            if (refused)
                return;
            live.patternFile = copy.patternFile;
            live.name = std::u16string(yqCutUnits(copy.name, kHatchPatternNameMax));
            live.angle = geNormAngle(copy.angle);
            // A negative scale is ignored: the record keeps its own.
            if (copy.scale >= 0.0)
                live.scale = copy.scale;
            live.patternChoice = copy.patternChoice;
        });
    // Done after a cancel too, since a file chosen while browsing is already the current one.
    if (shown)
        params.patternFile = annHatchCurrentFile();
    window.Redraw();
    return refused ? 0 : result;
}

bool dlgSelectHatchPattern(CBaseWnd& window, YqWindowRef owner, std::u16string& name)
{
    // The record holds its own copy of the name, so the caller's string changes only after OK.
    DlgSelectPatternRecord record{name};
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgSelectPatternName, &record, 0);
        return answer ? *answer : dlgShowSelectHatchPattern(window, owner, record);
    });
    if (result != kDlgIdOk)
        return false;
    name = record.name == kDlgHatchSolidRow ? std::u16string() : dlgHatchRowName(record.name);
    return true;
}
