// The editor's state and commands, on top of a view of its window: open an original and a
// translation, type texts, name the language, clear, save, and the save prompt before anything
// that would lose typed texts. Every question goes through the answer seam.
#pragma once

#include "tools/parlune/lng_config.h"
#include "tools/parlune/lng_file.h"
#include "tools/parlune/lng_row.h"

#include "engine/base/yqanswer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kLngFilter = u"Language file  (*.lng)|*.lng|";
inline constexpr std::u16string_view kLngDefaultExt = u"lng";
inline constexpr std::u16string_view kLngNoName = u"noname";
inline constexpr std::u16string_view kLngPromptTitle = u"Parlune";
// The language name typed in the dialog.
inline constexpr size_t kLngNameChars = 30;

// The one-line input dialog (1971) as the answer seam sees it.
inline constexpr std::u16string_view kLngInputDialogName = u"lngInputDialog";
struct LngInputData {
    YqWindowRef owner = 0;
    std::u16string title;
    std::u16string prompt;
    std::u16string text; // in: shown; out: typed
};
// Asks the seam, then shows the dialog (implemented once for Windows; elsewhere nothing is shown).
bool lngGetInputText(LngInputData& data);
bool lngRunInputDialog(LngInputData& data);

// What the editor needs of its window and grid.
class ILngView {
public:
    virtual ~ILngView() = default;
    virtual YqWindowRef Owner() const = 0;
    virtual void DeleteAllRows() = 0;
    virtual void AddRow(std::unique_ptr<CLngRow> row) = 0;
    // The rows in the order they were added.
    virtual CLngRow* FirstRow() const = 0;
    virtual void SetColumnTitle(int32_t columnId, std::u16string_view title) = 0;
    // The cell cursor on the column, the grid rebuilt and the first row selected.
    virtual void ShowRows(int32_t columnId) = 0;
    virtual void Refresh() = 0;
    virtual void SetCaption(std::u16string_view caption) = 0;
};

class LngEditor {
public:
    explicit LngEditor(ILngView& newView) : view(newView) {}

    // The sample row of a grid before any file is opened.
    void ShowSample();
    bool OpenOriginal(std::u16string_view path);
    bool OpenTranslation(std::u16string_view path);
    // "Open..." (translated) or "Open Original...": the save prompt first when texts are unsaved.
    bool ChooseFile(bool translated);
    void Clear();
    bool AskLanguageName();
    bool Save();
    // Whether the window may close (or the program end): the save prompt when texts are unsaved.
    bool ConfirmSave();
    // A text typed into the "String" column; a text longer than a file can carry is refused with
    // a message.
    bool TypeTranslation(CLngRow& row, std::u16string_view display);
    int32_t CountRedefined() const;
    void UpdateTitle();

    bool Modified() const { return modified; }
    int32_t TagCount() const { return tagCount; }
    int32_t RedefinedCount() const { return redefinedCount; }
    const std::u16string& LanguageName() const { return languageName; }
    const std::u16string& TranslatedPath() const { return translatedPath; }
    const std::u16string& OriginalPath() const { return originalPath; }
    void SetPaths(std::u16string_view translated, std::u16string_view original)
    {
        translatedPath = translated;
        originalPath = original;
    }
    std::u16string dialogFolder;

private:
    void ShowError(std::u16string_view format, std::u16string_view path) const;
    void SetStringTitle();

    ILngView& view;
    std::u16string translatedPath;
    std::u16string originalPath;
    std::u16string languageName;
    bool modified = false;
    int32_t tagCount = 0;
    int32_t redefinedCount = 0;
};
