// Drawings through the interface, files and memory: new, load, load from memory, insert, copy,
// save and save to memory, with the file words, the dialogs, the recent-files list, the progress
// box and the drawing window the operation is coupled to.
#include "engine/api/api_drawing.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_mru_window.h"
#include "engine/api/api_text.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqfileutil.h"
#include "engine/base/yqid.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_names.h"
#include "engine/database/db_xref_list.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::u16string_view kWordDialog = u"<Dialog>";
constexpr std::u16string_view kWordRecent = u"<Recent>";
constexpr std::u16string_view kWordOrigin = u"<Origin>";
// The copy's memory is a little larger than the stream it holds.
constexpr size_t kCopySlack = 40;

void ClearErrors()
{
    ApiState& s = apiState();
    s.errorCode = 0;
    s.customErrorText.clear();
}

// A code stored by something the operation ran (an event procedure, a plug-in) is kept.
void StoreCodeUnlessSet(int32_t code)
{
    if (apiState().errorCode == 0)
        apiState().errorCode = code;
}

// What an import read but left out, told to the user when it ends in a window: a load without one
// (a host's probe, a script) is not what the user sees, and the note stays the drawing's own.
void TellImportNote(const ZvWindow* window, YqWindowRef owner, std::u16string_view file, std::u16string_view note)
{
    if (!window || note.empty())
        return;
    const std::u16string text = yqFormatPrintf(yqLangText(u"FILE_IMPORT_NOTE"), {std::u16string(file)}) + u"\n" +
                                std::u16string(note);
    yqMessageBox(owner, text, wndState().messageCaption, kMbOk | kMbIconInformation);
}

YqWindowRef OwnerOf(const ZvWindow* window)
{
    if (window && window->view)
        return reinterpret_cast<YqWindowRef>(window->view);
    return apiActiveWindow();
}

void Focus(ZvWindow* window)
{
    if (window && window->view)
        wndPlatform().Focus(window->view);
}

// The window shows the drawing's visible block, or its model space.
void ShowDrawing(ZvWindow* window, ZvDbDrawing& drawing, bool visible)
{
    if (!window)
        return;
    window->SetClipRectsEdit(false);
    ZvDbBlock* block = visible ? drawing.VisibleBlock() : nullptr;
    window->SetBlock(block ? block : drawing.Blocks().FirstBlock(), true);
    Focus(window);
}

std::u16string Filter(const std::vector<ApiFilterEntry>& entries)
{
    std::u16string filter;
    for (const ApiFilterEntry& e : entries)
        filter += e.filter;
    return filter.empty() ? std::u16string(kPlugNativeFilter) : filter;
}

// The progress box of a file operation with a window, while the switch is on.
class FileProgress {
public:
    FileProgress(const ZvWindow* window, YqWindowRef owner, std::u16string_view text)
    {
        if (!window || !apiEngine().globals.fileProgress)
            return;
        box = std::make_unique<ProgressBox>(apiMakeProgressView());
        box->SetText(text);
        box->Create(kApiFileProgressHeight, kApiFileProgressWidth, reinterpret_cast<YqWindowHandle>(owner),
                    wndState().messageCaption);
    }
    ~FileProgress() { Close(); }
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    ProgressBox* Box() const { return box.get(); }
    void Close()
    {
        if (box)
            box->Close();
        box.reset();
    }

private:
    std::unique_ptr<ProgressBox> box;
};

// A drawing in use keeps its content: the raiser of its event, or a busy window showing it, still
// works on it.
bool Replaceable(const ZvDbDrawing& drawing)
{
    return !apiDrawingInUse(drawing);
}

// After a load with a window, the external drawings are read again; those that failed are told.
void ReloadXrefs(ZvDbDrawing& drawing, YqWindowRef owner)
{
    const int32_t failed = dbXrefLoadAll();
    drawing.UpdateXrefs(nullptr);
    if (failed == 0)
        return;
    const std::u16string text = yqFormatPrintf(yqLangText(u"XREF_NOTLOAD"), {failed, dbXrefCount()});
    yqMessageBox(owner, text, wndState().messageCaption, kMbOk | kMbIconInformation);
}

// The stream of a drawing in memory of its own; empty when it cannot be written.
std::vector<uint8_t> WriteToMemory(ZvDbDrawing& drawing, size_t slack)
{
    const uint32_t size = drawing.MeasureStream(nullptr, 0);
    if (size == 0)
        return {};
    std::vector<uint8_t> bytes(size_t{size} + slack);
    if (drawing.MeasureStream(bytes.data(), static_cast<uint32_t>(bytes.size())) != size)
        return {};
    bytes.resize(size);
    return bytes;
}

// Reads a stream in memory; a failed read leaves a new drawing.
bool LoadBlock(ZvDbDrawing& drawing, const void* memory, intptr_t size, ZvWindow* window)
{
    const bool fits = memory && size > 0 && static_cast<uintmax_t>(size) <= std::numeric_limits<uint32_t>::max();
    if (fits && drawing.LoadFromMemory(memory, static_cast<uint32_t>(size))) {
        if (window) {
            ShowDrawing(window, drawing, true);
            drawing.OnLoaded();
        }
        return true;
    }
    if (!fits)
        drawing.InitNew();
    apiState().customErrorText = yqLangText(u"API_CANT_LOAD_MEMORY");
    StoreCodeUnlessSet(CAD_ERR_FILELOAD);
    ShowDrawing(window, drawing, false);
    return false;
}

} // namespace

ApiDrawingState& apiDrawingState()
{
    static ApiDrawingState state;
    return state;
}

extern "C" ZVAPI int32_t ZVCALL zvDrwNew(ZVHANDLE hDrw, const ZVCHAR* szFileName, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ClearErrors();
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || !Replaceable(*drawing))
            return 0;
        ZvWindow* window = apiFindWindow(hZvWnd);
        if (window)
            window->SetBlock(nullptr, true);
        drawing->InitNew();
        if (!apiText(szFileName).empty())
            drawing->SetFileName(apiText(szFileName));
        ShowDrawing(window, *drawing, false);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwLoad(ZVHANDLE hDrw, const ZVCHAR* szFileName, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ClearErrors();
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || !Replaceable(*drawing))
            return 0;
        ZvWindow* window = apiFindWindow(hZvWnd);
        const YqWindowRef owner = OwnerOf(window);
        ApiEngineState& engine = apiEngine();

        std::u16string name(apiText(szFileName));
        bool fromRecent = false;
        if (name.empty() || name == kWordDialog) {
            if (!wndModal(window, {drawing}, [&] { return dlgOpenDrawing(owner, Filter(engine.openFilters), name); })) {
                apiState().errorCode = CAD_ERR_USERCANCEL;
                Focus(window);
                return 0;
            }
        } else if (name == kWordRecent) {
            if (wndModal(window, {drawing}, [&] { return dlgRecentFiles(name, 0, kApiRecentIcon, owner); }) != kIdOk) {
                apiState().errorCode = CAD_ERR_USERCANCEL;
                Focus(window);
                return 0;
            }
            fromRecent = true;
        }
        CGeRect recentView;
        const bool hasRecentView =
            fromRecent && engine.mru.GetView(name, recentView.left, recentView.bottom, recentView.right, recentView.top);

        if (window) {
            apiMruRememberWindow(*window, window->View().visible, false);
            window->SetBlock(nullptr, true);
        }
        FileProgress progress(window, owner, yqLangText(u"API_LOADING_FILE"));
        std::u16string message;
        const bool loaded = drawing->Load(name, message, progress.Box());
        progress.Close();
        if (window)
            ReloadXrefs(*drawing, owner);

        if (loaded) {
            engine.mru.AddFile(name, drawing->recentFile);
            ShowDrawing(window, *drawing, true);
            if (window) {
                if (hasRecentView && !drawing->recentFile)
                    window->ZoomRect(recentView, true);
                drawing->OnLoaded();
            }
            TellImportNote(window, owner, name, message);
            return 1;
        }
        apiState().customErrorText = message;
        if (apiState().errorCode == 0) {
            apiState().errorCode = CAD_ERR_FILELOAD;
            std::u16string text = yqFormatPrintf(yqLangText(u"CANT_FILE_LOAD"), {name});
            if (!message.empty())
                text += u"\n" + message;
            yqMessageBox(owner, text, wndState().messageCaption, kMbOk | kMbIconError);
        }
        drawing->InitNew();
        ShowDrawing(window, *drawing, false);
        return 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwLoadMem(ZVHANDLE hDrw, const void* pMem, intptr_t MemSize, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || !Replaceable(*drawing))
            return 0;
        return LoadBlock(*drawing, pMem, MemSize, apiFindWindow(hZvWnd)) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwInsert(ZVHANDLE hDrw, const ZVCHAR* szFileName, int32_t Overwrite,
                                            ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        apiState().errorCode = 0;
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || !Replaceable(*drawing))
            return 0;
        ZvWindow* window = apiFindWindow(hZvWnd);
        const YqWindowRef owner = OwnerOf(window);
        std::u16string name(apiText(szFileName));
        if (name.empty() || name == kWordDialog) {
            if (!wndModal(window, {drawing}, [&] { return dlgOpenDrawing(owner, Filter(apiEngine().openFilters), name); })) {
                apiState().errorCode = CAD_ERR_USERCANCEL;
                return 0;
            }
        } else if (name == kWordRecent) {
            // A file chosen from the list is not inserted: the list is for opening drawings.
            if (wndModal(window, {drawing}, [&] { return dlgRecentFiles(name, 0, kApiRecentIcon, owner); }) != kIdOk)
                apiState().errorCode = CAD_ERR_USERCANCEL;
            return 0;
        }
        FileProgress progress(window, owner, yqLangText(u"API_LOADING_FILE"));
        std::u16string message;
        const bool inserted = drawing->InsertFile(name, message, Overwrite, owner, progress.Box());
        progress.Close();
        if (!inserted) {
            apiState().customErrorText = message;
            StoreCodeUnlessSet(CAD_ERR_FILELOAD);
            return 0;
        }
        if (window) {
            Focus(window);
            window->UpdateFromBlock(nullptr);
            window->RecalcExtents();
            window->ZoomExtents();
        }
        TellImportNote(window, owner, name, message);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwCopy(ZVHANDLE hDrw, ZVHANDLE hDrwSrc)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* target = apiFindDrawing(hDrw);
        ZvDbDrawing* source = apiCheckDrawing(hDrwSrc);
        if (!target || !source || !Replaceable(*target))
            return 0;
        const std::vector<uint8_t> bytes = WriteToMemory(*source, kCopySlack);
        if (bytes.empty()) {
            StoreCodeUnlessSet(CAD_ERR_FILELOAD);
            return 0;
        }
        if (!LoadBlock(*target, bytes.data(), static_cast<intptr_t>(bytes.size()), nullptr))
            return 0;
        target->SetIdFromText(u"");
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwSave(ZVHANDLE hDrw, const ZVCHAR* szFileName, int32_t bBak, uintptr_t hZvWnd)
{
    return apiGuard(0, [&] {
        // A drawing window's handle is looked up first; a system window is the owner only.
        ZvWindow* window = hZvWnd <= std::numeric_limits<ApiHandle>::max()
                               ? apiFindWindow(static_cast<ApiHandle>(hZvWnd))
                               : nullptr;
        YqWindowRef owner = OwnerOf(window);
        if (!window && apiIsSystemWindow(hZvWnd))
            owner = hZvWnd;
        ClearErrors();
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        std::u16string name(apiText(szFileName));
        if (name.empty()) {
            apiState().errorCode = CAD_ERR_FILENAME;
            return 0;
        }
        ApiEngineState& engine = apiEngine();
        const std::u16string filter = Filter(engine.saveFilters);
        if (name == kWordOrigin)
            name = drawing->FileName();
        if (name.empty() || name == kWordDialog) {
            if (!wndModal(window, {drawing}, [&] { return dlgSaveDrawing(drawing->FileName(), owner, filter, name); })) {
                apiState().errorCode = CAD_ERR_USERCANCEL;
                return 0;
            }
        }
        // The file keeps a picture of the window's view, only of a window showing this drawing.
        std::vector<uint8_t> preview;
        if (window && window->GetDrawing() == drawing) {
            preview = apiWindowPicture(*window, kDrwPreviewWidth, kDrwPreviewHeight);
            // The painting may reach the host, which may close the window or delete the drawing.
            drawing = apiCheckDrawing(hDrw);
            if (!drawing)
                return 0;
            window = apiFindWindow(static_cast<ApiHandle>(hZvWnd));
        }
        FileProgress progress(window, owner, yqLangText(u"API_SAVING_FILE"));
        if (!dbNameEqual(name, drawing->FileName()))
            engine.mru.AddFile(name, drawing->recentFile);
        else if (bBak)
            yqBackupFile(name);

        const bool shows = window && window->Block() && window->GetDrawing() == drawing;
        ZvDbBlock* current = shows ? window->Block() : drawing->VisibleBlock();
        if (!current)
            current = drawing->Blocks().FirstBlock();
        drawing->SetVisibleBlock(current, true);
        const bool saved = drawing->Save(progress.Box(), name, preview, static_cast<intptr_t>(owner));
        drawing->SetVisibleBlock(nullptr, false);

        if (window && window->GetDrawing() == drawing)
            apiMruRememberWindow(*window, window->View().visible, true);
        progress.Close();
        if (!saved) {
            yqMessageBox(owner, yqLangFormat(u"API_CANT_SAVE_FILE", {u"s"}, {name}), wndState().messageCaption,
                         kMbOk | kMbIconError);
            StoreCodeUnlessSet(CAD_ERR_FILESAVE);
        }
        Focus(window);
        return saved ? 1 : 0;
    });
}

// The stream's size plus 8, asked with no memory first; memory shorter than that takes nothing
// and gives 0, so nothing is written past the host's block.
extern "C" ZVAPI intptr_t ZVCALL zvDrwSaveMem(ZVHANDLE hDrw, void* pMem, intptr_t MemSize)
{
    return apiGuard(intptr_t{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return intptr_t{0};
        const uint32_t needed = drawing->MeasureStream(nullptr, 0);
        if (!pMem || needed == 0)
            return static_cast<intptr_t>(needed);
        if (MemSize < static_cast<intptr_t>(needed))
            return intptr_t{0};
        const uint32_t written = drawing->MeasureStream(pMem, needed);
        return static_cast<intptr_t>(written == needed ? written : 0);
    });
}
