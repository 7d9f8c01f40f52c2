// Views of a status bar without a window: the null view, which never makes one, and the
// recording view that stands for a window and keeps what was asked of it, for tests.
#pragma once

#include "engine/base/statusbar.h"

#include <vector>

// The button face of the usual system colours.
inline constexpr YqColour kStatusBarNullFace = yqRgb(240, 240, 240);

class NullStatusBarView : public StatusBarView {
public:
    YqColour ButtonFaceColour() const override { return kStatusBarNullFace; }
    YqWindowHandle Create(CYqStatusBar&, YqWindowHandle) override { return nullptr; }
    YqWindowHandle Window() const override { return nullptr; }
    void Move(int32_t, int32_t, int32_t, int32_t) override {}
    void Invalidate() override {}
};

class RecordingStatusBarView : public StatusBarView {
public:
    YqColour ButtonFaceColour() const override { return face; }
    YqWindowHandle Create(CYqStatusBar& bar, YqWindowHandle parent) override;
    YqWindowHandle Window() const override { return window; }
    void Move(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void Invalidate() override { ++invalidated; }

    YqColour face = kStatusBarNullFace;
    bool refuseCreate = false; // makes Create fail as a window that cannot be made
    int created = 0;
    YqWindowHandle lastParent = nullptr;
    std::vector<YqPixelRect> moves;
    int invalidated = 0;

private:
    YqWindowHandle window = nullptr;
};
