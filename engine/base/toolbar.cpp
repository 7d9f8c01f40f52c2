// The toolbar's button descriptions, the records, tooltips and labels of its buttons, and the
// face greys of its bitmaps.
#include "engine/base/toolbar.h"

#include <algorithm>

// Keeps the contents of a toolbar in fixed arrays that can be handed to the toolbar control.
// AddButton looks a command up in the button set and fills the record, tooltip and label at the
// next free place; RemoveAll empties the toolbar again. Both keep the OnToolbar flag of the set's
// entries in step with the records. The set is only pointed to, so it has to outlive its use here.
// yqToolbarFaceReplace stands apart and recolours bitmap pixels.
CTbButton::CTbButton(int32_t newCommandId, int32_t newBitmapResource, std::u16string_view newTooltip,
                     std::u16string_view newText)
    : commandId(newCommandId), text(newText.substr(0, kTbButtonTextLength)),
      tooltip(newTooltip.substr(0, kTbButtonTooltipLength)), bitmapResource(newBitmapResource)
{
}

CTbButton* YqToolButtonSet::Find(int32_t commandId) const
{
    for (CTbButton* button = FirstButton(); button; button = button->NextButton())
        if (button->CommandId() == commandId)
            return button;
    return nullptr;
}

bool CYqToolbarButtons::AddButton(int32_t commandId, bool withTexts)
{
    if (buttonCount >= kToolbarCapacity || !buttonSet)
        return false;
    CTbButton* const entry = buttonSet->Find(commandId);
    if (!entry)
        return false;
    YqToolbarRecord& record = records[static_cast<size_t>(buttonCount)];
    record = YqToolbarRecord{};
    record.state = kToolbarStateEnabled;
    // A separator keeps command 0 and no label, and its entry is not flagged as being on the
    // toolbar. The tooltip is cleared because RemoveAll leaves old strings in their places.
    if (commandId == 0) {
        record.style = kToolbarStyleSeparator;
        tooltips[static_cast<size_t>(buttonCount)].clear();
        ++buttonCount;
        return true;
    }
    record.image = entry->ImageIndex();
    record.command = commandId;
    record.style = kToolbarStyleButton;
    if (withTexts) {
        const std::u16string_view label = entry->Text().empty() ? std::u16string_view(u" ") : entry->Text();
        // The terminator needs room too. With labels of the full 23 characters 62 fit, using 1488
        // of the 1500 units; the next button is still added, but its record keeps kToolbarNoText.
        if (textLength + label.size() + 1 <= texts.size()) {
            std::copy(label.begin(), label.end(), texts.begin() + static_cast<std::ptrdiff_t>(textLength));
            textLength += label.size();
            texts[textLength++] = u'\0';
            // The control numbers its strings in the order they came, which skips separators.
            record.text = textCount++;
        }
    }
    tooltips[static_cast<size_t>(buttonCount)] = entry->Tooltip();
    entry->SetOnToolbar(true);
    ++buttonCount;
    return true;
}

void CYqToolbarButtons::RemoveAll()
{
    // The flags go first, since Records() covers only buttonCount records and would be empty after
    // the reset below.
    for (const YqToolbarRecord& record : Records())
        if (record.command != 0 && buttonSet)
            if (CTbButton* const entry = buttonSet->Find(record.command))
                entry->SetOnToolbar(false);
    records.fill(YqToolbarRecord{});
    buttonCount = 0;
    textLength = 0;
    textCount = 0;
}

bool CYqToolbarButtons::SetTooltip(int32_t index, std::u16string_view text)
{
    // The limit is the capacity, not buttonCount, but Tooltip() shows a text only once its index
    // has a record, and AddButton overwrites the place.
    if (index < 0 || index >= kToolbarCapacity)
        return false;
    tooltips[static_cast<size_t>(index)] = std::u16string(text);
    return true;
}

const std::u16string* CYqToolbarButtons::Tooltip(int32_t index) const
{
    if (index < 0 || index >= buttonCount)
        return nullptr;
    return &tooltips[static_cast<size_t>(index)];
}

const std::u16string* CYqToolbarButtons::TooltipOfCommand(int32_t commandId) const
{
    // Separators all carry command 0, so 0 names no particular record.
    if (commandId == 0)
        return nullptr;
    for (int32_t i = 0; i < buttonCount; ++i)
        if (records[static_cast<size_t>(i)].command == commandId)
            return &tooltips[static_cast<size_t>(i)];
    return nullptr;
}

CTbButton* CYqToolbarButtons::FindButton(int32_t commandId) const
{
    if (commandId == 0 || !buttonSet)
        return nullptr;
    // Being in the set is not enough: the entry is returned only when a record on the toolbar has
    // its command.
    for (const YqToolbarRecord& record : Records())
        if (record.command == commandId)
            return buttonSet->Find(commandId);
    return nullptr;
}

int32_t CYqToolbarButtons::LayoutHeight(bool flat) const
{
    if (buttonCount == 0)
        return 0;
    // With the default height of 24 this gives 26 for a flat toolbar and 29 for a raised one.
    return buttonHeight + (flat ? kToolbarFlatExtra : kToolbarRaisedExtra);
}

void yqToolbarFaceReplace(std::span<uint8_t> pixels, int32_t width, int32_t height, size_t stride, YqColour face)
{
    // The signs are tested before the casts, which would turn a negative size into a huge one. A
    // row of 16 pixels needs a stride of at least 48 bytes.
    if (width <= 0 || height <= 0 || stride < static_cast<size_t>(width) * 3)
        return;
    const auto rgbAt = [&](size_t at) {
        return yqRgb(pixels[at + 2], pixels[at + 1], pixels[at]);
    };
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        const size_t start = row * stride;
        // Stops at the first row that does not fit; rows already done stay changed. The last row
        // may lack its padding, since only its pixels are counted.
        if (start + static_cast<size_t>(width) * 3 > pixels.size())
            return;
        for (size_t column = 0; column < static_cast<size_t>(width); ++column) {
            const size_t at = start + column * 3;
            const YqColour colour = rgbAt(at);
            if (colour == kToolbarFaceGrey || colour == kToolbarFaceWhite) {
                // The colour holds red in its lowest byte while the bitmap starts with blue, so a
                // face of 0x332211 is written as 33, 22, 11.
                pixels[at] = static_cast<uint8_t>((face >> 16) & 0xFF);
                pixels[at + 1] = static_cast<uint8_t>((face >> 8) & 0xFF);
                pixels[at + 2] = static_cast<uint8_t>(face & 0xFF);
            }
        }
    }
}
