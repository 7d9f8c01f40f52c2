// The tab bar: a row of tabs (CYqBaseTab) laid out on a scrolling strip, with scroll and close
// buttons at its right end. The owner derives from CYqCtrlTabs and answers its six questions; the
// window is a platform view behind TabBarView.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqpixel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CYqCtrlTabs;

inline constexpr size_t kTabCaptionLength = 64;
inline constexpr size_t kTabTooltipLength = 256;
inline constexpr size_t kTabButtonTooltipLength = 31;
inline constexpr size_t kTabFaceLength = 31;
// Scroll that shows the first tab 13 pixels in; the strip never scrolls further left.
inline constexpr int32_t kTabScrollHome = -13;
// The buttons' room at the bar's right end: tabs are shown left of width - 50.
inline constexpr int32_t kTabButtonsRoom = 50;
// The current tab is scrolled to lie this far inside the visible limit.
inline constexpr int32_t kTabKeepInside = 15;
inline constexpr uint32_t kTabTimerScrollLeft = 101;
inline constexpr uint32_t kTabTimerScrollRight = 102;
inline constexpr int32_t kTabMaxScrollStep = 50;
inline constexpr int32_t kTabNoButton = -1;
inline constexpr int32_t kTabButtonLeft = 0;
inline constexpr int32_t kTabButtonRight = 1;
inline constexpr int32_t kTabButtonClose = 2;
// A button reacts in a 13 x 14 box at its position and is framed 14 x 15.
inline constexpr int32_t kTabButtonHitWidth = 13;
inline constexpr int32_t kTabButtonHitHeight = 14;
inline constexpr int32_t kTabButtonGlyphHeight = 15;

// Measures a text in a font of the face, cell height and weight.
class TabTextMeasurer {
public:
    virtual ~TabTextMeasurer() = default;
    virtual int32_t TextWidth(std::u16string_view text, std::u16string_view face, int32_t height, bool bold) const = 0;
};

class CYqBaseTab : public CYqObject {
public:
    CYqBaseTab(std::u16string_view newCaption, std::u16string_view newTooltip, void* newUserData, uint64_t newId);

    // A non-empty caption replaces the old one (cut to 64 characters); then the tooltip; both widths
    // become 0.
    void SetTexts(std::u16string_view newCaption, std::u16string_view newTooltip);
    // A non-empty tooltip replaces the old one (cut to 256 characters).
    void SetTooltip(std::u16string_view newTooltip);
    void Measure(const TabTextMeasurer& measurer, std::u16string_view face, int32_t fontHeight, int32_t extra);

    const std::u16string& Caption() const { return caption; }
    // The caption with "*" after it when the tab is modified.
    std::u16string ShownCaption() const;
    const std::u16string& Tooltip() const { return tooltip; }
    int32_t Width() const { return width; }
    int32_t BoldWidth() const { return boldWidth; }
    int32_t Left() const { return left; }
    int32_t Right() const { return right; }
    bool Modified() const { return modified; }
    void SetModified(bool value) { modified = value; }
    bool Hover() const { return hover; }
    void* UserData() const { return userData; }
    CYqBaseTab* NextTab() const { return static_cast<CYqBaseTab*>(Next()); }
    CYqBaseTab* PreviousTab() const { return static_cast<CYqBaseTab*>(Previous()); }

private:
    friend class CYqCtrlTabs;
    std::u16string caption;
    std::u16string tooltip;
    int32_t width = 0;
    int32_t boldWidth = 0;
    int32_t left = 0;
    int32_t right = 0;
    bool modified = false;
    bool hover = false;
    void* userData;
};

// The platform side of a tab bar: its window, timers, capture and tooltip.
class TabBarView : public TabTextMeasurer {
public:
    // Makes the visible child window and its tooltip; null when it cannot be made.
    virtual YqWindowHandle Create(CYqCtrlTabs& bar, YqWindowHandle parent, int32_t x, int32_t y, int32_t width,
                                  int32_t height) = 0;
    virtual YqWindowHandle Window() const = 0;
    // Moves the window (repainting) and fits the tooltip's area to it.
    virtual void Move(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void Invalidate() = 0;
    // Draws only the buttons, straight into the window.
    virtual void RedrawButtons(bool pressed) = 0;
    virtual void StartTimer(uint32_t id, uint32_t milliseconds) = 0;
    virtual void StopTimer(uint32_t id) = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // The tooltip asks again for the shared text.
    virtual void UpdateTooltip() = 0;
    // Asks to be told when the mouse leaves the window.
    virtual void TrackMouseLeave() = 0;
};

struct TabBarColours {
    YqColour background = yqRgb(255, 255, 255);
    YqColour tabFill = yqRgb(245, 241, 211);
    YqColour tabOutline = yqRgb(0, 0, 0);
    YqColour tabText = yqRgb(0, 0, 0);
    YqColour currentFill = yqRgb(200, 200, 200);
    YqColour currentOutline = yqRgb(0, 0, 0);
    YqColour currentText = yqRgb(0, 0, 0);
};

struct TabBarMetrics {
    bool outerFrame = true;
    bool sideLines = true;
    int32_t margin = 0;
    int32_t tabHeight = 17;
    int32_t currentExtra = 3;
    int32_t outerGap = 3;
    int32_t textOffset = 1;
    int32_t currentTextOffset = 3;
    int32_t fontHeight = 13;
    bool upright = false;
};

class CYqCtrlTabs {
public:
    explicit CYqCtrlTabs(std::unique_ptr<TabBarView> newView);
    virtual ~CYqCtrlTabs();
    CYqCtrlTabs(const CYqCtrlTabs&) = delete;
    CYqCtrlTabs& operator=(const CYqCtrlTabs&) = delete;

    // The owner's answers.
    virtual void OnTabRemoved(CYqBaseTab* tab) = 0;
    virtual bool CanDeleteTab(CYqBaseTab* tab) = 0;
    virtual bool OnTabSelect(CYqBaseTab* tab) = 0;
    virtual bool OnCloseButton(CYqBaseTab* tab) = 0;
    virtual void OnContextMenu(CYqBaseTab* tab, YqPixelPoint screen) = 0;
    virtual void OnCommand(uint16_t command) = 0;

    void SetTooltipTexts(std::u16string_view scrollLeft, std::u16string_view scrollRight, std::u16string_view close);
    YqWindowHandle Create(YqWindowHandle parent, int32_t x, int32_t y, int32_t newWidth);
    void Resize(int32_t newWidth, int32_t x, int32_t y);
    void Layout();
    bool SelectTab(CYqBaseTab* tab, bool ask);
    bool CloseTab(CYqBaseTab* tab);
    void RemoveAll();
    CYqBaseTab* FindTab(uint64_t id) const;
    // Appends a tab, measured with the bar's face, font height and current extra.
    CYqBaseTab* AddTab(std::unique_ptr<CYqBaseTab> tab);
    void MeasureTab(CYqBaseTab& tab) const;

    // What the window reports.
    void OnLButtonDown(int32_t x, int32_t y);
    void OnLButtonUp();
    // The press ended without a release over the bar: the capture went elsewhere.
    void OnCaptureLost();
    void OnTimer(uint32_t id);
    void OnMouseMove(int32_t x, int32_t y);
    void OnMouseLeave();
    void OnRButtonDown(int32_t x, int32_t y);
    void OnRButtonUp(YqPixelPoint screen);

    // Layout values the painter uses.
    int32_t BarHeight() const;
    int32_t AttachY() const;
    int32_t OuterY() const;
    bool CanScrollLeft() const { return scroll > kTabScrollHome; }
    bool CanScrollRight() const { return visibleLimit < totalWidth - scroll; }
    // The 6-point outline of an ordinary tab and the 8-point outline of the current tab, in window
    // pixels.
    std::array<YqPixelPoint, 6> TabShape(const CYqBaseTab& tab) const;
    std::array<YqPixelPoint, 8> CurrentTabShape(const CYqBaseTab& tab) const;
    // The fill of a tab under the mouse, lighter (or darker, when already light) than the tab fill.
    static YqColour HoverFill(YqColour tabFill);
    // Row r, column c of a button's 8 x 9 glyph: true where it is drawn.
    static bool GlyphPixel(int32_t button, bool canAct, int32_t column, int32_t row);

    CYqBaseTab* FirstTab() const { return static_cast<CYqBaseTab*>(tabs.First()); }
    CYqBaseTab* CurrentTab() const { return current; }
    size_t TabCount() const { return tabs.Count(); }
    int32_t Scroll() const { return scroll; }
    int32_t ScrollStep() const { return scrollStep; }
    int32_t VisibleLimit() const { return visibleLimit; }
    int32_t TotalWidth() const { return totalWidth; }
    int32_t BarWidth() const { return barWidth; }
    int32_t HotButton() const { return hotButton; }
    bool RightPressed() const { return rightPressed; }
    YqPixelPoint ButtonPosition(int32_t button) const { return buttons[static_cast<size_t>(button)]; }
    bool CloseShown() const { return closeShown; }
    void SetCloseShown(bool value) { closeShown = value; }
    const std::u16string& ButtonTooltip(int32_t button) const { return buttonTooltips[static_cast<size_t>(button)]; }
    const std::u16string& Face() const { return face; }
    void SetFace(std::u16string_view value) { face = std::u16string(value.substr(0, kTabFaceLength)); }
    TabBarMetrics& Metrics() { return metrics; }
    const TabBarMetrics& Metrics() const { return metrics; }
    TabBarColours& Colours() { return colours; }
    const TabBarColours& Colours() const { return colours; }
    TabBarView& View() const { return *view; }

    // Whether the tab is one of the bar's, compared by address only.
    bool HoldsTab(const CYqBaseTab* tab) const;
    // The tab whose screen range holds x (strictly inside for clicks), or null.
    CYqBaseTab* TabAt(int32_t x, bool strict) const;

private:
    void PlaceButtons();
    void SetSharedTooltip(std::u16string_view text) const;
    void EndPress();

    std::unique_ptr<TabBarView> view;
    TabBarMetrics metrics;
    TabBarColours colours;
    int32_t barWidth = 0;
    int32_t scroll = kTabScrollHome;
    int32_t visibleLimit = 0;
    int32_t totalWidth = 0;
    std::u16string face = u"Tahoma";
    int32_t hoveredIndex = -1;
    std::array<YqPixelPoint, 3> buttons{};
    int32_t hotButton = kTabNoButton;
    int32_t scrollStep = 1;
    std::array<std::u16string, 3> buttonTooltips{u"Scroll left", u"Scroll right", u"Close"};
    bool rightPressed = false;
    bool leftPressed = false;
    bool closeShown = true;
    CYqList tabs; // of CYqBaseTab
    CYqBaseTab* current = nullptr;
};
