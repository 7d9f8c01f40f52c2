// The script editor's rule for text typed and not saved.
#include "app/cam/cam_script_box.h"

#include "app/shell/ks_script_debugger.h"

std::u16string TCamScriptBox::SavedElsewhereQuestion(std::u16string_view name)
{
    return u"The script of \"" + std::u16string(name) +
           u"\" was saved in the debugger. The text typed here is not saved and differs from it.\n\n"
           u"Replace the text typed here with the saved script?";
}

std::u16string TCamScriptBox::LeftUnsavedQuestion(std::u16string_view name)
{
    return ksScriptLeftUnsavedQuestion(name);
}

std::u16string TCamScriptBox::NotSavedText(std::u16string_view name, std::u16string_view reason)
{
    return u"The script of \"" + std::u16string(name) + u"\" was not saved: " + std::u16string(reason);
}

bool TCamScriptBox::Show(TEdBuffer& editor, int64_t rowId, std::u16string_view name, std::u16string_view stored)
{
    const bool sameRow = rowId == shownRow;
    if (sameRow && !editor.Modified() && stored == shownStored)
        return false;  // shown already: the caret, the scrolling and the undo history stay
    if (sameRow && editor.Modified()) {
        // Compared with line breaks normalised, so a difference in breaks alone does not count as
        // a change and raises no question.
        if (EdNormaliseBreaks(editor.Text()) == EdNormaliseBreaks(stored)) {
            editor.MarkSaved();  // what was typed is what is stored now
            shownStored = stored;
            return false;
        }
        if (stored == shownStored)
            return false;
        // Noted before the question: after a No, the next call with the same stored script ends at
        // the check above and does not ask again.
        shownStored = stored;
        if (ksMessageBox(window, SavedElsewhereQuestion(name), title, kKsMbYesNo | kKsMbIconQuestion) != kKsIdYes)
            return false;
    }
    // A shownRow below 0 means that nothing was shown yet, so there is no row the text could
    // belong to. The question and the store use shownRow and shownName, because rowId and name
    // already belong to the row moved to.
    if (!sameRow && shownRow >= 0 && editor.Modified() &&
        ksMessageBox(window, LeftUnsavedQuestion(shownName), title, kKsMbYesNo | kKsMbIconQuestion) == kKsIdYes) {
        std::u16string error;
        if (!store || !store(shownRow, editor.Text(), error))
            ksMessageBox(window, NotSavedText(shownName, error), title, kKsMbOk | kKsMbIconError);
    }
    // Reached for another row, for an unmodified editor whose stored script changed, or after a
    // Yes; true tells the caller to put the new text in.
    shownRow = rowId;
    shownName = name;
    shownStored = stored;
    return true;
}

bool TCamScriptBox::StoreTyped(TEdBuffer& editor, KsWindowRef owner)
{
    if (shownRow < 0 || !editor.Modified())
        return true;
    const std::u16string text = editor.Text();
    std::u16string error;
    // The store is called only when the texts differ beyond their line breaks; otherwise the text
    // counts as saved without a write. On failure the editor stays modified, so a later call tries
    // again.
    if (EdNormaliseBreaks(text) != EdNormaliseBreaks(shownStored) && (!store || !store(shownRow, text, error))) {
        ksMessageBox(owner, NotSavedText(shownName, error), title, kKsMbOk | kKsMbIconError);
        return false;
    }
    editor.MarkSaved();
    shownStored = text;
    return true;
}

void TCamScriptBox::Clear()
{
    // With -1 the next Show of a row with an id of 0 or more counts as another row, and neither it
    // nor StoreTyped tries to save text.
    shownRow = -1;
    shownName.clear();
    shownStored.clear();
}
