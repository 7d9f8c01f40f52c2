// The text buffer: lines, the selection, the undo history and find.
#include "platform/editor/ed_buffer.h"

#include "platform/editor/ed_text.h"

#include <algorithm>
#include <utility>

// Turns CR LF and lone CR into a single LF, so "a\r\nb\rc" becomes "a\nb\nc". Splice, EndOf and
// MatchAt know only LF as a break, so text from outside has to pass through here first.
std::u16string EdNormaliseBreaks(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out.push_back(u'\n');
            // The LF of a CR LF pair is skipped, or the pair would count as two breaks.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// There is at least one line at all times, an empty buffer being one empty line; Clamp relies on
// this when it takes lines.size() - 1.
TEdBuffer::TEdBuffer() : lines(1) {}

// Replaces the whole content and forgets the selection and the history. The first break alone
// decides the style Text() writes back: CR LF gives CrLf, while LF, a lone CR or no break gives
// Lf.
void TEdBuffer::SetText(std::u16string_view text)
{
    lineBreak = TEdLineBreak::Lf;
    const size_t firstBreak = text.find_first_of(u"\r\n");
    if (firstBreak != std::u16string_view::npos && text[firstBreak] == u'\r' && firstBreak + 1 < text.size()
        && text[firstBreak + 1] == u'\n')
        lineBreak = TEdLineBreak::CrLf;
    const std::u16string plain = EdNormaliseBreaks(text);
    lines.clear();
    size_t start = 0;
    // Text after the last break always becomes a line, even when empty: "a\n" yields "a" and "".
    for (;;) {
        const size_t nl = plain.find(u'\n', start);
        if (nl == std::u16string::npos) {
            lines.emplace_back(plain.substr(start));
            break;
        }
        lines.emplace_back(plain.substr(start, nl - start));
        start = nl + 1;
    }
    anchor = caret = {};
    // No line is kept at the head or the tail, so the next TakeLineChange reports every old line
    // as replaced by every new one.
    changeFirst = 0;
    changeTail = 0;
    history.clear();
    done = 0;
    savedAt = 0;
}

// Joins the lines with the one detected style, so a text that mixed its breaks comes out uniform.
// No break follows the last line; a final break exists only as an empty last line.
std::u16string TEdBuffer::Text() const
{
    const std::u16string_view brk = lineBreak == TEdLineBreak::CrLf ? u"\r\n" : u"\n";
    size_t total = 0;
    for (const std::u16string& l : lines)
        total += l.size() + brk.size();
    std::u16string out;
    out.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += brk;
        out += lines[i];
    }
    return out;
}

TEdLineChange TEdBuffer::TakeLineChange()
{
    TEdLineChange change{lines.size(), lines.size(), lines.size()};
    if (changeFirst != SIZE_MAX)
        change = {changeFirst, linesTaken - changeTail, lines.size() - changeTail};
    changeFirst = SIZE_MAX;
    changeTail = 0;
    linesTaken = lines.size();
    return change;
}

// Brings any position into the buffer, and off the middle of a surrogate pair to the place before
// it, so that no edit starting from a clamped position splits a character.
TEdPos TEdBuffer::Clamp(TEdPos p) const
{
    p.line = std::min(p.line, lines.size() - 1);
    const std::u16string& l = lines[p.line];
    p.col = std::min(p.col, l.size());
    if (p.col > 0 && p.col < l.size() && EdIsLowSurrogate(l[p.col]) && EdIsHighSurrogate(l[p.col - 1]))
        --p.col;
    return p;
}

// Accepts the ends in either order. Breaks come out as LF whatever the buffer's own style, which
// lets the result go back through Splice unchanged on undo.
std::u16string TEdBuffer::TextRange(TEdPos from, TEdPos to) const
{
    from = Clamp(from);
    to = Clamp(to);
    if (to < from)
        std::swap(from, to);
    if (from.line == to.line)
        return lines[from.line].substr(from.col, to.col - from.col);
    std::u16string out = lines[from.line].substr(from.col);
    for (size_t i = from.line + 1; i < to.line; ++i) {
        out.push_back(u'\n');
        out += lines[i];
    }
    out.push_back(u'\n');
    out += std::u16string_view(lines[to.line]).substr(0, to.col);
    return out;
}

void TEdBuffer::SetSelection(TEdPos newAnchor, TEdPos newCaret)
{
    anchor = Clamp(newAnchor);
    caret = Clamp(newCaret);
}

// Where text would end if it were put at the given position. "ab\ncd" at {2, 4} ends at {3, 2}:
// one break further down, and 5 - 2 - 1 = 2 units after it. The text must have LF breaks only.
TEdPos TEdBuffer::EndOf(TEdPos at, std::u16string_view text) const
{
    const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), u'\n'));
    if (breaks == 0)
        return {at.line, at.col + text.size()};
    return {at.line + breaks, text.size() - text.rfind(u'\n') - 1};
}

// Replaces a range and returns the end of the new text. The range must be in order and inside the
// buffer, and the text normalised. It leaves the selection and the history alone, so Record, Undo
// and Redo can share it and set those themselves.
TEdPos TEdBuffer::Splice(TEdPos from, TEdPos to, std::u16string_view text)
{
    const std::u16string head = lines[from.line].substr(0, from.col);
    const std::u16string tail = lines[to.line].substr(to.col);
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find(u'\n', start);
        if (nl == std::u16string_view::npos) {
            parts.emplace_back(text.substr(start));
            break;
        }
        parts.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    // Must be worked out before head and tail are joined on, or their lengths would be counted in.
    // Only a text without breaks still ends on the starting line and so adds from.col.
    const TEdPos end{from.line + parts.size() - 1, (parts.size() == 1 ? from.col : 0) + parts.back().size()};
    parts.front().insert(0, head);
    parts.back() += tail;
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(from.line);
    const size_t replaced = to.line - from.line + 1;
    // Lines below the range, counted before the insert or erase changes lines.size().
    const size_t tailKept = lines.size() - to.line - 1;
    // Successive edits merge into one range by keeping the smallest untouched head and tail.
    // SIZE_MAX in changeFirst means no edit is pending; changeTail is then 0 and would win any
    // minimum, so it is replaced. This test has to come before changeFirst is updated.
    changeTail = changeFirst == SIZE_MAX ? tailKept : std::min(changeTail, tailKept);
    changeFirst = std::min(changeFirst, from.line);
    // Lines that are both removed and put are overwritten; only the difference moves the rest.
    const size_t common = std::min(replaced, parts.size());
    for (size_t i = 0; i < common; ++i)
        first[static_cast<std::ptrdiff_t>(i)] = std::move(parts[i]);
    if (parts.size() > replaced)
        lines.insert(first + static_cast<std::ptrdiff_t>(common), std::make_move_iterator(parts.begin() + static_cast<std::ptrdiff_t>(common)),
                     std::make_move_iterator(parts.end()));
    else if (replaced > parts.size())
        lines.erase(first + static_cast<std::ptrdiff_t>(common), first + static_cast<std::ptrdiff_t>(replaced));
    return end;
}

// The path by which new edits reach both the text and the history. Callers pass a clamped, ordered
// range and normalised text. The removed text and the old selection are saved before Splice
// changes the lines, since undo needs both.
void TEdBuffer::Record(TEdPos from, TEdPos to, std::u16string_view text, std::optional<TEdPos> caretAfter)
{
    TEdit e;
    e.at = from;
    e.removed = TextRange(from, to);
    e.inserted = std::u16string(text);
    // An edit that changes nothing is dropped here, before the history is cut, so it does not cost
    // the user the edits still to be redone.
    if (e.removed.empty() && e.inserted.empty())
        return;
    e.anchorBefore = anchor;
    e.caretBefore = caret;
    const TEdPos end = Splice(from, to, text);
    // Two halves of a surrogate pair may have met at the joint: the caret goes before the pair.
    anchor = caret = Clamp(caretAfter.value_or(end));
    e.anchorAfter = e.caretAfter = caret;
    e.serial = nextSerial++;
    // Edits undone but not redone are discarded: their positions refer to a text that no longer
    // exists.
    history.resize(done);
    history.push_back(std::move(e));
    done = history.size();
}

void TEdBuffer::ReplaceSelection(std::u16string_view text)
{
    Record(SelStart(), SelEnd(), EdNormaliseBreaks(text), std::nullopt);
}

// The caret moves to the end of the inserted text, and any selection elsewhere is dropped.
void TEdBuffer::Insert(TEdPos at, std::u16string_view text)
{
    at = Clamp(at);
    Record(at, at, EdNormaliseBreaks(text), std::nullopt);
}

void TEdBuffer::Delete(TEdPos from, TEdPos to)
{
    from = Clamp(from);
    to = Clamp(to);
    if (to < from)
        std::swap(from, to);
    Record(from, to, {}, from);
}

// Without a selection the range runs back one step of Left, so a surrogate pair goes as a whole
// and at column 0 the break goes, joining two lines. At the buffer's start the range is empty and
// Record ignores it.
void TEdBuffer::DeleteBack()
{
    if (HasSelection())
        Delete(SelStart(), SelEnd());
    else
        Delete(Left(caret), caret);
}

void TEdBuffer::DeleteForward()
{
    if (HasSelection())
        Delete(SelStart(), SelEnd());
    else
        Delete(caret, Right(caret));
}

// The text is just as the edit left it, so what was inserted lies between e.at and EndOf of it,
// and that range is swapped for the removed text. "x\ny" inserted at {1, 2} covers {1, 2} to {2,
// 1}. The entry stays in the history for Redo.
bool TEdBuffer::Undo()
{
    if (!CanUndo())
        return false;
    const TEdit& e = history[--done];
    Splice(e.at, EndOf(e.at, e.inserted), e.removed);
    anchor = e.anchorBefore;
    caret = e.caretBefore;
    return true;
}

bool TEdBuffer::Redo()
{
    if (!CanRedo())
        return false;
    const TEdit& e = history[done++];
    // The mirror of Undo: the removed text is back in place, so its extent is the range to
    // replace.
    Splice(e.at, EndOf(e.at, e.removed), e.inserted);
    anchor = e.anchorAfter;
    caret = e.caretAfter;
    return true;
}

bool TEdBuffer::Cut(TEdClipboard& clipboard)
{
    // The text leaves the buffer only once the clipboard holds it.
    if (!HasSelection() || !clipboard.SetText(SelectedText()))
        return false;
    Delete(SelStart(), SelEnd());
    return true;
}

bool TEdBuffer::Copy(TEdClipboard& clipboard) const
{
    return HasSelection() && clipboard.SetText(SelectedText());
}

// A false return leaves the text and the selection as they were. Breaks of any style are accepted,
// as ReplaceSelection normalises them.
bool TEdBuffer::Paste(TEdClipboard& clipboard)
{
    std::u16string text;
    if (!clipboard.GetText(text))
        return false;
    ReplaceSelection(text);
    return true;
}

TEdPos TEdBuffer::Left(TEdPos p) const
{
    p = Clamp(p);
    if (p.col == 0)
        return p.line == 0 ? p : TEdPos{p.line - 1, lines[p.line - 1].size()};
    // Clamp does the work for pairs: with one at columns 3 and 4, a step from 5 lands on 4 and is
    // moved to 3.
    return Clamp({p.line, p.col - 1});
}

TEdPos TEdBuffer::Right(TEdPos p) const
{
    p = Clamp(p);
    const std::u16string& l = lines[p.line];
    if (p.col == l.size())
        return p.line + 1 == lines.size() ? p : TEdPos{p.line + 1, 0};
    if (p.col + 1 < l.size() && EdIsHighSurrogate(l[p.col]) && EdIsLowSurrogate(l[p.col + 1]))
        return {p.line, p.col + 2};
    return {p.line, p.col + 1};
}

// Compares unit by unit from the given place, running over line ends: the end of a line counts as
// LF, except on the last line, which has no break after it. Case is folded one UTF-16 unit at a
// time.
bool TEdBuffer::MatchAt(size_t line, size_t col, std::u16string_view what, const TEdFindOptions& options) const
{
    const TEdPos start{line, col};
    for (const char16_t want : what) {
        if (line >= lines.size())
            return false;
        const std::u16string& l = lines[line];
        char16_t have = u'\n';
        if (col < l.size())
            have = l[col++];
        else if (line + 1 < lines.size())
            ++line, col = 0;
        else
            return false;
        if (options.matchCase ? have != want : EdFoldCase(have) != EdFoldCase(want))
            return false;
    }
    if (!options.wholeWord)
        return true;
    // The loop has left line and col just past the match, so the neighbours on both sides can be
    // looked at. A match at column 0 has no word before it, as the break separates words.
    const bool wordBefore = start.col > 0 && EdIsWordChar(lines[start.line][start.col - 1]);
    const bool wordAfter = line < lines.size() && col < lines[line].size() && EdIsWordChar(lines[line][col]);
    return !wordBefore && !wordAfter;
}

// Selects the next match and returns true, or returns false with the selection unchanged. Breaks
// in the search text are normalised, so it can span lines.
bool TEdBuffer::Find(std::u16string_view what, const TEdFindOptions& options)
{
    const std::u16string needle = EdNormaliseBreaks(what);
    if (needle.empty())
        return false;
    const auto select = [&](TEdPos at) {
        anchor = at;
        caret = EndOf(at, needle);
        return true;
    };
    // Places are visited line by line; a line's end (col == size) stands for its break.
    if (!options.backwards) {
        // Starting after the selection makes repeated calls advance: with "aa" selected at the
        // start of "aaaa", the next match is at column 2.
        const TEdPos from = SelEnd();
        // The first pass runs from the starting place to the end; the second, only with wrap, from
        // the top back to it. The second includes the present selection, so a sole match is found
        // again.
        for (size_t pass = 0; pass < (options.wrap ? 2u : 1u); ++pass) {
            const size_t firstLine = pass == 0 ? from.line : 0;
            const size_t lastLine = pass == 0 ? lines.size() - 1 : from.line;
            for (size_t line = firstLine; line <= lastLine; ++line) {
                const size_t c0 = (pass == 0 && line == from.line) ? from.col : 0;
                const size_t c1 = (pass == 1 && line == from.line) ? from.col : lines[line].size();
                for (size_t col = c0; col <= c1; ++col)
                    if (MatchAt(line, col, needle, options) && !(pass == 1 && TEdPos{line, col} >= from))
                        return select({line, col});
            }
        }
        return false;
    }
    // Going backwards, a match has to start before the selection but may reach into it.
    const TEdPos from = SelStart();
    for (size_t pass = 0; pass < (options.wrap ? 2u : 1u); ++pass) {
        const size_t firstLine = pass == 0 ? from.line : lines.size() - 1;
        const size_t lastLine = pass == 0 ? 0 : from.line;
        for (size_t line = firstLine + 1; line-- > lastLine;) {
            const size_t top = (pass == 0 && line == from.line) ? from.col : lines[line].size();
            const size_t bottom = (pass == 1 && line == from.line) ? from.col : 0;
            for (size_t col = top + 1; col-- > bottom;) {
                const TEdPos at{line, col};
                // The starting place itself is left to the second pass, where it is the last one
                // tried, so the present selection is chosen again only if nothing else matches.
                if (pass == 0 && at >= from)
                    continue;
                if (MatchAt(line, col, needle, options))
                    return select(at);
            }
        }
    }
    return false;
}
