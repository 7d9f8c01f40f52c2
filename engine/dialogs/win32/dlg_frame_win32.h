// The frame's window on Win32: a layout table built into a template in memory with its texts from
// the language table, and the one dialog procedure every dialog on the frame shares. A dialog
// gives only its own part: where it goes, how its controls are filled and read, its own commands.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/dlg_template_win32.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The layout as a template: caption (the key's text, or title when the layout has no key) and
// every control of its kind with its key's text.
DlgTemplate dlgBuildTemplate(const DlgLayout& layout, std::u16string_view title);

struct DlgWindowPart {
    // The caption when the layout has no caption key.
    std::u16string_view title;
    // The top-left corner on the screen for a dialog of that size; none centres it on the screen.
    std::function<std::optional<POINT>(HWND dialog, int width, int height)> place;
    // Fills the controls; commands raised meanwhile do nothing.
    std::function<void(HWND dialog)> fill;
    // OK: reads the controls; false keeps the dialog open.
    std::function<bool(HWND dialog)> read;
    // A command of the dialog's own; true when handled.
    std::function<bool(HWND dialog, int id, int code)> command;
    // The colour of a swatch control (a COLORREF), none while the colour does not apply (the
    // button face shows then).
    std::function<std::optional<uint32_t>(int id)> swatch;
    // Takes the colour chosen for a swatch in the colour chooser its press opens (only a colour
    // other than the shown one); none: pressing a swatch chooses nothing.
    std::function<void(int id, uint32_t colour)> swatchChosen;
    // Paints a picture control (DlgKind::Picture) into its rectangle.
    std::function<void(int id, HDC dc, const RECT& rect)> paint;
    // A mouse button pressed over the dialog itself (WM_LBUTTONDOWN, WM_RBUTTONDOWN) at a point of
    // its client area; true when handled.
    std::function<bool(HWND dialog, UINT message, POINT at)> mouse;
    // The layout the dialog keeps for the process: where it was left (and its size, when it
    // resizes); it opens there, or where place puts it (centred without place) the first time.
    // None: placed at every opening.
    DlgKeptLayout* kept = nullptr;
    // The grid control whose column widths go into kept when the dialog closes (0: none).
    int32_t keptGrid = 0;
    // Owner-drawn list items and pictures; true when drawn.
    std::function<bool(const DRAWITEMSTRUCT& item)> drawItem;
    // A notification of a common control (not while filling); true when handled.
    std::function<bool(HWND dialog, const NMHDR& header)> notify;
    // Called before Cancel, Escape or the close box ends the dialog.
    std::function<void(HWND dialog)> closing;
    // Any other message (sizing, moving; WM_SIZE also after the frame laid a resizable dialog out);
    // a value when the dialog handled it.
    std::function<std::optional<INT_PTR>(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)> message;
    // Any command of the dialog's own ends it with its identifier (the question dialog).
    bool ownCommandsEnd = false;
    // What Cancel (and Escape) and the close box end the dialog with.
    intptr_t cancelResult = 0;
    intptr_t closeResult = 0;
    // The code OK ends it with.
    intptr_t okCode = kDlgIdOk;
    // The drawing window whose Help this is (none: no Help event).
    CBaseWnd* window = nullptr;
};

// The open dialog's filling flag set while it lives: a dialog that fills its controls again from
// one of its own commands raises nothing it acts on meanwhile.
class DlgFrameFill {
public:
    explicit DlgFrameFill(HWND dialog);
    ~DlgFrameFill();
    DlgFrameFill(const DlgFrameFill&) = delete;
    DlgFrameFill& operator=(const DlgFrameFill&) = delete;

private:
    std::unique_ptr<DlgFrameState::Fill> held;
};

// Runs the dialog modally over the owner: what it ended with, or -1 when it could not be made.
intptr_t dlgShowFrame(const DlgLayout& layout, HWND owner, DlgWindowPart& part);
// The owner of a drawing window's dialogs: its view, none when it has none.
HWND dlgOwnerOf(const CBaseWnd& window);
// Sends the engine's icons that are set to the dialog.
void dlgSetIcons(HWND dialog);
// The template number of an open dialog of the frame, 0 for any other window.
int32_t dlgTemplateOf(HWND dialog);
// The message that names a field whose text was refused, then the focus on it.
void dlgNameRefusedField(HWND dialog, int32_t controlId, std::u16string_view labelKey);
// A control's whole text.
std::u16string dlgItemText(HWND dialog, int id);
void dlgSetItemText(HWND dialog, int id, std::u16string_view text);
// An owner-drawn list row of the dialogs being painted: its box kept inside the list, filled with
// the colour of its selection, the text colour and the dialog font chosen; the font put back at the end.
class DlgListRowPaint {
public:
    explicit DlgListRowPaint(const DRAWITEMSTRUCT& item);
    ~DlgListRowPaint();
    DlgListRowPaint(const DlgListRowPaint&) = delete;
    DlgListRowPaint& operator=(const DlgListRowPaint&) = delete;
    const RECT& Box() const { return box; }

private:
    HDC dc;
    RECT box;
    HGDIOBJ font = nullptr;
};
// The image save chooser starting in the folder of the current name, else the engine's folder;
// the default extension is libraryExt with the outside image library, else "bmp". True with the
// chosen name.
bool dlgChooseImageFile(HWND dialog, std::u16string& name, std::u16string_view libraryExt);
