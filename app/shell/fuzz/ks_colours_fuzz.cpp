// libFuzzer target of the script colours kept over edits: a language byte, a start text, then
// (operation, place, text) bytes of edits, undo and redo; whenever the colours are brought up to
// date they must equal the colours of the whole text.
#include "app/shell/ks_script_colours.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

class TKsColoursFuzzInput {
public:
    TKsColoursFuzzInput(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    size_t Small(size_t bound) { return bound == 0 ? 0 : Byte() % bound; }
    // Pieces that open and close comments and texts, break lines, make words, numbers and faults.
    std::u16string Text(size_t most)
    {
        static const std::u16string kPieces[] = {
            u"{", u"}", u"(", u"*", u")", u"'", u"\"", u"/", u"\n", u"\r", u" ", u"\t", u"a", u"_", u"#", u"1", u"$",
            u"e", u"?", u".", u"Rem ", u"begin", u"\u00C4", u"\U0001F600",
        };
        std::u16string t;
        for (size_t n = Small(most + 1); n > 0; --n)
            t += kPieces[Small(std::size(kPieces))];
        return t;
    }
    TEdPos Place(const TEdBuffer& b)
    {
        const size_t line = Small(b.LineCount());
        return b.Clamp({line, Small(b.Line(line).size() + 1)});
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

void KsCheckColours(TKsScriptColouring& colouring, std::vector<TEdSpan>& spans, TEdBuffer& text, TScDialect dialect)
{
    EdPatchSpans(spans, colouring.Update(text, dialect));
    if (spans != KsScriptColourSpans(text.Text(), dialect))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TKsColoursFuzzInput in(data, size);
    const TScDialect dialect = in.Byte() % 2 == 0 ? TScDialect::Pascal : TScDialect::Basic;
    TEdBuffer text;
    text.SetText(in.Text(64));
    TKsScriptColouring colouring;
    std::vector<TEdSpan> spans = colouring.Colour(text, dialect);
    while (in.More()) {
        switch (in.Small(6)) {
        case 0: text.Undo(); break;
        case 1: text.Redo(); break;
        case 2: {
            const TEdPos from = in.Place(text);
            text.Delete(from, in.Place(text));
            break;
        }
        case 3: KsCheckColours(colouring, spans, text, dialect); break;
        default: {
            const TEdPos at = in.Place(text);
            text.Insert(at, in.Text(4));
            break;
        }
        }
    }
    KsCheckColours(colouring, spans, text, dialect);
    return 0;
}
