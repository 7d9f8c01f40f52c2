// The main window's four docks and its ten toolbars of action buttons: a toolbar is dragged by its
// grip to another dock or off the docks, where it floats in a small window of its own; closing that
// window docks it again where it was last docked.
#pragma once

#include "app/shell/ks_toolbar_docks.h"
#include "app/shell/ks_toolbar_layout.h"
#include "app/shell/win32/ks_win32.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TKsActionList;

inline constexpr wchar_t kKsClassDock[] = L"TTBDock";
inline constexpr wchar_t kKsClassToolbar[] = L"TTBToolbar";
inline constexpr wchar_t kKsClassFloating[] = L"TTBFloatingWindow";
// The grip's width across the toolbar: pressed there, the toolbar is dragged.
inline constexpr int kKsToolbarGrip = 9;

class KsToolbarDocks {
public:
    // relayout lays the main window out again after a toolbar moved.
    KsToolbarDocks(HWND main, HFONT font, const TKsActionList& actions, std::function<void()> relayout);
    ~KsToolbarDocks();
    KsToolbarDocks(const KsToolbarDocks&) = delete;
    KsToolbarDocks& operator=(const KsToolbarDocks&) = delete;

    void SetLayout(const KsToolbarLayout& layout);
    const KsToolbarLayout& Layout() const { return layout; }
    // Places the docks along the edges of the client rectangle and their toolbars on them; the
    // rectangle that is left.
    RECT Place(RECT client);
    // Every button takes its action's enabled, checked and visible state.
    void ApplyStates(const TKsActionList& actions);

    // The grip of a toolbar was released at that screen point, grabbed at that offset from the
    // toolbar's corner: docked where the point is over a dock, floating there otherwise.
    void Drop(size_t toolbar, POINT screen, POINT grab);
    // The floating window of a toolbar was closed.
    void FloatingClosed(size_t toolbar);
    HWND Main() const { return main; }
    // Whether the toolbar stands upright (its grip at the top).
    bool Vertical(size_t toolbar) const { return toolbar < bars.size() && bars[toolbar].vertical; }
    // The hint of a button of that toolbar.
    const wchar_t* Hint(size_t toolbar, int id) const;

private:
    struct Bar {
        HWND frame = nullptr;
        HWND toolbar = nullptr;
        HWND floating = nullptr;
        bool vertical = false;
        int columns = 1; // of a vertical toolbar too tall for its dock
        // The hint of each button: its action's caption.
        std::vector<std::pair<int, std::wstring>> hints;
    };
    void Orient(Bar& bar, bool vertical, int columns = 1);
    // A vertical toolbar in as few columns as keep it within that length.
    void FitColumns(Bar& bar, int length);
    SIZE FrameSize(const Bar& bar) const;
    void Float(size_t index, POINT at);
    void Redock(size_t index, HWND dock);

    HWND main;
    HFONT font;
    std::function<void()> relayout;
    std::array<HWND, 4> docks{};
    // Where each dock catches a dropped toolbar, in the main window's client coordinates.
    std::array<RECT, 4> catches{};
    std::array<RECT, 4> dockRects{};
    std::array<KsDockArrangement, 4> arrangements{};
    std::array<Bar, std::size(kKsToolbars)> bars{};
    KsToolbarLayout layout = ksDefaultToolbarLayout();
};
