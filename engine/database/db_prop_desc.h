// ZvPropDesc: one row of the property grid as an entity (or the window's drawing rows) describes
// it: caption, value text, edit kind, flags and the items of a list row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDrawing;
class ZvDbEntity;

// Edit kinds of a row.
inline constexpr int32_t kPropEditCaption = 0; // a group caption
inline constexpr int32_t kPropEditField = 1;
inline constexpr int32_t kPropEditList = 2;
inline constexpr int32_t kPropEditTextBox = 5;
inline constexpr int32_t kPropEditHatchPicker = 6;
inline constexpr int32_t kPropEditHatchPicker2 = 7;
inline constexpr int32_t kPropEditChoice = 8; // two states named by the first two short texts
inline constexpr int32_t kPropEditRgb = 9;    // a true colour, chosen in the colour chooser

// The groups of the property window's rows while nothing is selected; a caption names its group,
// and a drawing row says in which it is listed.
inline constexpr int32_t kPropGroupGeneral = 1;
inline constexpr int32_t kPropGroupBlock = 2;
inline constexpr int32_t kPropGroupView = 3;
inline constexpr int32_t kPropGroupBlockPlace = 4;
inline constexpr int32_t kPropGroupResolution = 7;
inline constexpr int32_t kPropGroupNeedles = 8;

// Flags of ZvPropDesc::Set.
inline constexpr int32_t kPropFlagReadOnly = 0x1;
inline constexpr int32_t kPropFlagSecondOption = 0x2;
inline constexpr int32_t kPropFlagUnavailable = 0x4; // read-only too

inline constexpr size_t kPropCaptionMax = 31;
inline constexpr size_t kPropValueTextMax = 255;
inline constexpr size_t kPropShortTextMax = 15;
inline constexpr size_t kPropShortTexts = 3;

// The item that ends the colour lists of the drawing's rows: the colour dialog.
inline constexpr int32_t kPropItemSelectColor = -100761;
// The last item of the colour list and of the fill-colour list: the window offers more colours.
inline constexpr int32_t kPropItemMoreColors = -100762;
inline constexpr int32_t kPropItemMoreFillColors = -100763;

struct ZvPropDesc {
    // The caption key's text is the caption, "//" and a hint: the caption is cut to 31
    // characters, the hint (after the last "//", cut to 255) becomes the value text. The items
    // are dropped. Returns whether the row is unavailable.
    bool Set(int32_t propId, int32_t kind, std::u16string_view text, int32_t flags);
    void SetCaption(std::u16string_view text) { caption = text; }
    void SetValueText(std::u16string_view text) { valueText = text; }
    // At most 15 characters each.
    void SetShortTexts(std::u16string_view a, std::u16string_view b, std::u16string_view c);
    // A list keeps every item it is given, however many layers, linetypes or fillings there are.
    void AddItem(int32_t value) { items.push_back(value); }
    int32_t ItemCount() const { return static_cast<int32_t>(items.size()); }
    // Items that are serial numbers of records, in the order the row's id chooses: by name
    // (layers, linetypes, text, dimension and point styles) or, for fillings, the empty filling,
    // then the solid one, then the others, each class by name. Other ids keep the order.
    void SortItems(ZvDbDrawing& drawing);

    int32_t id = 0; // 0 for a group caption
    std::u16string caption;
    std::u16string valueText;
    int32_t editKind = kPropEditField;
    bool readOnly = false;
    bool unavailable = false;
    bool secondOption = false;
    int32_t furtherValue = 0;
    std::array<std::u16string, kPropShortTexts> shortTexts;
    // Record serial numbers, positions in the used-colour list or class codes.
    std::vector<int32_t> items;
};

// The lineweight text of a row: "ByLayer", "ByBlock", "Default" (by their first three letters) or
// millimetres; stored through the entity's reporting setter. False, changing nothing, for any
// other text.
bool dbParseEntityLineweight(std::u16string_view text, ZvDbEntity& entity);
