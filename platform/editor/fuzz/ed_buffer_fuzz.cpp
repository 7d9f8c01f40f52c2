// The text buffer under random edits, selections, undo and redo, checked after every step against
// a plain text with its own history of whole texts; every third step the lines it says changed
// are checked against the lines before.
#include "platform/editor/ed_buffer.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns the fuzzer's bytes into edits, selections, undo and redo, applied both to a TEdBuffer and
// to a plain string `model` with its own stacks of whole texts; the first difference aborts. The
// input reader makes the choices, and OffsetOf translates buffer places into model offsets, which
// must happen before the buffer changes. A separate copy of the lines, `taken`, moves on only when
// the line change is checked.
class TEdFuzzInput {
public:
    TEdFuzzInput(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool More() const { return at < size; }
    // Zeros follow the last byte, so a step begun near the end of the data still finishes.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    size_t Small(size_t bound) { return bound == 0 ? 0 : Byte() % bound; }
    std::u16string Text()
    {
        // The surrogate halves are drawn one by one, so a text can hold a lone or reversed half as
        // well as a pair, and likewise \r alone or before \n.
        static constexpr char16_t kAlphabet[] = {u'a', u'b', u'\n', u'\r', u' ', 0xE4, 0xD83D, 0xDE00, u'Z'};
        std::u16string t;
        for (size_t n = Small(8); n > 0; --n)
            t.push_back(kAlphabet[Small(std::size(kAlphabet))]);
        return t;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// A line break counts as one unit, as in the model: in "ab\ncd" the place {1, 1} is 3 + 1 = 4.
size_t OffsetOf(const TEdBuffer& b, TEdPos p)
{
    size_t off = 0;
    for (size_t i = 0; i < p.line; ++i)
        off += b.Line(i).size() + 1;
    return off + p.col;
}

// Reaches one line past the last and one unit past a line's end, so that Clamp has work to do.
TEdPos RandomPos(TEdFuzzInput& in, const TEdBuffer& b)
{
    const size_t line = in.Small(b.LineCount() + 1);
    return b.Clamp({line, in.Small(b.Line(std::min(line, b.LineCount() - 1)).size() + 2)});
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::vector<std::u16string> LinesOf(const TEdBuffer& b)
{
    std::vector<std::u16string> out;
    for (size_t i = 0; i < b.LineCount(); ++i)
        out.push_back(b.Line(i));
    return out;
}

// The lines outside the change the buffer names are the lines taken last, moved.
void CheckLineChange(TEdBuffer& b, std::vector<std::u16string>& taken)
{
    const TEdLineChange c = b.TakeLineChange();
    std::vector<std::u16string> now = LinesOf(b);
    Check(c.first <= c.oldEnd && c.first <= c.newEnd && c.oldEnd <= taken.size() && c.newEnd <= now.size());
    // The bounds checked just above keep these unsigned subtractions from wrapping, and equal
    // tails keep the last std::equal inside `now`.
    Check(taken.size() - c.oldEnd == now.size() - c.newEnd);
    Check(std::equal(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(c.first), now.begin()));
    Check(std::equal(taken.begin() + static_cast<std::ptrdiff_t>(c.oldEnd), taken.end(), now.begin() + static_cast<std::ptrdiff_t>(c.newEnd)));
    taken = std::move(now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TEdFuzzInput in(data, size);
    TEdBuffer b;
    b.SetText(in.Text());
    // The text may have come in with CRLF; joined by \n, its length agrees with OffsetOf.
    b.SetLineBreak(TEdLineBreak::Lf);
    std::u16string model = EdNormaliseBreaks(b.Text());
    std::vector<std::u16string> undo, redo;
    // Discards the change made by loading, so that `taken` and the buffer start from the same
    // text.
    b.TakeLineChange();
    std::vector<std::u16string> taken = LinesOf(b);
    const auto edit = [&](size_t from, size_t to, const std::u16string& text) {
        // An edit that changes nothing must leave no step to undo, and must keep what can be
        // redone.
        if (from == to && text.empty())
            return;
        undo.push_back(model);
        redo.clear();
        model = model.substr(0, from) + EdNormaliseBreaks(text) + model.substr(to);
    };
    for (int steps = 0; in.More() && steps < 200; ++steps) {
        switch (in.Small(7)) {
        case 0: {
            const TEdPos p = RandomPos(in, b);
            const std::u16string t = in.Text();
            edit(OffsetOf(b, p), OffsetOf(b, p), t);
            b.Insert(p, t);
            break;
        }
        case 1: {
            TEdPos p = RandomPos(in, b), q = RandomPos(in, b);
            if (q < p)
                std::swap(p, q);
            edit(OffsetOf(b, p), OffsetOf(b, q), {});
            b.Delete(p, q);
            break;
        }
        case 2: {
            const TEdPos p = RandomPos(in, b), q = RandomPos(in, b);
            b.SetSelection(p, q);
            const std::u16string t = in.Text();
            edit(OffsetOf(b, b.SelStart()), OffsetOf(b, b.SelEnd()), t);
            b.ReplaceSelection(t);
            break;
        }
        case 3:
            Check(b.Undo() == !undo.empty());
            if (!undo.empty()) {
                redo.push_back(model);
                model = undo.back();
                undo.pop_back();
            }
            break;
        case 4:
            Check(b.Redo() == !redo.empty());
            if (!redo.empty()) {
                undo.push_back(model);
                model = redo.back();
                redo.pop_back();
            }
            break;
        case 5: {
            b.SetCaret(RandomPos(in, b));
            const size_t to = OffsetOf(b, b.Caret());
            // When Left cannot move, from equals to and the model records nothing.
            const size_t from = OffsetOf(b, b.Left(b.Caret()));
            edit(from, to, {});
            b.DeleteBack();
            break;
        }
        default: {
            b.SetCaret(RandomPos(in, b));
            const size_t from = OffsetOf(b, b.Caret());
            const size_t to = OffsetOf(b, b.Right(b.Caret()));
            edit(from, to, {});
            b.DeleteForward();
            break;
        }
        }
        Check(b.Text() == model);
        Check(b.Caret() == b.Clamp(b.Caret()) && b.Anchor() == b.Clamp(b.Anchor()));
        // Two steps of three go unchecked, so a change taken here can span several edits.
        if (steps % 3 == 2)
            CheckLineChange(b, taken);
    }
    return 0;
}
