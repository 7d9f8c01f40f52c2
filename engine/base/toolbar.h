// The toolbar's buttons without a window: the button descriptions a frame can choose from
// (CTbButton in a YqToolButtonSet), the records, tooltips and label texts of the buttons on the
// toolbar, and the greys of a button bitmap that give way to the button face.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqpixel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

inline constexpr int32_t kToolbarCapacity = 100;
inline constexpr size_t kToolbarTextUnits = 1500; // every label and its terminator
inline constexpr size_t kTbButtonTextLength = 23;
inline constexpr size_t kTbButtonTooltipLength = 63;
inline constexpr int32_t kToolbarButtonWidth = 25;
inline constexpr int32_t kToolbarButtonHeight = 24;
inline constexpr int32_t kToolbarFlatExtra = 2;
inline constexpr int32_t kToolbarRaisedExtra = 5;
inline constexpr int32_t kToolbarImageSize = 16;
inline constexpr int32_t kToolbarImageRoom = 100;
// The record states and styles of the toolbar control.
inline constexpr uint8_t kToolbarStateEnabled = 0x04;
inline constexpr uint8_t kToolbarStyleButton = 0x00;
inline constexpr uint8_t kToolbarStyleSeparator = 0x01;
// A record without a label.
inline constexpr intptr_t kToolbarNoText = -1;
// Bitmap greys that stand for the button face: (192, 192, 192) and (255, 254, 253).
inline constexpr YqColour kToolbarFaceGrey = yqRgb(192, 192, 192);
inline constexpr YqColour kToolbarFaceWhite = yqRgb(255, 254, 253);

// One button a frame can put on its toolbar; command id 0 stands for a separator.
class CTbButton : public CYqObject {
public:
    // The tooltip is cut to 63 characters, the text to 23.
    CTbButton(int32_t newCommandId, int32_t newBitmapResource, std::u16string_view newTooltip,
              std::u16string_view newText);

    int32_t CommandId() const { return commandId; }
    const std::u16string& Text() const { return text; }
    const std::u16string& Tooltip() const { return tooltip; }
    int32_t BitmapResource() const { return bitmapResource; }
    int32_t ImageIndex() const { return imageIndex; }
    void SetImageIndex(int32_t value) { imageIndex = value; }
    bool OnToolbar() const { return onToolbar; }
    void SetOnToolbar(bool value) { onToolbar = value; }
    CTbButton* NextButton() const { return static_cast<CTbButton*>(Next()); }

private:
    int32_t commandId;
    std::u16string text;
    std::u16string tooltip;
    int32_t bitmapResource;
    int32_t imageIndex = 0;
    bool onToolbar = false;
};

// The buttons a frame offers and the image list made of their bitmaps by the platform.
class YqToolButtonSet {
public:
    using ImageList = std::unique_ptr<void, void (*)(void*)>;

    CTbButton* FirstButton() const { return static_cast<CTbButton*>(buttons.First()); }
    // The first entry with that command id, or null.
    CTbButton* Find(int32_t commandId) const;
    // Takes the button; null when the list refused it.
    CTbButton* Add(std::unique_ptr<CTbButton> button) { return buttons.Append(std::move(button)); }
    size_t Count() const { return buttons.Count(); }

    void* Images() const { return images.get(); }
    void SetImages(ImageList list) { images = std::move(list); }

private:
    CYqList buttons;
    ImageList images{nullptr, [](void*) {}};
};

// One button on the toolbar, as the toolbar control takes it.
struct YqToolbarRecord {
    int32_t image = 0;
    int32_t command = 0;
    uint8_t state = 0;
    uint8_t style = 0;
    intptr_t text = kToolbarNoText; // index of its label among the labels
};

// The buttons on a toolbar: at most 100 records with their tooltips and labels.
class CYqToolbarButtons {
public:
    void SetButtonSet(YqToolButtonSet* set) { buttonSet = set; }
    YqToolButtonSet* ButtonSet() const { return buttonSet; }

    // Puts the set's button of that command id on the toolbar (id 0: the set's separator entry);
    // false when the toolbar is full or the set has no such entry. With labels the button's text
    // (a blank when empty) is appended when it fits.
    bool AddButton(int32_t commandId, bool withTexts);
    void RemoveAll();
    // Replaces tooltip number index; an index outside the 100 tooltips is refused.
    bool SetTooltip(int32_t index, std::u16string_view text);
    // The tooltip of record index, null outside the records.
    const std::u16string* Tooltip(int32_t index) const;
    // The tooltip of the record with that command id, null when the id is not on the toolbar.
    const std::u16string* TooltipOfCommand(int32_t commandId) const;
    // The set's entry of a command id that is on the toolbar.
    CTbButton* FindButton(int32_t commandId) const;

    int32_t ButtonCount() const { return buttonCount; }
    std::span<const YqToolbarRecord> Records() const { return {records.data(), static_cast<size_t>(buttonCount)}; }
    // The labels, each followed by its terminator, as the control's string list takes them.
    std::span<const char16_t> Texts() const { return {texts.data(), textLength}; }
    int32_t ButtonWidth() const { return buttonWidth; }
    int32_t ButtonHeight() const { return buttonHeight; }
    // The height the owner reserves for the toolbar.
    int32_t LayoutHeight(bool flat) const;

private:
    std::array<YqToolbarRecord, kToolbarCapacity> records{};
    std::array<std::u16string, kToolbarCapacity> tooltips;
    int32_t buttonCount = 0;
    YqToolButtonSet* buttonSet = nullptr;
    int32_t buttonWidth = kToolbarButtonWidth;
    int32_t buttonHeight = kToolbarButtonHeight;
    std::array<char16_t, kToolbarTextUnits> texts{};
    size_t textLength = 0;
    intptr_t textCount = 0;
};

// Gives every pixel of a 24-bit bitmap (blue, green, red bytes; rows of stride bytes) that is one
// of the two face greys the button-face colour.
void yqToolbarFaceReplace(std::span<uint8_t> pixels, int32_t width, int32_t height, size_t stride, YqColour face);
