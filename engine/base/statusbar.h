// The engine's status bar: text cells at fixed x positions under host keys, colours, font and
// the paint plan; its window is a platform view behind the StatusBarView interface.
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/base/yqlist.h"
#include "engine/base/yqpixel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CYqStatusBar;

inline constexpr uint32_t kStatusBarSignature = 0x69F46C96;
inline constexpr int32_t kStatusBarHeight = 23;
// A height of this or less is taken as no height at all.
inline constexpr int32_t kStatusBarTooLow = 5;
inline constexpr int32_t kStatusBarCreateSize = 100;
inline constexpr int32_t kStatusBarMinCellX = 2;
// A gap to the next cell this wide or wider (or negative) leaves a cell's width open.
inline constexpr uint32_t kStatusBarMaxCellGap = 2000;
inline constexpr size_t kStatusBarFontFaceUnits = 31;
inline constexpr int32_t kStatusBarTextY = 5;
inline constexpr int32_t kStatusBarFontSize = 15;
inline constexpr int32_t kStatusBarTextIndent = 5;
inline constexpr YqColour kStatusBarFrameColour = yqRgb(128, 128, 180);
inline constexpr YqColour kStatusBarTextColour = yqRgb(0, 0, 0);

// One text cell; its id holds the host's 32-bit key with a zero high half.
class CStbText : public CYqObject {
public:
    CStbText(int32_t key, int32_t newX) : CYqObject(static_cast<uint32_t>(key), 0, 0), x(newX) {}
    static uint64_t IdOfKey(int32_t key) { return static_cast<uint32_t>(key); }
    CStbText* NextCell() const { return static_cast<CStbText*>(Next()); }

    int32_t X() const { return x; }
    // 0 means up to the next cell, or for the last cell up to the bar's end.
    int32_t Width() const { return width; }
    void SetWidth(int32_t value) { width = value; }
    // Null when the cell shows no text.
    const std::u16string* Text() const { return text ? &*text : nullptr; }
    void SetText(std::u16string_view value);

private:
    int32_t x;
    int32_t width = 0;
    std::optional<std::u16string> text;
};

struct YqPixelLine {
    YqPixelPoint from;
    YqPixelPoint to;
    bool operator==(const YqPixelLine&) const = default;
};

struct StatusBarCellPaint {
    YqPixelRect clip;
    YqPixelPoint origin; // top-left of the text
    const std::u16string* text = nullptr;
};

// What the bar paints into its width x height pixels, after the cell widths are settled.
struct StatusBarPaintPlan {
    std::array<YqPixelPoint, 5> frame{};
    std::vector<YqPixelLine> separators;
    std::vector<StatusBarCellPaint> cells;
    bool useFontFace = false; // else the default GUI font
};

// The platform side of a status bar: its child window.
class StatusBarView {
public:
    virtual ~StatusBarView() = default;
    // The system button-face colour, the bar's first background.
    virtual YqColour ButtonFaceColour() const = 0;
    // Creates the visible child window at 0,0 sized 100 x 100; null when it cannot be made.
    virtual YqWindowHandle Create(CYqStatusBar& bar, YqWindowHandle parent) = 0;
    virtual YqWindowHandle Window() const = 0;
    // Moves the window and repaints it.
    virtual void Move(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Marks the whole window for repainting.
    virtual void Invalidate() = 0;
};

class CYqStatusBar {
public:
    // Without a view the bar has no window and cannot make one.
    explicit CYqStatusBar(std::unique_ptr<StatusBarView> newView = nullptr);
    ~CYqStatusBar();
    CYqStatusBar(const CYqStatusBar&) = delete;
    CYqStatusBar& operator=(const CYqStatusBar&) = delete;

    // Status bars a host makes take a handle then.
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::StatusBar;
    using HandleClass = CYqStatusBar;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    // True for a live status bar; a null pointer or a cleared signature is none.
    static bool IsStatusBar(const CYqStatusBar* bar) { return bar && bar->signature == kStatusBarSignature; }
    void ClearSignature() { signature = 0; }

    YqWindowHandle Create(YqWindowHandle parent);
    YqWindowHandle Window() const { return view->Window(); }
    void Resize(int32_t newHeight, int32_t newWidth, int32_t x, int32_t y);
    void Redraw() { view->Invalidate(); }

    void AddCell(int32_t x, int32_t key);
    bool SetCellText(int32_t key, std::u16string_view text);
    CStbText* FindCell(int32_t key) const;
    CStbText* FirstCell() const { return static_cast<CStbText*>(cells.First()); }

    // Gives every open cell that has a following cell its width; done on every paint.
    void SettleCellWidths();
    StatusBarPaintPlan Plan() const;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    // Refuses a height of 5 or less.
    bool SetHeight(int32_t value);
    YqColour BackColour() const { return backColour; }
    void SetBackColour(YqColour value) { backColour = value; }
    YqColour FrameColour() const { return frameColour; }
    void SetFrameColour(YqColour value) { frameColour = value; }
    YqColour TextColour() const { return textColour; }
    void SetTextColour(YqColour value) { textColour = value; }
    int32_t TextY() const { return textY; }
    void SetTextY(int32_t value) { textY = value; }
    // Empty means the default GUI font; cut to 31 characters.
    const std::u16string& FontFace() const { return fontFace; }
    void SetFontFace(std::u16string_view value);
    int32_t FontSize() const { return fontSize; }
    void SetFontSize(int32_t value) { fontSize = value; }

    StatusBarView& View() const { return *view; }

private:
    uint32_t signature = kStatusBarSignature;
    std::unique_ptr<StatusBarView> view;
    int32_t width = 0;
    int32_t height = kStatusBarHeight;
    YqColour backColour;
    YqColour frameColour = kStatusBarFrameColour;
    YqColour textColour = kStatusBarTextColour;
    int32_t textY = kStatusBarTextY;
    std::u16string fontFace;
    int32_t fontSize = kStatusBarFontSize;
    CYqList cells; // of CStbText
    mutable ApiHandleReg handleReg;
};
