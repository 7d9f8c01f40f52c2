// The clip rectangles' bitmap export: file names that stay in their folder, the dialog's entry
// through the answer seam, the question before a file is replaced and the rendering of each
// clip rectangle's extents one bit a pixel.
#include "engine/dialogs/dlg_crect_bitmap.h"

#include "engine/annotations/ann_crect.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_raster_params.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using K = DlgKind;

// Exports clip rectangles to bitmap files through the window's rasteriser, either the one selected
// rectangle by way of a dialog or every rectangle of the block in one run. Both routes build names
// from dlgCRectBitmapPrefix and dlgCRectFileLabel, ask before an existing file is replaced and
// render through CrbRender at the shared dot size. Rectangles are remembered by entity identifier
// while dialogs and questions are open and looked up again just before rendering, because the
// drawing can change in between.
constexpr auto kCrbControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 7, 200, 10, u"DG_CRB_FILE"},
    {kDlgCrbFileId, K::Edit, 7, 19, 180, 13, {}},
    {kDlgCrbBrowseId, K::Button, 190, 19, 17, 13, {}},
    {104, K::Label, 7, 40, 80, 10, u"DG_CRB_RES"},
    {kDlgCrbDotId, K::Edit, 90, 38, 60, 13, {}},
    {kDlgCrbRectSizeId, K::Label, 7, 58, 200, 10, {}},
    {kDlgCrbBitmapSizeId, K::Label, 7, 71, 200, 10, {}},
    {kDlgIdOk, K::DefButton, 49, 90, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 103, 90, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 157, 90, 50, 14, u"DG_HELP"},
});

// Kept for the whole process: the size accepted by one command is the starting value of the next,
// whichever of the two it is.
double crbDotSize = kDlgCrbDotSizeFirst;

// The dot is not listed because a single one is allowed in a label; dlgCRectFileLabel treats runs
// of dots separately.
constexpr std::u16string_view kCrbForbidden = u"\\/:*?\"<>|";

// The folder files go into without a drawing file name, with its separator.
std::u16string CrbCurrentFolder()
{
    std::error_code error;
    // The overload with an error code reports failure without throwing; the folder is then empty
    // and the names become relative ones.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::u16string() : folder.u16string();
}

bool CrbFileExists(std::u16string_view name)
{
    // Takes a failed lookup as a value, so an unreadable path does not raise an exception in the
    // middle of an export.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(std::u16string(name)), error);
}

// The single selected clip rectangle of the window's block, or null.
ZvDbClipRect* CrbSelectedRect(ZvWindow& window)
{
    // Exactly one entity must be selected, and it must be a clip rectangle; a larger selection
    // gives null even if it contains one.
    ZvDbBlock* block = window.Block();
    if (!block || block->CountSelectedEntities() != 1)
        return nullptr;
    const ZvEntPtr* node = block->Selection().FirstNode();
    return node ? annAsClipRect(node->entity) : nullptr;
}

std::u16string CrbLength(const ZvDbDrawing& drawing, double value)
{
    std::u16string text;
    drawing.FormatLength(text, value);
    return text;
}

bool CrbRender(ZvWindow& window, const ZvDbClipRect& rect, std::u16string_view file, double dotSize)
{
    // Renders the rectangle's extents, not its centre, width and height, so the caller passes the
    // rectangle as it is at this moment.
    return window.RasterizeToFile(rect.Extents(), file, true, true, dotSize);
}

void CrbTooLong(ZvWindow& window, std::u16string_view file)
{
    window.ShowMessage(kMbIconError, yqLangFormat(u"CRBITMAPS_LONGNAME", {u"s"},
                                                   {file}));
}

void CrbWritten(ZvWindow& window, std::u16string_view file)
{
    window.ShowMessage(kMbIconInformation,
                       yqLangFormat(u"RASTER_OK", {u"s"}, {file}));
}

std::u16string CrbReplaceText(std::u16string_view file)
{
    return yqLangFormat(u"CRBITMAPS_REPLACE", {u"s"},
                         {file});
}

} // namespace

const DlgLayout kDlgCRectBitmapLayout{
    kDlgCRectBitmapTemplate, u"DG_CRBITMAP", kDlgCRectBitmapHelp, 214, 111, kCrbControls, nullptr};

double dlgCRectBitmapDotSize()
{
    return crbDotSize;
}

bool dlgSetCRectBitmapDotSize(double dotSize)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative sizes; infinity needs the second test.
    if (!(dotSize > 0.0) || !std::isfinite(dotSize))
        return false;
    crbDotSize = dotSize;
    return true;
}

std::u16string dlgCRectFileLabel(std::u16string_view label)
{
    std::u16string safe(label);
    for (size_t i = 0; i < safe.size(); ++i) {
        const char16_t c = safe[i];
        // The neighbours are read from label, not from safe, because earlier characters may
        // already be replaced. In ".." the second dot would otherwise see '_' before it and
        // survive; this way the result is "__", while "a.b" keeps its dot.
        const bool dotRun = c == u'.' && ((i > 0 && label[i - 1] == u'.') || (i + 1 < label.size() && label[i + 1] == u'.'));
        if (c < u' ' || c == 0x7F || kCrbForbidden.find(c) != std::u16string_view::npos || dotRun)
            safe[i] = u'_';
    }
    return safe;
}

std::u16string dlgCRectBitmapPrefix(std::u16string_view drawingFile, std::u16string_view currentFolder, bool all)
{
    std::u16string prefix;
    if (!drawingFile.empty()) {
        prefix = yqFileDir(drawingFile, true);
        prefix += dlgCRectFileLabel(yqFileName(drawingFile, false));
        prefix += u"_CR";
    } else {
        prefix = currentFolder;
        // An empty folder gets no separator, since a leading one would point the name at the root.
        // The folder "/tmp" becomes "/tmp/CR", or "/tmp/CR_" for the export of all, where the
        // preferred separator is a slash.
        if (!prefix.empty() && prefix.back() != u'\\' && prefix.back() != u'/')
            prefix += static_cast<char16_t>(std::filesystem::path::preferred_separator);
        prefix += u"CR";
    }
    if (all)
        prefix += u'_';
    return prefix;
}

std::optional<std::u16string> dlgCRectBitmapFile(std::u16string_view prefix, const ZvDbClipRect& rect)
{
    // A name made up only of blanks or control characters counts as unnamed, so its file gets the
    // number: prefix "plan_CR_" and number 12 give "plan_CR_12.bmp".
    bool named = false;
    for (const char16_t c : rect.Name())
        named = named || c > u' ';
    std::u16string file(prefix);
    file += named ? dlgCRectFileLabel(rect.Name()) : yqFormatPrintf(u"%u", {rect.Number()});
    file += u".bmp";
    // The limit covers the whole path with prefix and extension: 259 units pass, 260 do not.
    if (file.size() > kDlgCrbPathMax)
        return std::nullopt;
    return file;
}

std::u16string dlgCRectBitmapSizeText(double width, double height, double dotSize)
{
    // The rasteriser's helper is given pixels per unit, hence the reciprocal: a dot size of 0.1
    // becomes 10, and a side of 50 becomes 500 pixels. A size that is not positive is passed as 0
    // instead of being divided by.
    const ZvRasterSize size = wndRasterPixels({0.0, 0.0, width, height}, dotSize > 0.0 ? 1.0 / dotSize : 0.0);
    return yqLangFormat(u"DG_CRB_SIZE", {u"d", u"d"}, {size.width, size.height});
}

bool dlgClipRectBitmap(ZvWindow& window)
{
    const ZvDbClipRect* rect = CrbSelectedRect(window);
    if (!rect)
        return false;
    // The rectangle is found again by its identifier after the dialog: the drawing may change
    // meanwhile.
    const uint64_t entityId = rect->id;
    const ZvDbDrawing& drawing = rect->Block()->Drawing();
    DlgCRectBitmapData data;
    data.dotSize = dlgCRectBitmapDotSize();
    data.width = rect->Width();
    data.height = rect->Height();
    data.sizeText = yqLangFormat(u"DG_CRB_SIZECR", {u"s", u"s"},
                                  {CrbLength(drawing, rect->Width()), CrbLength(drawing, rect->Height())});
    const std::u16string_view label = rect->Name();
    data.fileName = dlgCRectBitmapPrefix(drawing.FileName(), CrbCurrentFolder(), false);
    // Unlike the export of all, an unnamed rectangle does not fall back to its number here: the
    // proposal is then just the prefix and ".bmp", which the user can edit.
    data.fileName += dlgCRectFileLabel(label) + u".bmp";
    data.fileName = data.fileName.substr(0, kDlgCrbFileChars);

    const DlgRunPlan plan{kDlgCRectBitmapName};
    const intptr_t result = dlgRun<DlgCRectBitmapData>(plan, window, data, dlgShowCRectBitmap);
    if (result != kDlgIdOk)
        return false;
    // The result is ignored on purpose of the flow below: a refused size leaves the shared one in
    // place, and the rendering reads the shared one, never data.dotSize.
    dlgSetCRectBitmapDotSize(data.dotSize);
    ZvDbBlock* block = window.Block();
    const ZvDbClipRect* again = block ? annAsClipRect(block->FindEntityById(entityId)) : nullptr;
    const std::u16string file = data.fileName.substr(0, kDlgCrbFileChars);
    // The rectangle may have been deleted while the dialog was open, or the name cleared; both end
    // in the error message with nothing written.
    if (!again || file.empty()) {
        window.ShowMessage(kMbIconError, yqLangText(u"RASTER_ERROR"));
        return true;
    }
    if (file.size() > kDlgCrbPathMax) {
        CrbTooLong(window, file);
        return true;
    }
    // The question is put only when the file exists. Any answer but Yes leaves the file alone and
    // still returns true, as the dialog itself was confirmed.
    if (CrbFileExists(file) && window.ShowMessage(kMbYesNo | kMbIconQuestion, CrbReplaceText(file)) != kIdYes)
        return true;
    if (CrbRender(window, *again, file, dlgCRectBitmapDotSize()))
        CrbWritten(window, file);
    else
        window.ShowMessage(kMbIconError, yqLangText(u"RASTER_ERROR"));
    return true;
}

namespace {

// The questions, messages and renders of every clip rectangle's bitmap, the window held busy
// throughout (dlgClipRectBitmapsAll).
bool WriteAllClipRectBitmaps(ZvWindow& window)
{
    ZvDbBlock* block = window.Block();
    // Checked before the dot size is asked for, so a block without clip rectangles shows no
    // dialog.
    if (!block || !annGetFirstClipRect(*block))
        return false;
    const ZvDbDrawing& drawing = block->Drawing();
    std::u16string text = CrbLength(drawing, dlgCRectBitmapDotSize());
    if (!dlgInputValue(window, -1, -1, yqLangText(u"DG_CRBITMAP"), yqLangText(u"DG_CRB_RES"), text,
                       kDlgCrbAllDotChars))
        return false;
    double dotSize = 0.0;
    // The setter both validates and stores, so a bad size stops here before any file is touched,
    // and a good one stays remembered even if the export fails later.
    if (!dlgReadNumber(text, kDlgCrbAllDotChars, dotSize) || !dlgSetCRectBitmapDotSize(dotSize))
        return false;
    // The input dialog has run since the block was last read, so it is fetched again before its
    // rectangles are walked.
    block = window.Block();
    if (!block)
        return false;
    const std::u16string prefix =
        dlgCRectBitmapPrefix(block->Drawing().FileName(), CrbCurrentFolder(), true);
    // Every name is made and checked before anything is written.
    std::vector<std::pair<uint64_t, std::u16string>> files;
    for (const ZvDbClipRect* rect = annGetFirstClipRect(*block); rect; rect = rect->GetNext()) {
        std::optional<std::u16string> file = dlgCRectBitmapFile(prefix, *rect);
        // One name that is too long stops the whole export while the disk is still unchanged.
        if (!file) {
            CrbTooLong(window, prefix + dlgCRectFileLabel(rect->Name()) + u".bmp");
            return false;
        }
        // Identifiers are stored rather than pointers, because questions between the renders give
        // the drawing a chance to change.
        files.emplace_back(rect->id, std::move(*file));
    }
    bool replaceAll = false;
    bool keepAll = false;
    int32_t written = 0;
    for (const auto& [entityId, file] : files) {
        // Only existing files are subject to the answers: after "No to all", files that do not
        // exist yet are still written.
        if (CrbFileExists(file) && !replaceAll) {
            if (keepAll)
                continue;
            DlgYesNoAllData question{CrbReplaceText(file), std::u16string(yqLangText(u"DG_CRBITMAP")), {}};
            const intptr_t answer = dlgYesNoAll(reinterpret_cast<YqWindowRef>(window.view), question);
            // Both flags can be assigned outright: once either is true this question is not
            // reached again, so an earlier "to all" is never overwritten.
            replaceAll = answer == kAskYesToAll;
            keepAll = answer == kAskNoToAll;
            if (answer == kAskNo || answer == kAskNoToAll)
                continue;
            // Neither a No nor a Yes, so the user broke off: the export ends, and files written so
            // far stay.
            if (!dlgYesNoAllIsYes(answer))
                return false;
        }
        block = window.Block();
        const ZvDbClipRect* rect = block ? annAsClipRect(block->FindEntityById(entityId)) : nullptr;
        // The first rectangle that is gone or cannot be rendered ends the run without trying the
        // rest.
        if (!rect || !CrbRender(window, *rect, file, dlgCRectBitmapDotSize())) {
            window.ShowMessage(kMbIconError, yqLangText(u"RASTER_ERROR"));
            return false;
        }
        ++written;
    }
    window.ShowMessage(kMbIconInformation,
                       yqLangFormat(u"CRBITMAPS_OK", {u"d", u"s"},
                                     {written, prefix + u"*"}));
    // Files kept by a No are not counted: with five files and one kept, the message reports 4 and
    // the result is false.
    return written == static_cast<int32_t>(files.size());
}

} // namespace

bool dlgClipRectBitmapsAll(ZvWindow& window)
{
    // The modal bracket spans the whole run, not each question, so the window does not become free
    // between two files.
    return wndModal(&window, [&] { return WriteAllClipRectBitmaps(window); });
}

void dlgInstallCRectBitmapDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<WndOneShotDialogRecord>(kWndClipBitmapDialog, [](CBaseWnd& window, WndOneShotDialogRecord&) {
        auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
        return drawingWindow && dlgClipRectBitmap(*drawingWindow) ? kIdOk : 0;
    });
    dialogs.Register<WndOneShotDialogRecord>(kWndClipBitmapsDialog, [](CBaseWnd& window, WndOneShotDialogRecord&) {
        auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
        return drawingWindow && dlgClipRectBitmapsAll(*drawingWindow) ? kIdOk : 0;
    });
}
