// One row of the editor's grid: a key of the original file with its original and translated texts
// in display form, where a tab shows as "\t", a line feed as "\n" and a backslash that would
// read as an escape as "\\".
#pragma once

#include "engine/base/grid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LngEditor;

// The grid's columns.
inline constexpr int32_t kLngColumnNum = 0;
inline constexpr int32_t kLngColumnTag = 1;
inline constexpr int32_t kLngColumnString = 2;
inline constexpr int32_t kLngColumnOriginal = 3;
inline constexpr int32_t kLngColumnCount = 4;

// The longest key and text of a language file: the reader refuses longer ones, the writer does not
// write them and a longer typed text is refused.
inline constexpr size_t kLngKeyUnits = 40;
inline constexpr size_t kLngTextUnits = 250;

// The display form of a text, and the text of a display form.
std::u16string lngEscape(std::u16string_view text);
std::u16string lngUnescape(std::u16string_view display);

class CLngRow : public CYqTRow {
public:
    // The editor is told of every typed text; it outlives the grid that owns the rows.
    CLngRow(LngEditor* newEditor, int32_t newNumber, std::u16string_view newTag)
        : editor(newEditor), number(newNumber), tag(newTag)
    {
    }

    // Stores a text in display form as the translated or the original text.
    void SetEscapedText(std::u16string_view text, bool translated);
    // The translated text as it is written to a file.
    std::u16string GetUnescapedText() const { return lngUnescape(translatedText); }
    // Stores a display form as it was typed.
    void StoreTranslated(std::u16string_view display) { translatedText = display; }

    bool GetCellText(YqGridWnd* grid, int32_t columnId, std::u16string& text) override;
    // Only the "String" column takes a text, and only through the editor, which may refuse it.
    bool SetCellText(YqGridWnd* grid, int32_t columnId, std::u16string_view text) override;
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override;

    int32_t Number() const { return number; }
    const std::u16string& Tag() const { return tag; }
    const std::u16string& Translated() const { return translatedText; }
    const std::u16string& Original() const { return originalText; }
    CLngRow* NextLngRow() const { return static_cast<CLngRow*>(Next()); }

private:
    LngEditor* editor;
    int32_t number;
    std::u16string tag;
    std::u16string translatedText; // display form
    std::u16string originalText;   // display form
};
