// The Image Manager's rows, cells and the work of its buttons on the drawing's image table.
#include "engine/dialogs/dlg_image_manager.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqimagelib.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_undo.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_state.h"

#include <array>
#include <cwctype>
#include <memory>

namespace {

using K = DlgKind;

// The controls end at 286 + 90 = 376 on the right and 205 + 10 = 215 or 202 + 14 = 216 at the
// bottom; with a margin of 4 that is the 380 by 220 of kDlgImagesLayout.
constexpr auto kImagesControls = std::to_array<DlgControl>({
    {kDlgImgGridPlaceId, K::Label, 4, 4, 276, 196, {}},
    {kDlgImgPreviewId, K::Picture, 286, 4, 90, 70, {}},
    {kDlgImgAddId, K::Button, 286, 84, 90, 14, u"DG_IMG_ADD"},
    {kDlgImgDeleteId, K::Button, 286, 100, 90, 14, u"DG_IMG_DELETE"},
    {kDlgImgReloadId, K::Button, 286, 116, 90, 14, u"DG_IMG_RELOAD"},
    {kDlgImgUnloadId, K::Button, 286, 132, 90, 14, u"DG_IMG_UNLOAD"},
    {kDlgImgInsertId, K::DefButton, 286, 156, 90, 14, u"DG_IMG_INSERT"},
    {kDlgImgCloseId, K::Button, 286, 172, 90, 14, u"DG_CLOSE"},
    {kDlgImgPathId, K::Label, 4, 205, 316, 10, {}},
    {kDlgIdHelp, K::Button, 326, 202, 50, 14, u"DG_HELP"},
});
// The grid's place takes up the growth in both directions, while the preview and the buttons in
// the right-hand column only move sideways. The path line moves down and widens.
constexpr auto kImagesAnchors = std::to_array<DlgAnchor>({
    {kDlgImgGridPlaceId, kDlgGrowWidth | kDlgGrowHeight},
    {kDlgImgPreviewId, kDlgFollowRight},
    {kDlgImgAddId, kDlgFollowRight},
    {kDlgImgDeleteId, kDlgFollowRight},
    {kDlgImgReloadId, kDlgFollowRight},
    {kDlgImgUnloadId, kDlgFollowRight},
    {kDlgImgInsertId, kDlgFollowRight},
    {kDlgImgCloseId, kDlgFollowRight},
    {kDlgImgPathId, kDlgFollowBottom | kDlgGrowWidth},
});
const DlgResize kImagesResize{{400, 260}, kImagesAnchors};

// The first value is the column id that dlgImageCellText and dlgImageCompare switch on. The last
// one is true for columns 0, 4 and 5, the same three that dlgImageCompare can order; the others
// compare as equal there.
constexpr auto kImagesColumns = std::to_array<DlgGridColumnDef>({
    {0, u"DG_IMG_H_NAME", 150, kGridKindLeft, true},
    {1, u"DG_IMG_H_STATUS", 100, kGridKindLeft, false},
    {2, u"DG_IMG_H_FSIZE", 100, kGridKindLeft, false},
    {3, u"DG_IMG_H_ISIZE", 100, kGridKindLeft, false},
    {4, u"DG_IMG_H_REFS", 50, kGridKindLeft, true},
    {5, u"DG_IMG_H_PATH", 250, kGridKindLeft, true},
});
static_assert(kImagesColumns.size() == kDlgImagesColumns);

// Compares unit by unit in lower case; when one text is the start of the other, the shorter comes
// first, so "Plan" goes before "plan2". Case folding follows the current C locale.
int32_t ImgCompareNoCase(std::u16string_view a, std::u16string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<wint_t>(std::towlower(static_cast<wint_t>(a[i])));
        const auto y = static_cast<wint_t>(std::towlower(static_cast<wint_t>(b[i])));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return dlgCompareValues(a.size(), b.size());
}

void ImgError(YqWindowRef owner, std::u16string_view text)
{
    yqMessageBox(owner, text, wndState().messageCaption, kMbOk | kMbIconError);
}

// A current id of 0 means no image is chosen. The record is looked up by id each time, so one
// deleted in the meantime gives null and not a stale pointer.
ZvDbImage* ImgCurrent(CBaseWnd& window, const DlgImagesData& data)
{
    return data.current ? dlgImagesFind(window, data.current) : nullptr;
}

// The new record made current and the rows refilled.
void ImgTakeNew(CBaseWnd& window, DlgImagesData& data, ZvDbImage& made)
{
    // Must come before the refill, which takes data.current from the table's current record.
    made.MakeCurrent();
    dlgImagesRefill(window, data);
}

// The folder of the last saved picture, held for the life of the process and apart from the folder
// that opening files uses. It is empty until a save dialog has been confirmed.
std::u16string& ImgSaveFolder()
{
    static std::u16string folder;
    return folder;
}

} // namespace

const DlgLayout kDlgImagesLayout{kDlgImagesTemplate, {}, kDlgHelpImages, 380, 220, kImagesControls, &kImagesResize};

std::span<const DlgGridColumnDef> dlgImagesColumns()
{
    return kImagesColumns;
}

std::u16string dlgImagesCaption(size_t count)
{
    const std::u16string title(dlgKeyText(u"DG_IMAGES"));
    return yqFormatPrintf(u"%s  (%d)", {std::u16string_view(title), static_cast<int32_t>(count)});
}

// Rounds down, but anything from 1 to 1023 bytes shows as 1 so that only an empty picture reads 0:
// 1536 bytes give 1, 2048 give 2. The value is capped before the cast so that it cannot turn
// negative.
std::u16string dlgImageKbText(uint64_t bytes)
{
    const uint64_t kb = bytes > 1023 ? bytes / 1024 : (bytes > 0 ? 1 : 0);
    return yqFormatPrintf(u"%d Kb", {static_cast<int32_t>(std::min<uint64_t>(kb, INT32_MAX))});
}

std::u16string dlgImageCellText(const ZvDbImage& image, int32_t column)
{
    // An empty bitmap is treated like a missing one, so the size columns have a single case to
    // test.
    const CYqDib* const dib = image.Dib() && !image.Dib()->Empty() ? image.Dib() : nullptr;
    switch (column) {
    case 0:
        return image.Name();
    case 1:
        // The order of the tests matters: a blank image reads as created whatever its other flags,
        // and the loaded flag counts only together with the found flag.
        if (image.flags & kImageFlagBlank)
            return std::u16string(dlgKeyText(u"DG_IMG_CREATED"));
        if (image.flags & kImageFlagFound)
            return std::u16string(dlgKeyText(image.flags & kImageFlagLoaded ? u"DG_IMG_LOADED" : u"DG_IMG_UNLOADED"));
        return std::u16string(dlgKeyText(u"DG_IMG_NOTFOUND"));
    case 2:
        // This is the size of the pixels held in memory, not of the file on disk, so an image
        // without a bitmap shows 0 Kb.
        return dlgImageKbText(dib ? dib->Pixels().size() : 0);
    case 3:
        if (!dib)
            return u"0";
        return yqFormatPrintf(u"%d x %d x %d", {static_cast<int32_t>(dib->Width()), static_cast<int32_t>(dib->Height()),
                                                static_cast<int32_t>(dib->Bits())});
    case 4:
        return yqFormatPrintf(u"%d", {image.usageCount});
    case 5:
        if (image.flags & kImageFlagEmbedded)
            return std::u16string(dlgKeyText(u"DG_IMG_EMBEDDED"));
        return image.FileName();
    default:
        return {};
    }
}

// Names are ordered without regard to case. For a column with no case of its own the result is 0,
// which leaves such rows equal.
int32_t dlgImageCompare(const ZvDbImage& a, const ZvDbImage& b, int32_t column)
{
    switch (column) {
    case 0:
        return ImgCompareNoCase(a.Name(), b.Name());
    case 4:
        return dlgCompareValues(a.usageCount, b.usageCount);
    case 5:
        return dlgCompareTexts(a.FileName(), b.FileName());
    default:
        return 0;
    }
}

ZvDbDrawing* dlgImagesDrawing(CBaseWnd& window)
{
    return window.ShownDrawing();
}

// Null when there is no drawing, when the id is unknown, or when the record is not an image. The
// buttons use it again after each question or file dialog that can outlast a record.
ZvDbImage* dlgImagesFind(CBaseWnd& window, uint64_t id)
{
    ZvDbDrawing* const drawing = dlgImagesDrawing(window);
    return drawing ? dynamic_cast<ZvDbImage*>(drawing->Images().FindById(id)) : nullptr;
}

// Clears the list and the choice first, so a window without a drawing ends with no rows and no
// current image instead of the previous ones.
void dlgImagesRefill(CBaseWnd& window, DlgImagesData& data)
{
    data.ids.clear();
    data.current = 0;
    ZvDbDrawing* const drawing = dlgImagesDrawing(window);
    if (!drawing)
        return;
    ZvDbImageTable& table = drawing->Images();
    // Deleted records can still stand in the table's chain, so they are skipped here and get no
    // row.
    for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        if (!r->IsDeleted())
            data.ids.push_back(r->id);
    if (const ZvDbTableRecord* current = table.CurrentRecord())
        data.current = current->id;
}

// Moves the table's current record and the window's copy of its id together. An unknown id changes
// neither.
void dlgImagesChoose(CBaseWnd& window, DlgImagesData& data, uint64_t id)
{
    ZvDbDrawing* const drawing = dlgImagesDrawing(window);
    if (!drawing || !drawing->Images().FindById(id))
        return;
    drawing->Images().SetCurrentById(id);
    data.current = id;
}

// The row holds the window and an image id, not a pointer, so it may outlive its image; it then
// returns false and leaves the text alone.
bool CImgRow::GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text)
{
    const ZvDbImage* const image = dlgImagesFind(window, imageId);
    if (!image)
        return false;
    text = dlgImageCellText(*image, columnId);
    return true;
}

// Only the name column can be edited, and an empty or unchanged name is refused before the table
// is asked whether the name is free.
bool CImgRow::SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text)
{
    ZvDbImage* const image = dlgImagesFind(window, imageId);
    if (columnId != 0 || !image || text.empty() || text == image->Name())
        return false;
    // The drawing needs no null test here: the image was found through it just above.
    return dlgImagesDrawing(window)->Images().SetNameIfFree(text, *image);
}

// A row of another class or an image that is gone gives 0 before the direction is applied, so
// sorting never works on a missing record.
int32_t CImgRow::Compare(const CYqTRow& other, int32_t columnId, bool ascending) const
{
    const auto* const row = dynamic_cast<const CImgRow*>(&other);
    const ZvDbImage* const a = dlgImagesFind(window, imageId);
    const ZvDbImage* const b = row ? dlgImagesFind(window, row->imageId) : nullptr;
    if (!a || !b)
        return 0;
    return dlgRowOrder(dlgImageCompare(*a, *b, columnId), ascending);
}

bool dlgImagesAddFile(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner)
{
    WndState& state = wndState();
    // Opens in the folder used last time and falls back on the default folder until there is one.
    std::u16string folder = state.imageFolder.empty() ? state.util.defaultFolder : state.imageFolder;
    std::u16string fileName;
    int32_t filterIndex = 1;
    if (!yqOpenFileDialog(folder, owner, yqImageOpenFilter(), u"bmp", fileName, filterIndex))
        return false;
    // Stored as soon as a file is picked, so the next dialog opens there even if this file turns
    // out not to load.
    state.imageFolder = folder;
    // Asked for after the dialog has closed, not before, so a drawing that went away meanwhile is
    // noticed.
    ZvDbDrawing* const drawing = dlgImagesDrawing(window);
    if (!drawing)
        return false;
    ZvDbImageTable& table = drawing->Images();
    ZvDbImage* const made = table.AddFromFile({}, fileName);
    if (made && !made->IsLoaded()) {
        // A file that gives no picture leaves the table as it was.
        table.DeleteObject(made);
        ImgError(owner, yqLangText(kDlgImagesAddError));
        return false;
    }
    if (!made) {
        ImgError(owner, yqLangText(kDlgImagesAddError));
        return false;
    }
    ImgTakeNew(window, data, *made);
    return true;
}

// A Yes saves the picture and adds it by its file name; any other answer adds it straight from
// memory as an embedded image. A cancelled save dialog ends quietly, while all later failures
// leave made null and share the one message at the end.
bool dlgImagesAddPicture(CBaseWnd& window, DlgImagesData& data, const CYqDib& picture, std::u16string_view base,
                         YqWindowRef owner)
{
    if (picture.Empty())
        return false;
    const int32_t save = yqMessageBox(owner, dlgKeyText(u"DG_IMG_SAVEFILE"), wndState().messageCaption,
                                      kMbYesNo | kMbIconQuestion);
    ZvDbImage* made = nullptr;
    if (save == kIdYes) {
        std::u16string& remembered = ImgSaveFolder();
        std::u16string folder = remembered.empty() ? wndState().util.defaultFolder : remembered;
        std::u16string fileName;
        if (!yqSaveFileDialog(yqImageSaveFilter(false), folder, owner, u"bmp", fileName, nullptr))
            return false;
        remembered = folder;
        ZvDbDrawing* const drawing = dlgImagesDrawing(window);
        // The picture is written first and then read back through the table, so the record refers
        // to the saved file and not to the bitmap passed in.
        if (drawing && picture.Save(fileName)) {
            made = drawing->Images().AddFromFile({}, fileName);
            if (made && !made->IsLoaded()) {
                drawing->Images().DeleteObject(made);
                made = nullptr;
            }
        }
    } else {
        ZvDbDrawing* const drawing = dlgImagesDrawing(window);
        std::u16string name;
        // The base is only a suggestion: the table derives a name from it that is not taken yet,
        // and without one nothing is added.
        if (drawing && drawing->Images().MakeUniqueName(base, name)) {
            auto image = std::make_unique<ZvDbImage>(*drawing);
            if (image->InitFromDib(&picture)) {
                // The table takes ownership of the image here; made is only a pointer to the
                // table's record.
                made = drawing->Images().AddImage(std::move(image), name);
                if (made && made->IsLoaded())
                    made->flags |= kImageFlagEmbedded;
            }
        }
    }
    if (!made) {
        ImgError(owner, yqLangText(kDlgImagesAddError));
        return false;
    }
    ImgTakeNew(window, data, *made);
    return true;
}

// Copies the bitmap's bytes out and closes the clipboard before any message or dialog appears, so
// it is not held open while the user answers. A clipboard that cannot be opened is reported just
// like one without a picture.
bool dlgImagesAddClipboard(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner)
{
    WndClipboard& clipboard = wndClipboard();
    std::vector<uint8_t> block;
    bool has = false;
    if (clipboard.Open(reinterpret_cast<YqWindowHandle>(owner))) {
        has = clipboard.HasBitmap();
        if (has)
            block = clipboard.GetBitmap();
        clipboard.Close();
    }
    if (!has) {
        ImgError(owner, dlgKeyText(u"DG_IMG_NOCB"));
        return false;
    }
    CYqDib picture;
    if (!picture.LoadFromInfoBlock(block)) {
        // A picture that does not lie whole within its block is as good as none.
        ImgError(owner, dlgKeyText(u"DG_IMG_NOCB"));
        return false;
    }
    return dlgImagesAddPicture(window, data, picture, kDlgImagesClipBase, owner);
}

// Deletes the current image, asking first when something still uses it. Whether to ask depends on
// usageCount, so the count is brought up to date before it is tested.
bool dlgImagesDelete(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner)
{
    ZvDbDrawing* drawing = dlgImagesDrawing(window);
    ZvDbImage* image = ImgCurrent(window, data);
    if (!drawing || !image)
        return false;
    const uint64_t id = image->id;
    drawing->CountRecordUsage();
    if (image->usageCount > 0) {
        const int32_t answer = yqMessageBox(owner, dlgKeyText(u"DG_IMG_CANT_DEL"), wndState().messageCaption,
                                            kMbYesNo | kMbIconQuestion);
        if (answer != kIdYes)
            return false;
        // Looked up again: the question may have outlived them.
        drawing = dlgImagesDrawing(window);
        image = dlgImagesFind(window, id);
        if (!drawing || !image)
            return false;
    }
    if (!drawing->DeleteImage(image))
        return false;
    ZvDbImageTable& table = drawing->Images();
    // If the deletion took the current record with it, the first one takes its place before the
    // refill, which reads the current record to set data.current.
    if (!table.CurrentRecord())
        table.SetCurrent(table.FirstRecord());
    // Counts again after the deletion, so that the rows refilled below show up-to-date numbers in
    // the references column.
    drawing->CountRecordUsage();
    dlgImagesRefill(window, data);
    if (auto* const current = dynamic_cast<ZvDbImage*>(table.CurrentRecord()))
        current->MakeCurrent();
    return true;
}

bool dlgImagesReload(CBaseWnd& window, DlgImagesData& data, YqWindowRef owner)
{
    ZvDbImage* image = ImgCurrent(window, data);
    if (!image)
        return false;
    const uint64_t id = image->id;
    const bool embedded = (image->flags & kImageFlagEmbedded) != 0;
    // A loaded image that is not embedded is read again from its own file without a question. If
    // it is embedded, unloaded or fails to load, control goes on to the file dialog below.
    if (!embedded && image->IsLoaded() && image->Load() && image->IsLoaded()) {
        data.changed = true;
        return true;
    }
    std::u16string folder = image->FileName();
    std::u16string fileName;
    int32_t filterIndex = 1;
    if (!yqOpenFileDialog(folder, owner, yqImageOpenFilter(), u"bmp", fileName, filterIndex))
        return false;
    // Looked up again, as the image may have gone while the file dialog was open. A name over the
    // length limit is refused here, before the record is touched.
    image = dlgImagesFind(window, id);
    if (!image || fileName.size() > kImageFileNameMax)
        return false;
    image->SetFileName(fileName);
    // The picture now comes from a file, so the embedded flag has to go; otherwise the path column
    // would go on showing the embedded text instead of the new name.
    image->flags &= ~kImageFlagEmbedded;
    image->Load();
    data.changed = true;
    return true;
}

// Sets data.changed only after a successful unload; dlgImages reads it once the window has closed
// and then updates the references.
bool dlgImagesUnload(CBaseWnd& window, DlgImagesData& data)
{
    ZvDbImage* const image = ImgCurrent(window, data);
    if (!image || !image->Unload())
        return false;
    data.changed = true;
    return true;
}

// Needs a loaded picture that is not embedded yet, since there is nothing in memory to keep for an
// unloaded one.
bool dlgImagesEmbed(CBaseWnd& window, DlgImagesData& data)
{
    ZvDbImage* const image = ImgCurrent(window, data);
    if (!image || (image->flags & kImageFlagEmbedded) || !image->IsLoaded())
        return false;
    image->MarkKeepInMemory();
    return true;
}

DlgKeptLayout& dlgImagesKept()
{
    return dlgSavedLayout(kDlgLayoutImages);
}

// Runs the manager on the window's drawing. The usage count comes before the first refill so the
// rows have their reference numbers, and the references are updated once after the window closes
// rather than at each button.
intptr_t dlgImages(CBaseWnd& window, CmdImagesRecord& record)
{
    ZvDbDrawing* const drawing = dlgImagesDrawing(window);
    // With no drawing no window is shown: the result is a prepared answer if there is one, else 0.
    if (!drawing)
        return wndModal(&window, [&] { return yqDialogAnswer(kCmdImagesDialog, &record, 0).value_or(0); });
    // The records change at once, and a deleted image's references go with it; the manager has no
    // Cancel, so however it ends that is one step of undo with the host told.
    const DbUndoGroup group(drawing->UndoManager());
    // Declared after the undo group and so destroyed before it, which keeps the edit inside the
    // one undo step.
    DbRecordEdit edits(*drawing, {kDbKindImage});
    const intptr_t result = wndModal(&window, {drawing}, [&]() -> intptr_t {
        if (const std::optional<intptr_t> answer = yqDialogAnswer(kCmdImagesDialog, &record, 0))
            return *answer;
        drawing->CountRecordUsage();
        DlgImagesData data;
        dlgImagesRefill(window, data);
        const intptr_t shown = dlgShowImages(window, data);
        window.Focus();
        if (data.changed)
            drawing->UpdateImageRefs();
        // A window that ended with 0 is reported as a cancel. A prepared answer returns earlier
        // and keeps its own value, 0 included.
        return shown == 0 ? kDlgImagesCancel : shown;
    });
    // Runs whatever the result was, since the buttons have already changed the table by then.
    edits.Commit();
    return result;
}
