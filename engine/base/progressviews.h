// Views of a progress box without a window: the null view for headless runs and the recording
// view that keeps every opening, paint and closing for tests.
#pragma once

#include "engine/base/progressbox.h"

#include <vector>

class NullProgressView : public ProgressView {
public:
    bool Open(ProgressBox&, YqWindowHandle, std::u16string_view) override;
    bool IsOpen() const override { return open; }
    YqWindowHandle Window() const override { return nullptr; }
    void Paint(const ProgressBox&) override {}
    void Close() override { open = false; }

private:
    bool open = false;
};

// What one paint showed.
struct ProgressFrame {
    std::u16string text;
    std::u16string label;
    uint32_t percent = 0;
    int32_t position = 0;
    bool counterMode = false;
};

class RecordingProgressView : public ProgressView {
public:
    bool Open(ProgressBox& box, YqWindowHandle owner, std::u16string_view caption) override;
    bool IsOpen() const override { return current != nullptr; }
    YqWindowHandle Window() const override { return current ? window : nullptr; }
    void Paint(const ProgressBox& box) override;
    void Close() override
    {
        current = nullptr;
        ++closed;
    }

    // A left-button press at a client point, as the window takes it.
    void Press(int32_t x, int32_t y);

    bool refuseOpen = false; // makes Open fail as a window that cannot be made
    int opened = 0;
    int closed = 0;
    YqWindowHandle lastOwner = nullptr;
    std::u16string lastCaption;
    int32_t openWidth = 0;
    int32_t openHeight = 0;
    std::vector<ProgressFrame> frames;

private:
    ProgressBox* current = nullptr;
    YqWindowHandle window = this; // any non-null value stands for the window
};
