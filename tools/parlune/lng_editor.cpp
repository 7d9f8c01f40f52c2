// The editor's commands over its view.
#include "tools/parlune/lng_editor.h"

#include "tools/parlune/lng_texts.h"
#include "tools/parlune/lng_title.h"

#include "engine/base/yqdialogs.h"
#include "engine/base/yqprintf.h"

#include <unordered_map>
#include <vector>

// An answer from yqDialogAnswer decides by itself, nonzero meaning accepted, and the dialog is
// then not run. Callers read the text from data only after true.
bool lngGetInputText(LngInputData& data)
{
    if (const auto answer = yqDialogAnswer(kLngInputDialogName, &data, 0))
        return *answer != 0;
    return lngRunInputDialog(data);
}

void LngEditor::ShowError(std::u16string_view format, std::u16string_view path) const
{
    yqMessageBox(view.Owner(), yqFormatPrintf(format, {path}), kLngAppTitle, kMbOk | kMbIconError);
}

void LngEditor::SetStringTitle()
{
    view.SetColumnTitle(kLngColumnString,
                        languageName.empty() ? std::u16string(lngText(u"LNG_COLUMN_STRING"))
                                             : yqFormatPrintf(lngText(u"LNG_COLUMN_STRING_OF"), {languageName}));
}

// tagCount is not raised for this row, so the sample does not count as a loaded original when
// ChooseFile checks for one.
void LngEditor::ShowSample()
{
    view.DeleteAllRows();
    auto row = std::make_unique<CLngRow>(this, 1, u"TAG");
    row->SetEscapedText(lngText(u"LNG_SAMPLE_TRANSLATED"), true);
    row->SetEscapedText(lngText(u"LNG_SAMPLE_ORIGINAL"), false);
    view.AddRow(std::move(row));
    view.ShowRows(kLngColumnString);
}

bool LngEditor::OpenOriginal(std::u16string_view path)
{
    // The file is read into a local list first, so one that cannot be loaded leaves the rows,
    // counts and titles as they were.
    LngList list;
    if (!lngFileLoad(path, list)) {
        ShowError(lngText(u"LNG_CANT_LOAD"), path);
        return false;
    }
    view.DeleteAllRows();
    tagCount = 0;
    redefinedCount = 0;
    // By now the old rows are gone and tagCount is 0, so ChooseFile refuses a translation until an
    // original with entries has been opened.
    if (list.entries.Empty()) {
        view.Refresh();
        ShowError(lngText(u"LNG_EMPTY_FILE"), path);
        return false;
    }
    for (const CYqObject* item = list.entries.First(); item; item = item->Next()) {
        const auto* entry = static_cast<const CYqLangStr*>(item);
        auto row = std::make_unique<CLngRow>(this, ++tagCount, entry->Key());
        row->SetEscapedText(entry->Text(), false);
        view.AddRow(std::move(row));
    }
    view.ShowRows(kLngColumnTag);
    originalPath = path;
    view.SetColumnTitle(kLngColumnOriginal,
                        list.name.empty() ? std::u16string(lngText(u"LNG_COLUMN_ORIGINAL"))
                                          : yqFormatPrintf(lngText(u"LNG_COLUMN_ORIGINAL_OF"), {list.name}));
    // The earlier translation went with the old rows, so its language must not stay in the
    // column's title.
    languageName.clear();
    SetStringTitle();
    view.Refresh();
    return true;
}

bool LngEditor::OpenTranslation(std::u16string_view path)
{
    LngList list;
    if (!lngFileLoad(path, list)) {
        ShowError(lngText(u"LNG_CANT_LOAD"), path);
        return false;
    }
    modified = false;
    // Every row is emptied first; otherwise a key that the new file lacks would keep the previous
    // translation's text.
    for (CLngRow* row = view.FirstRow(); row; row = row->NextLngRow())
        row->StoreTranslated(u"");
    // The n-th record of a key goes to the n-th row of that key, so a key that stands twice keeps
    // both of its texts; records of keys without a row are dropped.
    std::unordered_map<std::u16string_view, std::vector<CLngRow*>> rowsOfKey;
    for (CLngRow* row = view.FirstRow(); row; row = row->NextLngRow())
        rowsOfKey[row->Tag()].push_back(row);
    // Counts the records already placed for each key. With two rows and three records of one key,
    // the records go to rows 0 and 1, and the third finds next at 2 and is dropped.
    std::unordered_map<std::u16string_view, size_t> taken;
    for (const CYqObject* item = list.entries.First(); item; item = item->Next()) {
        const auto* entry = static_cast<const CYqLangStr*>(item);
        const auto rows = rowsOfKey.find(entry->Key());
        if (rows == rowsOfKey.end())
            continue;
        size_t& next = taken[rows->first];
        if (next < rows->second.size())
            rows->second[next++]->SetEscapedText(entry->Text(), true);
    }
    view.ShowRows(kLngColumnTag);
    translatedPath = path;
    // Must come after the rows are filled, since it compares their texts.
    redefinedCount = CountRedefined();
    languageName = list.name;
    SetStringTitle();
    view.Refresh();
    return true;
}

bool LngEditor::ChooseFile(bool translated)
{
    // Translated texts are placed by the original's keys, so without rows there is nowhere to put
    // them.
    if (translated && tagCount == 0) {
        yqMessageBox(view.Owner(), lngText(u"LNG_LOAD_ORIGINAL_FIRST"), kLngAppTitle, kMbOk | kMbIconError);
        return false;
    }
    // Either file replaces the texts typed so far.
    if (!ConfirmSave())
        return false;
    std::u16string fileName;
    int32_t filterIndex = 1;
    // The dialog works on a copy; dialogFolder itself moves on only after a file has opened.
    std::u16string folder = dialogFolder;
    if (!yqOpenFileDialog(folder, view.Owner(), kLngFilter, kLngDefaultExt, fileName, filterIndex))
        return false;
    const std::u16string path = lngWithExtension(fileName);
    if (!(translated ? OpenTranslation(path) : OpenOriginal(path)))
        return false;
    UpdateTitle();
    dialogFolder = lngDirOfPath(path);
    return true;
}

// Drops the translation but keeps the original's rows and tagCount. It does not ask about unsaved
// texts, so a caller who wants them offered for saving must call ConfirmSave first.
void LngEditor::Clear()
{
    for (CLngRow* row = view.FirstRow(); row; row = row->NextLngRow())
        row->StoreTranslated(u"");
    translatedPath.clear();
    languageName.clear();
    SetStringTitle();
    view.Refresh();
    redefinedCount = 0;
    modified = false;
    UpdateTitle();
}

bool LngEditor::AskLanguageName()
{
    LngInputData data{view.Owner(), std::u16string(kLngAppTitle), std::u16string(lngText(u"LNG_LANGUAGE_NAME")),
                      languageName};
    if (!lngGetInputText(data))
        return false;
    // A cancelled or empty answer leaves the old name in place, and a long one is cut to
    // kLngNameChars units.
    std::u16string name = data.text.substr(0, kLngNameChars);
    if (name.empty())
        return false;
    languageName = std::move(name);
    SetStringTitle();
    view.Refresh();
    // The name is stored in the file, so changing it alone is already an unsaved change.
    modified = true;
    return true;
}

// Asks for whatever is missing, first the language name and then the path. Cancelling either
// question returns false with nothing written, and through ConfirmSave that also stops the opening
// of another file.
bool LngEditor::Save()
{
    if (languageName.empty() && !AskLanguageName())
        return false;
    std::u16string path = translatedPath;
    if (path.empty()) {
        std::u16string folder = dialogFolder;
        std::u16string fileName;
        if (!yqSaveFileDialog(kLngFilter, folder, view.Owner(), kLngDefaultExt, fileName, nullptr))
            return false;
        path = fileName;
        dialogFolder = lngDirOfPath(path);
    }
    LngList list;
    list.number = kLngSavedNumber;
    list.name = languageName.substr(0, kLangNameKept);
    // No row is skipped, so the saved file holds the keys that are still untranslated too.
    for (const CLngRow* row = view.FirstRow(); row; row = row->NextLngRow())
        lngListAdd(list, row->Tag(), row->GetUnescapedText());
    if (!lngFileSave(list, path)) {
        // The modified flag stays, and a path that could not be written is not taken.
        ShowError(lngText(u"LNG_CANT_SAVE"), path);
        return false;
    }
    // Set before UpdateTitle, which builds the caption from this path.
    translatedPath = path;
    UpdateTitle();
    yqMessageBox(view.Owner(), yqFormatPrintf(lngText(u"LNG_SAVED"), {path}), kLngAppTitle,
                 kMbOk | kMbIconInformation);
    modified = false;
    return true;
}

// True means the caller may replace the texts: nothing was changed, the save succeeded, or the
// user chose No. Any other answer gives false, and so does Yes when the save fails or is
// cancelled.
bool LngEditor::ConfirmSave()
{
    if (!modified)
        return true;
    const std::u16string shown = translatedPath.empty() ? std::u16string(kLngNoName) : translatedPath;
    switch (yqMessageBox(view.Owner(), yqFormatPrintf(lngText(u"LNG_SAVE_CHANGES"), {shown}), kLngPromptTitle,
                         kMbYesNoCancel | kMbIconQuestion)) {
    case kIdYes:
        return Save();
    case kIdNo:
        return true;
    default:
        return false;
    }
}

bool LngEditor::TypeTranslation(CLngRow& row, std::u16string_view display)
{
    // The limit applies to the unescaped text, so a display form with escapes may be longer than
    // kLngTextUnits. The test precedes any change, and a refused text leaves the row as it was.
    if (lngUnescape(display).size() > kLngTextUnits) {
        yqMessageBox(view.Owner(),
                     yqFormatPrintf(lngText(u"LNG_TEXT_TOO_LONG"),
                                    {static_cast<int32_t>(kLngTextUnits)}),
                     kLngAppTitle, kMbOk | kMbIconError);
        return false;
    }
    // Confirming a cell without changing it must not mark the file as modified.
    if (display == row.Translated())
        return true;
    row.StoreTranslated(display);
    modified = true;
    // One edit can raise or lower the count or leave it alone, so it is taken afresh from all rows
    // before the title shows it.
    redefinedCount = CountRedefined();
    UpdateTitle();
    return true;
}

// A row counts when it has a translation that differs from the original: "OK" for "OK" adds
// nothing, nor does an empty text.
int32_t LngEditor::CountRedefined() const
{
    int32_t count = 0;
    for (const CLngRow* row = view.FirstRow(); row; row = row->NextLngRow())
        if (!row->Translated().empty() && row->Translated() != row->Original())
            ++count;
    return count;
}

// OpenOriginal and OpenTranslation change these values without calling this, so whoever calls them
// directly must refresh the caption, as ChooseFile does.
void LngEditor::UpdateTitle() { view.SetCaption(lngTitle(translatedPath, tagCount, redefinedCount)); }
