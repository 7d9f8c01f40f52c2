// The source editor's text buffer: lines of UTF-16 text, a selection, undo and redo of every
// edit, find, and the clipboard through a seam. Portable; the Windows view only draws it.
#pragma once

#include "platform/editor/ed_clipboard.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place between two UTF-16 units: line and column count from 0.
struct TEdPos {
    size_t line = 0;
    size_t col = 0;
    friend bool operator==(const TEdPos&, const TEdPos&) = default;
    friend auto operator<=>(const TEdPos&, const TEdPos&) = default;
};

// How the buffer's lines are joined when its text is taken out: as the text came in.
enum class TEdLineBreak : unsigned char { Lf = 0, CrLf = 1 };

// Which lines changed: lines [first, oldEnd) of the text as it was became lines [first, newEnd);
// the lines before and after are as they were. Empty when first == oldEnd == newEnd.
struct TEdLineChange {
    size_t first = 0;
    size_t oldEnd = 0;
    size_t newEnd = 0;
    bool Empty() const { return first == oldEnd && first == newEnd; }
};

struct TEdFindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
    bool wrap = true;  // past the end (or the start) the search goes on from the other side
};

class TEdBuffer {
public:
    TEdBuffer();

    // Replaces the whole text: "\r\n", "\n" and a lone "\r" all end a line. The first break
    // decides how Text() joins the lines. Empties the undo history and the selection.
    void SetText(std::u16string_view text);
    std::u16string Text() const;
    TEdLineBreak LineBreak() const { return lineBreak; }
    void SetLineBreak(TEdLineBreak b) { lineBreak = b; }

    size_t LineCount() const { return lines.size(); }
    const std::u16string& Line(size_t i) const { return lines.at(i); }
    // Whether the text changed since SetText or the last MarkSaved.
    bool Modified() const { return savedAt != SavedMark(); }
    void MarkSaved() { savedAt = SavedMark(); }
    // The lines that edits, undo and redo changed since the last call, for a caller that keeps
    // something per line (the colours); SetText changes every line.
    TEdLineChange TakeLineChange();

    // A place inside the text: the line and column clamped, never between the two halves of a
    // surrogate pair.
    TEdPos Clamp(TEdPos p) const;
    TEdPos EndPos() const { return {lines.size() - 1, lines.back().size()}; }
    std::u16string TextRange(TEdPos from, TEdPos to) const;

    // The selection runs from the anchor to the caret (either may come first); empty when they
    // are equal.
    TEdPos Anchor() const { return anchor; }
    TEdPos Caret() const { return caret; }
    void SetSelection(TEdPos newAnchor, TEdPos newCaret);
    void SetCaret(TEdPos p) { SetSelection(p, p); }
    void SelectAll() { SetSelection({0, 0}, EndPos()); }
    bool HasSelection() const { return anchor != caret; }
    TEdPos SelStart() const { return anchor < caret ? anchor : caret; }
    TEdPos SelEnd() const { return anchor < caret ? caret : anchor; }
    std::u16string SelectedText() const { return TextRange(SelStart(), SelEnd()); }

    // Edits, each one step of undo. Typing replaces the selection; the caret ends after it.
    void ReplaceSelection(std::u16string_view text);
    void Insert(TEdPos at, std::u16string_view text);
    void Delete(TEdPos from, TEdPos to);
    // Deletes the selection, or else the character before (Backspace) or after the caret; a
    // line start joins the line with the one before, a line end with the one after.
    void DeleteBack();
    void DeleteForward();

    bool CanUndo() const { return done > 0; }
    bool CanRedo() const { return done < history.size(); }
    bool Undo();
    bool Redo();

    // The clipboard commands of the editor's menu.
    bool Cut(TEdClipboard& clipboard);
    bool Copy(TEdClipboard& clipboard) const;
    bool Paste(TEdClipboard& clipboard);

    // Looks for `what` from the caret (after the selection forwards, before it backwards);
    // a match is selected and true returned. An empty text matches nothing.
    bool Find(std::u16string_view what, const TEdFindOptions& options);

    // One place to the left or right, a surrogate pair as one character; line ends are crossed.
    TEdPos Left(TEdPos p) const;
    TEdPos Right(TEdPos p) const;

private:
    struct TEdit {
        TEdPos at;
        std::u16string removed;
        std::u16string inserted;
        TEdPos anchorBefore, caretBefore;
        TEdPos anchorAfter, caretAfter;
        unsigned long long serial = 0;
    };

    // The raw splice: removes [from, to) and puts `text` there; returns the end of the text put.
    TEdPos Splice(TEdPos from, TEdPos to, std::u16string_view text);
    // The caret goes to `caretAfter`, or after the text put.
    void Record(TEdPos from, TEdPos to, std::u16string_view text, std::optional<TEdPos> caretAfter);
    TEdPos EndOf(TEdPos at, std::u16string_view text) const;
    unsigned long long SavedMark() const { return done == 0 ? 0 : history[done - 1].serial; }
    bool MatchAt(size_t line, size_t col, std::u16string_view what, const TEdFindOptions& options) const;

    std::vector<std::u16string> lines;
    TEdLineBreak lineBreak = TEdLineBreak::Lf;
    TEdPos anchor, caret;
    std::vector<TEdit> history;
    size_t done = 0;  // edits of `history` in force; those after it can be redone
    unsigned long long nextSerial = 1;
    unsigned long long savedAt = 0;
    // Since the last TakeLineChange: the first line changed (none while SIZE_MAX), how many
    // lines at the end are untouched, and how many lines the text had then.
    size_t changeFirst = SIZE_MAX;
    size_t changeTail = 0;
    size_t linesTaken = 1;
};

// Text with every line break made "\n" ("\r\n" and a lone "\r" alike).
std::u16string EdNormaliseBreaks(std::u16string_view text);
