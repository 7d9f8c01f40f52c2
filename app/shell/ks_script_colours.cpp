// The colour spans of a script source, cut by the script engine's own lexers: keywords, names,
// numbers, texts, symbols, and the comments that lie between tokens. A text the lexer refuses is
// coloured up to the fault, the fault marked, and the rest coloured after it.
#include "app/shell/ks_script_colours.h"

#include "platform/editor/ed_buffer.h"
#include "platform/scripter/scbasic.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/sclexer.h"

#include <algorithm>
#include <string>

namespace {

// A source with more faults than this is coloured plainly after the last one: each fault lexes
// the rest of the source again.
constexpr int kKsMaxColourFaults = 256;

class TKsColourCutter {
public:
    TKsColourCutter(std::u16string_view text, TScDialect language) : src(text), dialect(language)
    {
        lineStarts.push_back(0);
        for (size_t i = 0; i < src.size(); ++i)
            if (src[i] == u'\n')
                lineStarts.push_back(i + 1);
    }

    std::vector<TEdSpan> Run()
    {
        size_t at = 0;
        for (int faults = 0; at < src.size(); ++faults) {
            if (faults > kKsMaxColourFaults)
                return std::move(spans);
            std::vector<TScToken> tokens;
            size_t faultAt = src.size();
            try {
                tokens = Lex(at, src.size());
            } catch (const TScError& e) {
                faultAt = std::clamp(OffsetOf(at, e.line, e.col), at, src.size());
                try {
                    tokens = Lex(at, faultAt);
                } catch (const TScError&) {
                    tokens.clear();  // the part before the fault lexes alike; a lexer that differs colours nothing
                }
            }
            size_t end = at;
            for (const TScToken& t : tokens) {
                if (t.length == 0)
                    continue;
                const size_t start = OffsetOf(at, t.line, t.col);
                Gap(end, start);
                Add(start, start + t.length, KindOf(t));
                end = start + t.length;
            }
            Gap(end, faultAt);
            if (faultAt >= src.size())
                break;
            at = Fault(faultAt);
        }
        return std::move(spans);
    }

private:
    std::u16string_view src;
    TScDialect dialect;
    std::vector<size_t> lineStarts;
    std::vector<TEdSpan> spans;

    std::vector<TScToken> Lex(size_t from, size_t to) const
    {
        const int lineBase = static_cast<int>(LineOf(from));
        const std::u16string_view part = src.substr(from, to - from);
        return dialect == TScDialect::Basic ? ScTokenizeBasic(part, lineBase) : ScTokenize(part, lineBase);
    }

    size_t LineOf(size_t offset) const
    {
        return static_cast<size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin()) - 1;
    }

    // The lexer counts lines from 1 over the whole source and columns from 1 from where it began.
    size_t OffsetOf(size_t lexStart, int line, int col) const
    {
        const size_t l = std::min(static_cast<size_t>(std::max(line, 1)) - 1, lineStarts.size() - 1);
        const size_t base = l == LineOf(lexStart) ? lexStart : lineStarts[l];
        return base + static_cast<size_t>(std::max(col, 1)) - 1;
    }

    TEdSpanKind KindOf(const TScToken& t) const
    {
        switch (t.kind) {
        case TScTok::Ident:
            return dialect == TScDialect::Basic && ScIsBasicReservedWord(t.text) ? TEdSpanKind::Keyword
                                                                                 : TEdSpanKind::Identifier;
        case TScTok::IntLit:
        case TScTok::RealLit: return TEdSpanKind::Number;
        case TScTok::StrLit: return TEdSpanKind::String;
        default: break;
        }
        return t.kind >= TScTok::KwAnd ? TEdSpanKind::Keyword : TEdSpanKind::Symbol;
    }

    // What lies between two tokens besides blanks is a comment, or Basic's " _" that continues a
    // line.
    void Gap(size_t from, size_t to)
    {
        size_t i = from;
        while (i < to) {
            const size_t lineEnd = std::min(to, std::min(src.find(u'\n', i), src.size()));
            size_t a = i, b = lineEnd;
            while (a < b && IsBlank(src[a]))
                ++a;
            while (b > a && IsBlank(src[b - 1]))
                --b;
            if (a < b) {
                const bool continuation = dialect == TScDialect::Basic && b - a == 1 && src[a] == u'_';
                Add(a, b, continuation ? TEdSpanKind::Symbol : TEdSpanKind::Comment);
            }
            i = lineEnd + 1;
        }
    }

    static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == 0xFEFF; }

    // Colours the fault that stopped the lexer and says where lexing goes on.
    size_t Fault(size_t at)
    {
        const char16_t c = src[at];
        const size_t lineEnd = std::min(src.find(u'\n', at), src.size());
        const bool pascal = dialect == TScDialect::Pascal;
        if (pascal && (c == u'{' || (c == u'(' && at + 1 < src.size() && src[at + 1] == u'*'))) {
            Add(at, src.size(), TEdSpanKind::Comment);  // open to the end
            return src.size();
        }
        if ((pascal && c == u'\'') || (!pascal && c == u'"')) {
            Add(at, lineEnd, TEdSpanKind::String);  // open to the line's end
            return lineEnd;
        }
        Add(at, at + 1, TEdSpanKind::Error);
        return at + 1;
    }

    // One span per line that [from, to) touches.
    void Add(size_t from, size_t to, TEdSpanKind kind)
    {
        while (from < to) {
            const size_t line = LineOf(from);
            const size_t next = line + 1 < lineStarts.size() ? lineStarts[line + 1] - 1 : src.size();
            const size_t end = std::min(to, next);
            if (end > from)
                spans.push_back({line, from - lineStarts[line], end - from, kind});
            from = end == next ? next + 1 : end;
        }
    }
};

}  // namespace

std::vector<TEdSpan> KsScriptColourSpans(std::u16string_view source, TScDialect dialect)
{
    const std::u16string text = EdNormaliseBreaks(source);
    return TKsColourCutter(text, dialect).Run();
}
