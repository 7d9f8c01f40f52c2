// The document object and the registration.
#include "app/shell/ks_document.h"

#include "app/shell/ks_texts.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"

#include <filesystem>

namespace {

// Read at the end of each TCADObject constructor, so a hook set later does not reach documents
// that already exist.
KsDocumentLayersHook gKsDocumentLayers = nullptr;

bool KsFileExists(std::u16string_view name)
{
    if (name.empty())
        return false;
    std::error_code error;
    // The overload with an error code does not throw: a folder, a missing file or an unreadable
    // path all give false, and the constructor then turns to the template.
    return std::filesystem::is_regular_file(std::filesystem::path(std::u16string(name)), error);
}

} // namespace

namespace CADDocument {
std::u16string CADFileName;
// Copies of handles that own nothing. TCADObject neither fills nor clears them, so whoever changes
// the current document has to register it again.
ZVHANDLE hZvWnd = 0;
ZVHANDLE hZvDrw = 0;
ZVHANDLE hBlock = 0;
void* ProgressBar = nullptr;
} // namespace CADDocument

void RegisterDocumet(std::u16string_view aFileName, ZVHANDLE ahZvWnd, ZVHANDLE ahZvDrw, ZVHANDLE ahBlock,
                     void* aProgressBar)
{
    // A snapshot of the name: it does not follow a later renaming of the drawing, while
    // TCADObject::FileName() does.
    CADDocument::CADFileName = aFileName;
    CADDocument::hZvWnd = ahZvWnd;
    CADDocument::hZvDrw = ahZvDrw;
    CADDocument::hBlock = ahBlock;
    CADDocument::ProgressBar = aProgressBar;
}

void ksSetDocumentLayersHook(KsDocumentLayersHook hook)
{
    gKsDocumentLayers = hook;
}

std::u16string ksEngineText(std::u16string_view key)
{
    const ZVCHAR* text = zvStrGet(cuStrToWChar(key).get());
    // The engine's text is copied at once, its characters taken as 16-bit units. A null answer
    // gives the key back, so a caller has something to show.
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string(key);
}

std::u16string ksDrawingFileName(ZVHANDLE hZvDrw)
{
    const ZVCHAR* text = zvPropGetStr(hZvDrw, CAD_PROP_DRW_FILENAME);
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

void ksReportLayerNotAdded(std::u16string_view name)
{
    ksMessageBox(0, ksTextWith(u"KS_LAYER_NOT_ADDED", {name}), u"", kKsMbOk);
}

TCADObject::TCADObject(KsWindowRef parent, std::u16string_view fileName, const KsRect& parentRect,
                       int32_t nonameNumber)
    : ParentHandle(parent)
{
    hZvWnd = zvCreateWindow(reinterpret_cast<void*>(parent), CAD_WS_VIEWTABS | CAD_WS_RULERS);
    Resize(parentRect.left, parentRect.top, parentRect.width, parentRect.height);
    zvPropPutBool(hZvWnd, CAD_PROP_WND_COORDS, 1);
    hZvDrw = zvCreateDrawing();
    zvPropPutBool(hZvWnd, CAD_PROP_WND_SELECT, 1);
    zvPropPutBool(hZvWnd, CAD_PROP_WND_SELBYRECT, 1);
    // A name whose file is missing is passed over without a message: the document then starts from
    // the template, or empty when the settings name none.
    if (KsFileExists(fileName))
        LoadDrawingFile(fileName);
    else if (!DefaultTemplate.empty())
        LoadDefaultTemplate(nonameNumber);
    else
        NewEmptyDrawing(nonameNumber);
    // Follows the loading, because the layer is first looked up in what the file or template
    // brought along.
    AddTemplateLayer();
    if (gKsDocumentLayers)
        gKsDocumentLayers(hZvDrw);
}

TCADObject::~TCADObject()
{
    // The running command is ended while its drawing still exists; commands such as Sketch keep a
    // handle of the drawing's block.
    zvWndExeCommand(hZvWnd, CAD_CMD_RESET, 0);
    if (hZvDrw > 0) {
        zvDeleteDrawing(hZvDrw);
        hZvDrw = 0;
    }
}

void TCADObject::Resize(int32_t left, int32_t top, int32_t width, int32_t height) const
{
    zvWndResize(hZvWnd, left, top, width, height);
}

std::u16string TCADObject::FileName() const
{
    return ksDrawingFileName(hZvDrw);
}

void TCADObject::LoadDrawingFile(std::u16string_view name)
{
    zvDrwLoad(hZvDrw, cuStrToWChar(name).get(), hZvWnd);
    // Asked for only after loading, since the blocks come with the content.
    hFirstBlock = zvDrwGetFirstObject(hZvDrw, CAD_OBJ_BLOCK);
}

// The settings name the template relative to the program's folder by default; the process's
// current folder moves with the file dialogs, so a relative name is taken from the program's folder.
std::u16string ksTemplateFileName()
{
    const std::filesystem::path name(DefaultTemplate);
    // The two parts are joined as plain text, so AppPath() has to end with its separator. An
    // absolute name is used unchanged.
    return name.is_relative() ? AppPath() + DefaultTemplate : DefaultTemplate;
}

void TCADObject::LoadDefaultTemplate(int32_t nonameNumber)
{
    zvDrwLoad(hZvDrw, cuStrToWChar(ksTemplateFileName()).get(), hZvWnd);
    // Set after the load, so that FileName() answers the placeholder and not the template's own
    // file.
    NamePlaceholder(nonameNumber);
    hFirstBlock = zvDrwGetFirstObject(hZvDrw, CAD_OBJ_BLOCK);
}

void TCADObject::NewEmptyDrawing(int32_t nonameNumber)
{
    zvDrwNew(hZvDrw, cuStrToWChar(u"").get(), hZvWnd);
    NamePlaceholder(nonameNumber);
    hFirstBlock = zvDrwGetFirstObject(hZvDrw, CAD_OBJ_BLOCK);
}

void TCADObject::NamePlaceholder(int32_t nonameNumber) const
{
    // If the engine's text were "Noname", number 3 would give "Noname3". This sets a property of
    // the drawing and writes no file.
    const std::u16string name = ksEngineText(kKsKeyNoname) + cuIntToStr(nonameNumber);
    zvPropPutStr(hZvDrw, CAD_PROP_DRW_FILENAME, cuStrToWChar(name).get());
}

void TCADObject::AddTemplateLayer() const
{
    const auto name = cuStrToWChar(kKsTemplateLayer);
    // A loaded drawing may already carry the layer; it is then reused, and one is added only when
    // the lookup gives 0.
    ZVHANDLE layer = zvDrwGetObjectByName(hZvDrw, CAD_OBJ_LAYER, name.get());
    if (layer == 0)
        layer = zvDrwAddLayer(hZvDrw, name.get(), nullptr, 0, 0);
    // The flags are set on a found layer too, so one that was stored unlocked is locked again. On
    // failure the user is told and the document is still completed.
    if (layer > 0) {
        zvPropPutBool(layer, CAD_PROP_LAYER_NODLG, 1);
        zvPropPutBool(layer, CAD_PROP_LAYER_LOCKED, 1);
    } else {
        ksReportLayerNotAdded(kKsTemplateLayer);
    }
}
