// The progress box: range, counting, percentage and cancel flag of a long operation, and the
// view interface through which a platform window (or a null or recording view) shows it.
#pragma once

#include "engine/base/yqpixel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ProgressBox;

inline constexpr size_t kProgressTextUnits = 80;
inline constexpr int32_t kProgressMinWidth = 150;
inline constexpr int32_t kProgressMaxWidth = 1000;
inline constexpr int32_t kProgressMinHeight = 50;
inline constexpr int32_t kProgressMaxHeight = 500;
// A left-button press at client x and y within these bounds sets the cancel flag.
inline constexpr int32_t kProgressCancelFirst = 1;
inline constexpr int32_t kProgressCancelLast = 9;

inline constexpr YqColour kProgressBackColour = yqRgb(200, 200, 200);
inline constexpr YqColour kProgressTextColour = yqRgb(0, 0, 0);
inline constexpr YqColour kProgressFrameColour = yqRgb(128, 0, 0);
inline constexpr YqColour kProgressFrameFill = yqRgb(190, 190, 190);
inline constexpr YqColour kProgressBarColour = yqRgb(128, 255, 255);
inline constexpr YqColour kProgressLabelColour = yqRgb(200, 0, 0);

// What the box paints into a client area of w x h pixels.
struct ProgressPaintPlan {
    YqPixelPoint textAnchor; // centre of the text's top edge
    YqPixelRect frame;       // outlined in the frame colour, filled with the frame fill
    bool hasBar = false;
    YqPixelRect bar;         // filled with the bar colour
    YqPixelPoint labelAnchor; // centre of the label's baseline
    std::u16string label;    // "57%" or, in counter mode, the count
};

// The platform side of a progress box: its window, painting and message dispatch.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Opens the window of box.Width() x box.Height() centred over the owner; false when it
    // cannot be made. The view keeps the box to paint it and to set its cancel flag.
    virtual bool Open(ProgressBox& box, YqWindowHandle owner, std::u16string_view caption) = 0;
    virtual bool IsOpen() const = 0;
    virtual YqWindowHandle Window() const = 0;
    // Paints the box into its window, then dispatches the messages waiting for that window.
    virtual void Paint(const ProgressBox& box) = 0;
    virtual void Close() = 0;
};

class ProgressBox {
public:
    // Without a view the box is headless: it opens, counts and paints nothing.
    explicit ProgressBox(std::unique_ptr<ProgressView> newView = nullptr);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    void Init();
    // Opens the box when none is open; the size is kept within 150..1000 x 50..500.
    bool Create(int32_t newHeight, int32_t newWidth, YqWindowHandle owner, std::u16string_view caption);
    void SetRange(int32_t a, int32_t b);
    // Advances by one; true when it repainted.
    bool Step();
    // Paints and dispatches the box's own pending messages.
    void Paint();
    bool Close();
    bool IsOpen() const { return view->IsOpen(); }
    YqWindowHandle Window() const { return view->Window(); }

    // The line above the bar, cut to 80 characters; shown on the next paint.
    void SetText(std::u16string_view value);
    const std::u16string& Text() const { return text; }
    // An absolute position is set by storing position - 1 and stepping.
    void SetPosition(int32_t value) { position = value; }
    int32_t Position() const { return position; }
    int32_t Low() const { return low; }
    int32_t High() const { return high; }
    int64_t Span() const { return span; }
    uint32_t Percent() const { return percent; }
    bool CounterMode() const { return counterMode; }
    int32_t StepValue() const { return step; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    bool Cancelled() const { return cancel; }
    void SetCancel() { cancel = true; }
    // True when a left-button press at this client point is a cancel.
    static bool IsCancelPoint(int32_t x, int32_t y);

    // The top-left corner that centres a box of this size on the owner's rectangle.
    static YqPixelPoint Placement(const YqPixelRect& owner, int32_t boxWidth, int32_t boxHeight);
    ProgressPaintPlan Plan(int32_t clientWidth, int32_t clientHeight) const;
    std::u16string Label() const;

    ProgressView& View() const { return *view; }

private:
    std::unique_ptr<ProgressView> view;
    int32_t width = 0;
    int32_t height = 0;
    std::u16string text;
    int32_t low = 0;
    int32_t high = 1;
    int64_t span = 1; // wide enough for the full 32-bit range
    int32_t position = 0;
    uint32_t percent = 0;
    bool cancel = false;
    bool counterMode = false;
    int32_t step = 1;
};
