// The layer-order window's stand-in view: no window, distinct fake handles and a record of what it
// was asked, so that the list, the drag and the drop run in the portable tests.
#pragma once

#include "engine/window/wnd_layerwnd.h"

#include <string>
#include <vector>

class LayerWndStandIn final : public LayerWndView {
public:
    bool RegisterWindowClass(WndNativeHandle module) override;
    YqWindowHandle Create(ZvLayerWnd& record, YqWindowHandle owner, const YqPixelRect& outer,
                          std::u16string_view title) override;
    void Destroy(YqWindowHandle window) override;
    bool Measure(YqWindowHandle window, YqPixelRect& outer, int32_t& clientWidth, int32_t& clientHeight) const override;
    void ScreenSize(int32_t& width, int32_t& height) const override;
    void Invalidate(YqWindowHandle window) override;
    void SetScrollBar(YqWindowHandle window, int32_t maximum, int32_t page, int32_t position) override;
    void BeginDrag(YqWindowHandle window, std::u16string_view name, int32_t row) override;
    void DrawMarker(YqWindowHandle window, const YqPixelRect& marker) override;
    void EndDrag(YqWindowHandle window) override;

    // What a test sets: failures, the screen and the frame between outer and client size.
    bool failRegister = false;
    bool failCreate = false;
    int32_t screenWidth = 1280;
    int32_t screenHeight = 1024;
    int32_t frameWidth = 8;
    int32_t frameHeight = 24;

    // What was asked.
    bool registered = false;
    YqWindowHandle live = nullptr;
    YqWindowHandle owner = nullptr;
    ZvLayerWnd* record = nullptr;
    YqPixelRect outer;
    std::u16string title;
    int32_t created = 0;
    int32_t destroyed = 0;
    int32_t invalidated = 0;
    int32_t scrollMax = -1;
    int32_t scrollPage = -1;
    int32_t scrollPosition = -1;
    // The device contexts held now (more than one: a drag took a second), whether the mouse is
    // captured, and the markers drawn.
    int32_t contextsHeld = 0;
    bool captured = false;
    int32_t dragsBegun = 0;
    std::u16string dragName;
    int32_t dragRow = -1;
    std::vector<YqPixelRect> markers;

private:
    int32_t nextHandle = 0x7100;
};
