// The frame window: its parts made through the engine's exports, their layout, the window
// procedure, the toolbar from the button catalogue and the frame commands.
#include "engine/api/win32/cadframe_win32.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/base/win32/window_class.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_state.h"

#include <string>

namespace {

// The pointer carries no length, so the text must end in a null, as the literals passed in this
// code do.
const ZVCHAR* Word(std::u16string_view word)
{
    return reinterpret_cast<const ZVCHAR*>(word.data());
}

// Falls back to the running program's module when the engine has none recorded.
HINSTANCE FrameInstance()
{
    const auto module = static_cast<HINSTANCE>(apiEngine().module);
    return module ? module : GetModuleHandleW(nullptr);
}

} // namespace

CCadFrame::~CCadFrame()
{
    // Cleared first, so IsValid already answers false while the parts are being taken down.
    validity = 0;
    FreeParts();
    if (window) {
        // DestroyWindow sends messages before it returns; with the user data cleared the window no
        // longer points at an object that is half gone.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
        window = nullptr;
    }
}

// The order matters: the property window is unlinked before the drawing window goes, and the
// drawing window goes before the drawing it shows. Every handle is set to 0, so a second call
// finds nothing to free.
void CCadFrame::FreeParts()
{
    if (statusBar)
        zvDeleteStatbar(statusBar);
    statusBar = 0;
    if (drawingWindow) {
        zvWndSetProps(drawingWindow, 0);
        zvDeleteWindow(drawingWindow);
    }
    drawingWindow = 0;
    if (drawing)
        zvDeleteDrawing(drawing);
    drawing = 0;
    if (propWindow)
        zvDeleteProps(propWindow);
    propWindow = 0;
    splitter.reset();
    toolbar.reset();
}

// Makes the parts in the order they need one another: the property window is linked to the drawing
// window, and the new drawing is shown in it. A false answer leaves the parts made so far in the
// members, where the destructor frees them.
bool CCadFrame::Create(HWND parent)
{
    const HINSTANCE instance = FrameInstance();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = yqBoundWindowProc<CCadFrame>;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    if (!yqRegisterWindowClassEx(wc))
        return false;
    // The frame goes along as the creation parameter. The calls below use window, which is not
    // assigned here, so the bound procedure has to set it during creation.
    if (!CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, kCadFrameStartLeft,
                         kCadFrameStartTop, kCadFrameStartWidth, kCadFrameStartHeight, parent, nullptr, instance,
                         this))
        return false;
    if (flags & CAD_WS2_STATBAR)
        MakeStatusBar();
    drawingWindow = zvCreateWindow(window, cadFrameWindowStyle(flags));
    if (!drawingWindow)
        return false;
    zvPropPutBool(drawingWindow, CAD_PROP_WND_SELECT, 1);
    zvPropPutBool(drawingWindow, CAD_PROP_WND_SELBYRECT, 1);
    if (flags & CAD_WS2_COORDS)
        zvPropPutBool(drawingWindow, CAD_PROP_WND_COORDS, 1);
    if (flags & CAD_WS2_PROPWND)
        MakePropWindow();
    drawing = zvCreateDrawing();
    if (!drawing || !zvDrwNew(drawing, Word(u""), drawingWindow))
        return false;
    if (flags & CAD_WS2_TOOLBAR)
        MakeToolbar();
    exportWalk.Clear();
    zvWndSetFocus(drawingWindow);
    return true;
}

void CCadFrame::MakeStatusBar()
{
    statusBar = zvCreateStatbar(reinterpret_cast<uintptr_t>(window));
    // A frame without a status bar still works: the handle stays 0 and Layout counts a height of 0
    // for it.
    if (!statusBar)
        return;
    for (const CadFrameCell& cell : kCadFrameCells)
        zvStatbarCell(statusBar, cell.key, cell.x);
}

// The property window in the pane, linked to the frame's drawing window; without one (it could not
// be made) the drawing window takes the frame's whole width and no splitter is shown.
void CCadFrame::MakePropWindow()
{
    propWindow = zvCreateProps(window);
    if (!propWindow)
        return;
    zvWndSetProps(drawingWindow, propWindow);
    splitter = std::make_unique<CYqCtrlDiv>();
    // The splitter gets the address of paneWidth, the value Layout reads, so the frame has to
    // outlive it.
    if (!splitter->Create(FrameInstance(), true, window, &paneWidth))
        splitter.reset();
}

void CCadFrame::MakeToolbar()
{
    for (const CadFrameButton& entry : cadFrameCatalogue()) {
        const std::u16string tooltip(yqLangText(entry.key));
        buttons.Add(std::make_unique<CTbButton>(entry.command, entry.bitmap, tooltip, entry.label));
    }
    // Without the bitmaps (a library built without its resources) the buttons show no pictures
    // but still work.
    CYqCtrlToolbar::MakeImageLists(static_cast<HINSTANCE>(apiEngine().module), buttons);
    toolbar = std::make_unique<CYqCtrlToolbar>(FrameInstance());
    // The toolbar keeps to the full button set but shows only the commands added below. The set is
    // passed by address; it is declared before the toolbar in the class and so is destroyed after
    // it.
    toolbar->SetButtonSet(&buttons);
    for (const int32_t command : cadFrameToolbarCommands())
        toolbar->AddButton(command);
    toolbar->SetCommandTarget(window);
    if (!toolbar->Create(window))
        toolbar.reset();
}

// Collects the sizes of the parts that exist, lets cadFrameLayout work out the places and then
// moves each part. A missing toolbar or status bar counts as height 0. A client rectangle starts
// at 0, 0, so right and bottom are its width and height.
void CCadFrame::Layout()
{
    if (!window)
        return;
    RECT client{};
    GetClientRect(window, &client);
    CadFrameParts parts;
    parts.propWindow = propWindow != 0;
    parts.paneWidth = paneWidth;
    parts.toolbarHeight = toolbar && toolbar->Window() ? toolbar->LayoutHeight() : 0;
    parts.statusHeight = statusBar ? zvPropGetInt(0, CAD_PROP_G_SBARHEIGHT) : 0;
    const CadFrameLayout layout = cadFrameLayout(client.right, client.bottom, parts);
    if (parts.toolbarHeight > 0)
        toolbar->Resize(layout.toolbar.width, layout.toolbar.height);
    const WndPlace& d = layout.drawing;
    zvWndResize(drawingWindow, d.x, d.y, d.width, d.height);
    if (propWindow) {
        const WndPlace& p = layout.props;
        zvPropsResize(propWindow, p.x, p.y, p.width, p.height);
        // The property window can exist without a splitter when that one could not be made.
        if (splitter)
            splitter->Resize(layout.splitter.height, layout.splitter.x, layout.splitter.y);
    }
    if (statusBar) {
        const WndPlace& s = layout.status;
        zvStatbarResize(statusBar, s.x, s.y, s.width, s.height);
    }
}

void CCadFrame::ShowMessage(std::u16string_view key)
{
    yqAnswers().AskMessageBox(reinterpret_cast<YqWindowRef>(window), yqLangText(key), wndState().messageCaption,
                              kMbOk | kMbIconError);
    zvWndSetFocus(drawingWindow);
}

bool CCadFrame::SaveChangesAllows()
{
    // A handle that finds no drawing, or a drawing without changes, needs no question.
    const ZvDbDrawing* const current = apiFindDrawing(drawing);
    if (!current || !current->modified)
        return true;
    const std::u16string name =
        current->FileName().empty() ? std::u16string(yqLangText(u"APP_NONAME")) : current->FileName();
    const int32_t answer =
        yqAnswers().AskMessageBox(reinterpret_cast<YqWindowRef>(window),
                                  yqFormatPrintf(yqLangText(u"APP_SAVECHANGES"), {name}), wndState().messageCaption,
                                  kMbYesNoCancel | kMbIconQuestion);
    zvWndSetFocus(drawingWindow);
    if (answer == kIdCancel)
        return false;
    // No gives the changes up and answers true. Yes answers true only when the save succeeds, so a
    // save that answers 0 keeps the drawing in place.
    return answer != kIdYes || zvDrwSave(drawing, Word(u"<Origin>"), 1, drawingWindow) != 0;
}

// True means that the command is known to the frame, not that it succeeded; false lets the window
// procedure pass the message on.
bool CCadFrame::RunCommand(int32_t command)
{
    const std::optional<CadFrameCommand> found = cadFrameCommand(command);
    if (!found)
        return false;
    switch (found->action) {
    case CadFrameAction::FileNew:
        if (SaveChangesAllows())
            zvDrwNew(drawing, Word(u""), drawingWindow);
        zvWndRedraw(drawingWindow);
        break;
    case CadFrameAction::FileOpen: zvDrwLoad(drawing, Word(u"<Dialog>"), drawingWindow); break;
    case CadFrameAction::FileRecent: zvDrwLoad(drawing, Word(u"<Recent>"), drawingWindow); break;
    case CadFrameAction::FileSave: zvDrwSave(drawing, Word(u"<Origin>"), 1, drawingWindow); break;
    case CadFrameAction::FileSaveAs: zvDrwSave(drawing, Word(u"<Dialog>"), 1, drawingWindow); break;
    case CadFrameAction::Print:
    case CadFrameAction::WindowCommand:
        zvWndExeCommand(drawingWindow, found->windowCommand, found->parameter);
        break;
    case CadFrameAction::JumpLines:
        zvWndExeCommand(drawingWindow, found->windowCommand, 0);
        // The button takes its state from the window after the command has run, so the two agree
        // even when the command changed nothing.
        if (toolbar)
            toolbar->PressButton(command, zvPropGetBool(drawingWindow, CAD_PROP_WND_JUMPLINES) != 0);
        break;
    }
    return true;
}

LRESULT CCadFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept apart because WM_NCDESTROY clears the member before the default procedure still needs
    // the handle.
    const HWND self = window;
    switch (message) {
    case WM_COMMAND:
    case kToolbarCommandMessage:
        // The command is in the low word; the high word is ignored. An unknown command goes on to
        // the default procedure.
        if (RunCommand(LOWORD(wParam)))
            return 0;
        break;
    case WM_USER:
        if (wParam == kCadFrameSplitterMoved) {
            Layout();
            InvalidateRect(self, nullptr, FALSE);
        }
        return 0;
    case WM_NCDESTROY:
        // The host destroyed the frame window with its own: the parts it held die with it, and
        // zv2_Delete frees what they leave.
        SetWindowLongPtrW(self, GWLP_USERDATA, 0);
        // With the member null the destructor skips DestroyWindow and Layout returns at once.
        window = nullptr;
        return DefWindowProcW(self, message, wParam, lParam);
    default: break;
    }
    return DefWindowProcW(self, message, wParam, lParam);
}
