// The source editor's Windows view over a TEdBuffer: a fixed-pitch font, scrolling both ways, a
// gutter with line numbers and breakpoint marks, a current-line mark, colours from spans the
// caller supplies, the keys of a text editor with find (Ctrl+F, F3), and the context menu Undo,
// Redo, Cut, Copy, Paste, Delete, Select All. Like an edit control it answers WM_GETTEXT,
// WM_SETTEXT (the text replaced, not an edit), EM_GETMODIFY and EM_SETREADONLY, so that other
// windows and programs can read and set it by messages.
#pragma once

#include "platform/editor/ed_buffer.h"
#include "platform/editor/ed_spans.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

// Commands of the context menu (also sent as WM_COMMAND by a host's own menu).
enum : int {
    kEdCmdUndo = 0xE101, kEdCmdRedo = 0xE102, kEdCmdCut = 0xE103, kEdCmdCopy = 0xE104, kEdCmdPaste = 0xE105,
    kEdCmdDelete = 0xE106, kEdCmdSelectAll = 0xE107,
};

// The Windows clipboard as the buffer's seam.
class TEdWin32Clipboard final : public TEdClipboard {
public:
    explicit TEdWin32Clipboard(HWND owner) : window(owner) {}
    bool SetText(const std::u16string& text) override;
    bool GetText(std::u16string& text) override;

private:
    HWND window;
};

class TEdView {
public:
    static constexpr const wchar_t* kClassName = L"ZvSourceEditor";
    static constexpr int kGutterWidth = 64;  // pixels: line numbers and the breakpoint marks

    TEdView() = default;
    ~TEdView();
    // The view a window of this class belongs to; nullptr for any other window.
    static const TEdView* FromWindow(HWND window);
    TEdView(const TEdView&) = delete;
    TEdView& operator=(const TEdView&) = delete;

    // The host's barrier around every view's window procedure: an error that escapes a message's
    // handling (the view's own, or a handler it calls) never passes through the system's code; the
    // barrier is called inside the catch block with the view's window, and the message answers 0.
    // Without one (null) the error ends there unshown.
    using TErrorBarrier = void (*)(HWND window);
    static void SetErrorBarrier(TErrorBarrier barrier);

    // A child window at the given place; false when it cannot be made.
    bool Create(HWND parent, int id, const RECT& place);
    HWND Window() const { return window; }
    TEdBuffer& Buffer() { return buffer; }

    // Replaces the text (an undo history of its own starts) and scrolls to the top.
    void SetText(std::u16string_view text);
    // After the buffer was swapped for another text (an editor tab of another file): the caret
    // scrolled into view, everything drawn again.
    void Reshow();
    // The colours of every line (a text loaded), or of the lines an edit changed.
    void SetSpans(std::vector<TEdSpan> colours);
    void PatchSpans(TEdSpanPatch patch);
    // Lines (from 0) that carry a breakpoint mark.
    void SetBreakpoints(std::set<size_t> lines);
    const std::set<size_t>& Breakpoints() const { return breakpoints; }
    // The line (from 0) with the current-line mark, scrolled into view; none when negative.
    void SetCurrentLine(long line);
    long CurrentLine() const { return currentLine; }
    // Also answered to EM_SETREADONLY, and shown as ES_READONLY in the window's style as an edit
    // control shows it.
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly; }
    // A click in the gutter: the line (from 0) clicked.
    void OnGutterClick(std::function<void(size_t line)> handler) { gutterClick = std::move(handler); }
    // After each change of the text.
    void OnChange(std::function<void()> handler) { changed = std::move(handler); }
    // The line at a client y-coordinate, and the y of a line's top.
    size_t LineAt(int y) const;
    int LineTop(size_t line) const;
    int LineHeight() const { return lineHeight; }
    int CharWidth() const { return charWidth; }
    void RunCommand(int command);
    // Ctrl+F and F3 (Shift+F3 backwards): the next place of the text selected on one line, or
    // else of the text found last; letter case ignored, past the end on from the start.
    void FindNext(bool backwards);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnKeyDown(WPARAM key);
    void OnChar(wchar_t c);
    void OnClick(int x, int y, bool extend);
    void OnContextMenu(int x, int y);
    void Scroll(long lines);
    void Changed();
    void Redraw() const;
    void ShowCaret();
    TEdPos PosAt(int x, int y) const;
    int ShownColumns() const;

    HWND window = nullptr;
    HFONT font = nullptr;
    int lineHeight = 16;
    int charWidth = 8;
    size_t top = 0;   // first line shown
    size_t left = 0;  // first column shown
    TEdBuffer buffer;
    std::vector<TEdSpan> spans;
    std::u16string lastFound;
    std::set<size_t> breakpoints;
    long currentLine = -1;
    bool readOnly = false;
    std::function<void(size_t)> gutterClick;
    std::function<void()> changed;
    std::unique_ptr<TEdWin32Clipboard> clipboard;
};
