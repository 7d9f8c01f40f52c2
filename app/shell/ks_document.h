// A document of the program: one engine drawing in one engine window filling one tab sheet, and
// the current-document registration that the program's tools and scripts work on.
#pragma once

#include "app/shell/ks_answers.h"
#include "include/zorvik.h"

#include <cstdint>
#include <string>
#include <string_view>

// A rectangle in pixels of a parent's client area.
struct KsRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The layer every document carries, locked and hidden from the engine's layer dialogs.
inline constexpr std::u16string_view kKsTemplateLayer = u"Template";

// Adds the program's further layers to a new document's drawing. The CAM part fills it at start;
// without one nothing is added.
using KsDocumentLayersHook = void (*)(ZVHANDLE hZvDrw);
void ksSetDocumentLayersHook(KsDocumentLayersHook hook);

class TCADObject {
public:
    // Creates the engine window in the parent (placed on parentRect), the drawing, and fills it
    // from the file when it exists, else from the default template, else empty; then the
    // "Template" layer and the further layers. nonameNumber names a placeholder drawing.
    TCADObject(KsWindowRef parent, std::u16string_view fileName, const KsRect& parentRect, int32_t nonameNumber);
    // Ends the running command and deletes the drawing; the window goes with its sheet.
    ~TCADObject();
    TCADObject(const TCADObject&) = delete;
    TCADObject& operator=(const TCADObject&) = delete;

    void Resize(int32_t left, int32_t top, int32_t width, int32_t height) const;
    void AddTemplateLayer() const;
    // Read from the drawing at every call.
    std::u16string FileName() const;

    KsWindowRef ParentHandle = 0;
    ZVHANDLE hZvWnd = 0;
    ZVHANDLE hZvDrw = 0;
    ZVHANDLE hFirstBlock = 0;
    ZVHANDLE hView = 0;

private:
    void LoadDrawingFile(std::u16string_view name);
    void LoadDefaultTemplate(int32_t nonameNumber);
    void NewEmptyDrawing(int32_t nonameNumber);
    void NamePlaceholder(int32_t nonameNumber) const;
};

// The default template's file: a relative name is taken from the program's folder.
std::u16string ksTemplateFileName();
// The engine's text of a language key (the key itself when the table lacks it).
std::u16string ksEngineText(std::u16string_view key);
// A drawing's file name; empty for a bad handle.
std::u16string ksDrawingFileName(ZVHANDLE hZvDrw);

// Shows "Cant add Layer <name>" in a plain message box.
void ksReportLayerNotAdded(std::u16string_view name);

// The current-document registration.
namespace CADDocument {
extern std::u16string CADFileName;
extern ZVHANDLE hZvWnd;
extern ZVHANDLE hZvDrw;
extern ZVHANDLE hBlock;
// A progress bar for long operations; the main window registers none.
extern void* ProgressBar;
} // namespace CADDocument

void RegisterDocumet(std::u16string_view aFileName, ZVHANDLE ahZvWnd, ZVHANDLE ahZvDrw, ZVHANDLE ahBlock,
                     void* aProgressBar);
