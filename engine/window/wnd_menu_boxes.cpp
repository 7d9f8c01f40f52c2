// The context menu's value boxes (fillet radius, bulge, coarsening deviation) on the Input dialog
// through the answer seam, and the ECW and points-array file pickers.
#include "engine/window/wnd_menu_boxes.h"

#include "engine/base/yqenglish.h"
#include "engine/runtime/api_state.h"

#include "engine/annotations/ann_ecw.h"
#include "engine/annotations/ann_ecw_lib.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/base/progressbox.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFilletDecimals = 5;
constexpr int kBulgeDecimals = 7;
constexpr int kCoarseDecimals = 5;
constexpr double kEcwZoomGrowth = 1.05;
constexpr int32_t kPointsProgressHeight = 100;
constexpr int32_t kPointsProgressWidth = 300;
constexpr int32_t kPointsProgressRange = 100;
constexpr std::u16string_view kEcwFilter =
    u"All supported file types (*.ecw;*.jp2)|*.ecw;*.jp2|Enhanced Compression Wavelet (*.ecw)|*.ecw|"
    u"JPEG 2000 (*.jp2)|*.jp2";
constexpr std::u16string_view kPointsFilter = u"Points array (*.txt)|*.txt";

// Asks the Input dialog at the cursor pixel with the value as its text; the typed value when
// confirmed and readable, none when cancelled or refused. The window is redrawn afterwards.
std::optional<double> AskValueBox(ZvWindow& window, std::u16string_view titleKey, std::u16string prompt, double value,
                                  int decimals)
{
    std::u16string text = wndValueBoxText(value, decimals);
    if (text.size() > kWndValueBoxChars)
        text.resize(kWndValueBoxChars);
    // The dialog edits this record in place: its text goes in as the starting value and is read
    // back below as the typed one.
    WndInputValueRecord asked{window.MousePos().x, window.MousePos().y, std::u16string(yqLangText(titleKey)),
                              std::move(prompt), std::move(text), kWndValueBoxChars};
    const intptr_t answer = wndDialogs().Open(kWndInputValueDialog, window, asked, 0);
    // Done before the answer is looked at, so a cancelled box is redrawn over as well.
    window.Redraw();
    // A confirmed text that is too long counts as a cancel, not as a number cut short.
    if (answer != kIdOk || asked.text.size() > kWndValueBoxChars)
        return std::nullopt;
    return wndValueBoxRead(asked.text, decimals);
}

std::u16string StartFolder()
{
    // Both file pickers store the folder of the last chosen file here; the default folder serves
    // while none is set.
    const std::u16string& folder = wndState().imageFolder;
    return folder.empty() ? wndState().util.defaultFolder : folder;
}

// The entity's extents grown about their centre by the factor, shown in the window.
void ZoomToEntity(ZvWindow& window, const ZvDbEntity& entity, double growth)
{
    window.RecalcExtents();
    const CGeRect& e = entity.Extents();
    // An entity from 0 to 100 across with a growth of 1.05 has its centre at 50 and a half width
    // of 52.5, so the window shows -2.5 to 102.5. A growth of 1.0 gives back the extents
    // themselves.
    const double cx = (e.left + e.right) / 2.0;
    const double cy = (e.bottom + e.top) / 2.0;
    const double hw = (e.right - e.left) / 2.0 * growth;
    const double hh = (e.top - e.bottom) / 2.0 * growth;
    CGeRect shown = e;
    shown.left = cx - hw;
    shown.right = cx + hw;
    shown.bottom = cy - hh;
    shown.top = cy + hh;
    window.ZoomRect(shown, true);
    window.UpdateScrollBars();
    window.Redraw();
}

} // namespace

std::u16string wndValueBoxText(double value, int decimals)
{
    std::u16string text = yqFormatRealTrim(value, decimals);
    std::replace(text.begin(), text.end(), u',', u'.');
    return text;
}

// The value is scanned from a trimmed copy and then written out again with the box's decimals, so
// that whatever is accepted here can also be shown the next time the box opens.
std::optional<double> wndValueBoxRead(std::u16string_view text, int decimals)
{
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(u" \t");
    std::u16string number(text.substr(first, last - first + 1));
    // "2,5" reads as 2.5. A comma is never a thousands separator: "1,234" is 1.234.
    std::replace(number.begin(), number.end(), u',', u'.');
    double value = 0.0;
    // Callers get finite numbers only, so their own checks need to look at sign and zero alone.
    if (yqScanValue(number, u"%lf", &value) != YqScanResult::Read || !std::isfinite(value))
        return std::nullopt;
    // The length of the rewritten text counts, not that of the typed one: 1e35 is short to type
    // but too long once written out in full.
    if (wndValueBoxText(value, decimals).size() > kWndValueBoxChars)
        return std::nullopt;
    return value;
}

std::u16string wndFilletRadiusPrompt(std::u16string_view languageText, std::u16string_view maximum)
{
    // The language text serves as a printf format with a single argument, so a translation whose
    // placeholders differ must not reach the formatter.
    const std::u16string_view format = yqFormatTakesOne(languageText, u"s") ? languageText : yqEnglishText(u"FILLET_RADIUS");
    return yqFormatPrintf(format, {maximum});
}

std::u16string wndEcwCantOpenText(std::u16string_view languageText, std::u16string_view path)
{
    // The same guard as for the radius prompt: the path is the single argument the format may
    // take.
    return yqFormatPrintf(yqFormatTakesOne(languageText, u"s") ? languageText : yqEnglishText(u"ECW_CANTOPEN"), {path});
}

// The value is both the starting number and the result, and it stays unchanged when the method
// returns false. A maximum of 0 or less means there is none, and the prompt then names no limit.
bool ZvWindow::InputFilletRadius(double& value, YqWindowHandle /*window*/, bool fillet, double maximum)
{
    double start = value;
    std::u16string asked;
    if (maximum > 0.0) {
        asked = wndFilletRadiusPrompt(yqLangText(u"FILLET_RADIUS"), wndValueBoxText(maximum, kFilletDecimals));
        // A radius of 12 with a maximum of 8 is offered as 8.
        start = std::min(start, maximum);
    } else {
        asked = yqLangText(u"RADIUS_VAL");
    }
    const std::optional<double> typed =
        AskValueBox(*this, fillet ? u"FILLET_VAL_TITLE" : u"RADIUS_VAL_TITLE", std::move(asked), start, kFilletDecimals);
    // Zero is a valid radius here; a negative one is treated like a cancel.
    if (!typed || *typed < 0.0)
        return false;
    value = *typed;
    return true;
}

// Any finite bulge is taken, negative and zero included. The result goes into the window state
// instead of back to the caller, and the next box starts from it.
bool ZvWindow::InputBulge(YqWindowHandle /*window*/)
{
    const std::optional<double> typed = AskValueBox(*this, u"BULGE_VAL_TITLE", std::u16string(yqLangText(u"BULGE_VAL_PROMPT")),
                                                    wndState().menuBulge, kBulgeDecimals);
    if (!typed)
        return false;
    wndState().menuBulge = *typed;
    return true;
}

bool ZvWindow::InputCoarseDelta(YqWindowHandle /*window*/)
{
    const std::optional<double> typed = AskValueBox(
        *this, u"COARSE_VAL_TITLE", std::u16string(yqLangText(u"COARSE_VAL_DELTA")), apiState().wndReduceTol, kCoarseDecimals);
    // Unlike the radius, a deviation of zero is refused, and the stored tolerance then stays as it
    // was.
    if (!typed || *typed <= 0.0)
        return false;
    apiState().wndReduceTol = *typed;
    return true;
}

bool ZvWindow::OpenEcwImage(YqWindowHandle /*window*/)
{
    if (!block)
        return false;
    // Tested before the picker opens, so that nobody chooses a file that no library could read.
    if (!entEcwLoadLibrary() || !entEcwReady()) {
        ShowMessage(kMbIconError, yqLangText(u"ECW_NOINIT"));
        Focus();
        return false;
    }
    std::u16string folder = StartFolder();
    std::u16string file;
    int32_t filterIndex = 1;
    const bool chosen = wndModal(this, [&] {
        return yqOpenFileDialog(folder, reinterpret_cast<YqWindowRef>(view), kEcwFilter, u"ecw", file, filterIndex);
    });
    // The block is tested a second time because it may change while the modal dialog is up, and
    // the image is added to it below.
    if (!chosen || !block)
        return false;
    // Kept as soon as a file is chosen, even if that file then fails to open, so the next picker
    // starts in the same folder.
    wndState().imageFolder = folder;
    ZvDbECW* image = annAddEcw(*block, file);
    if (!image) {
        ShowMessage(kMbIconError, wndEcwCantOpenText(yqLangText(u"ECW_CANTOPEN"), file));
        return false;
    }
    // The order matters: the image is updated first, then the block takes in its extents, and the
    // zoom reads them last.
    image->Update();
    block->UpdateExtents(image);
    ZoomToEntity(*this, *image, kEcwZoomGrowth);
    return true;
}

// With an array its file is loaded anew into that same entity; with null a new array is added to
// the block. Both ways end in one entity pointer, null on failure, so the steps after loading are
// shared.
bool ZvWindow::OpenPointsArray(ZvDbPtArray* array, YqWindowHandle /*window*/)
{
    if (!block)
        return false;
    std::u16string folder;
    std::u16string file;
    // An existing array opens the picker on its own file, not on the last used folder.
    if (array) {
        const std::u16string current = array->FileName();
        folder = yqFileDir(current, true);
        file = yqFileName(current, true);
    } else {
        folder = StartFolder();
    }
    int32_t filterIndex = 1;
    const bool chosen = wndModal(this, [&] {
        return yqOpenFileDialog(folder, reinterpret_cast<YqWindowRef>(view), kPointsFilter, u"txt", file, filterIndex);
    });
    if (!chosen || !block)
        return false;
    wndState().imageFolder = folder;
    const auto makeView = wndHooks().progressView;
    // Without a hook the box gets no view, yet the loaders still receive a progress object to
    // report to.
    ProgressBox progress(makeView ? makeView() : nullptr);
    progress.Create(kPointsProgressHeight, kPointsProgressWidth, view, wndState().messageCaption);
    progress.SetRange(0, kPointsProgressRange);
    ZvDbEntity* const loaded = wndModal(this, [&]() -> ZvDbEntity* {
        if (array)
            return array->LoadFile(file, &progress) ? array : nullptr;
        return annAddPtArray(*block, file, &progress);
    });
    // Loading ran under the modal scope too, so the block is tested once more before its extents
    // are touched.
    if (loaded && block) {
        block->UpdateExtents(loaded);
        ZoomToEntity(*this, *loaded, 1.0);
    }
    // Reached after a failed load as well, so the progress box does not stay open.
    progress.Close();
    return loaded != nullptr;
}
