// The splitter bar's window: creation, placement, painting and the drag with its screen feedback.
#include "engine/base/win32/splitterwindow.h"

#include "engine/base/win32/message_point.h"
#include "engine/base/win32/window_class.h"

#include <array>

// Runs a thin child window that lets the user drag a pane border. A press takes the screen's
// device context and the mouse capture, each move shifts an inverted bar over the screen, and the
// release changes the target size and posts a message to the parent. The bar does not move itself:
// the parent has to lay out its panes and call Resize. Every way out of a drag goes through
// EndDrag, which must erase the feedback before it drops the screen and the brush.
CYqCtrlDiv::~CYqCtrlDiv()
{
    EndDrag();
    if (window) {
        const HWND closing = window;
        if (!DestroyWindow(closing))
            SetWindowLongPtrW(closing, GWLP_USERDATA, 0);
    }
}

HWND CYqCtrlDiv::Create(HINSTANCE instance, bool newVertical, HWND newParent, int32_t* newTarget)
{
    // An existing window is returned as it is; the new orientation, parent and target are ignored.
    if (window)
        return window;
    parent = newParent;
    vertical = newVertical;
    cursor = LoadCursorW(nullptr, IDC_SIZEWE);
    target = newTarget;
    // Each successful or failed creation resets this, so SetGrow has to follow Create.
    grow = true;
    place = YqPixelRect{};
    // No class cursor: the bar sets its own on every mouse move.
    if (!yqRegisterWindowClass(instance, kClassName, yqBoundWindowProc<CYqCtrlDiv>, nullptr, false))
        return nullptr;
    const HWND made = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, kSplitterCreateSize,
                                      kSplitterCreateSize, parent, nullptr, instance, this);
    if (!made)
        return nullptr;
    place = YqPixelRect{0, 0, kSplitterCreateSize, kSplitterCreateSize};
    ShowWindow(made, SW_SHOW);
    return made;
}

void CYqCtrlDiv::Resize(int32_t length, int32_t x, int32_t y)
{
    if (!window)
        return;
    // Stored before the move, because MoveWindow repaints at once and PaintInto takes its size
    // from place.
    place = yqSplitterPlace(vertical, length, x, y);
    MoveWindow(window, x, y, place.Width(), place.Height(), TRUE);
}

void CYqCtrlDiv::PaintInto(HDC dc) const
{
    const RECT all{0, 0, place.Width(), place.Height()};
    const GdiBrush face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    FillRect(dc, &all, face.Get());
    if (edgeLine) {
        const GdiPen pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
        const SelectedObject selected(dc, pen.Get());
        // LineTo leaves out its end point: on a bar 3 wide and 200 high this draws column 2 from
        // row 0 to 198.
        MoveToEx(dc, all.right - 1, 0, nullptr);
        LineTo(dc, all.right - 1, all.bottom - 1);
    }
}

LRESULT CYqCtrlDiv::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
        if (enabled)
            OnLButtonDown(lParam);
        break;
    case WM_MOUSEMOVE:
        if (enabled)
            OnMouseMove(lParam);
        break;
    case WM_LBUTTONUP:
        if (enabled && dragging)
            OnLButtonUp(lParam);
        break;
    case WM_CAPTURECHANGED:
        // A drag whose capture went elsewhere (another window, a dialog, a task switch) ends here.
        EndDrag();
        break;
    case WM_NCDESTROY: {
        // Runs while window is still set, since EndDrag compares it with the capture holder.
        EndDrag();
        const HWND destroyed = window;
        SetWindowLongPtrW(destroyed, GWLP_USERDATA, 0);
        window = nullptr;
        return DefWindowProcW(destroyed, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CYqCtrlDiv::OnPaint()
{
    const PaintDc dc(window);
    if (dc.Get())
        PaintInto(dc.Get());
}

void CYqCtrlDiv::OnLButtonDown(LPARAM lParam)
{
    EndDrag();
    pressX = yqLParamX(lParam);
    pressY = yqLParamY(lParam);
    lastX = kSplitterNoFeedback;
    lastY = kSplitterNoFeedback;
    // A null window means the whole screen, so the feedback can be drawn outside the bar and over
    // other child windows.
    screenDc.emplace(nullptr);
    if (!*screenDc) {
        screenDc.reset();
        return;
    }
    // One WORD per row, as CreateBitmap expects each row to fill a multiple of 16 bits.
    static constexpr std::array<WORD, 8> kChecker{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const GdiBitmap bits(CreateBitmap(8, 8, 1, 1, kChecker.data()));
    pattern = GdiBrush(CreatePatternBrush(bits.Get()));
    dragging = true;
    // Keeps moves and the release coming once the pointer leaves the narrow bar; their coordinates
    // may then be negative.
    SetCapture(window);
}

int32_t CYqCtrlDiv::DistanceTo(LPARAM lParam) const
{
    return yqSplitterDistance(vertical, pressX, pressY, yqLParamX(lParam), yqLParamY(lParam));
}

void CYqCtrlDiv::InvertFeedback(int32_t left, int32_t top) const
{
    if (!screenDc || !pattern)
        return;
    const HDC dc = screenDc->Get();
    const SelectedObject brush(dc, pattern.Get());
    // PATINVERT is an exclusive or, so a second call at the same corner restores the pixels.
    // Drawing and erasing must therefore use the same size and pattern.
    PatBlt(dc, left, top, place.Width(), place.Height(), PATINVERT);
}

void CYqCtrlDiv::OnMouseMove(LPARAM lParam)
{
    if (cursor)
        SetCursor(cursor);
    if (!dragging)
        return;
    const YqPixelRect moved = yqSplitterFeedback(vertical, place, DistanceTo(lParam));
    POINT corner{moved.left, moved.top};
    // The feedback is computed in the parent's client coordinates, like place, but drawn in screen
    // coordinates.
    MapWindowPoints(parent, nullptr, &corner, 1);
    if (lastX != kSplitterNoFeedback || lastY != kSplitterNoFeedback)
        InvertFeedback(lastX, lastY);
    InvertFeedback(corner.x, corner.y);
    lastX = corner.x;
    lastY = corner.y;
}

void CYqCtrlDiv::OnLButtonUp(LPARAM lParam)
{
    const int32_t distance = DistanceTo(lParam);
    if (target)
        yqSplitterApplyDrag(*target, distance, grow);
    // Ends the drag before the parent is told, so the inverted bar is gone when the new layout is
    // painted. Posting lets this handler finish first.
    EndDrag();
    PostMessageW(parent, WM_USER, kSplitterDoneMessage, 0);
}

void CYqCtrlDiv::EndDrag()
{
    if (!dragging && !screenDc)
        return;
    // Cleared first: releasing the capture sends WM_CAPTURECHANGED back here.
    dragging = false;
    if (lastX != kSplitterNoFeedback || lastY != kSplitterNoFeedback)
        InvertFeedback(lastX, lastY);
    lastX = kSplitterNoFeedback;
    lastY = kSplitterNoFeedback;
    screenDc.reset();
    pattern.Reset();
    // After WM_CAPTURECHANGED another window may hold the capture, and releasing it would take it
    // from that window.
    if (window && GetCapture() == window)
        ReleaseCapture();
}
