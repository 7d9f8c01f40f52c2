// The script editor of the machines window and of the macro manager: which row's script it shows,
// and what becomes of text typed there and not saved when that script is shown anew.
#pragma once

#include "app/shell/ks_answers.h"
#include "platform/editor/ed_buffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TCamScriptBox {
public:
    // Writes a script to the row with that id (the current row stays); false with the reason.
    using TStoreRow = std::function<bool(int64_t rowId, const std::u16string& script, std::u16string& error)>;

    // owner and caption are those of the window that asks; storeRow saves typed text that the
    // user keeps when another row is shown.
    TCamScriptBox(KsWindowRef owner, std::u16string caption, TStoreRow storeRow)
        : window(owner), title(std::move(caption)), store(std::move(storeRow))
    {
    }

    // Whether `stored`, the script of row `rowId` named `name`, replaces the text of `editor`
    // (the caller puts it in, with the view's scrolling and colours). Text typed there and not
    // saved is never replaced silently:
    // - the same row whose stored script is the one shown (a reload after Generate, a Post of the
    //   settings): the typed text stays;
    // - the same row whose stored script changed meanwhile (saved in the debugger): the user is
    //   asked whether the saved script replaces the typed text; No keeps it, not asked again;
    // - another row (the grid moved): the user is asked whether the typed text is saved to the row
    //   it was typed for; then that row's script is shown, as the window shows the row it moved to.
    // The typed text once stored (equal to `stored`) counts as saved.
    bool Show(TEdBuffer& editor, int64_t rowId, std::u16string_view name, std::u16string_view stored);
    // No row is shown (the caller empties the editor).
    void Clear();
    // The program ends (closing the window only hid it): text typed and not saved goes to the row
    // it was typed for without a question, as a Post would store it; a store that fails is shown
    // in an error box owned by `owner` (0 once the window is gone) with its reason. False only
    // then.
    bool StoreTyped(TEdBuffer& editor, KsWindowRef owner);

    static std::u16string SavedElsewhereQuestion(std::u16string_view name);
    static std::u16string LeftUnsavedQuestion(std::u16string_view name);
    static std::u16string NotSavedText(std::u16string_view name, std::u16string_view reason);

private:
    KsWindowRef window;
    std::u16string title;
    TStoreRow store;
    int64_t shownRow = -1;
    std::u16string shownName;
    std::u16string shownStored;  // the stored script when it was shown, or when the user kept the typed text
};
