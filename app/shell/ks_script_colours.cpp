// The colour spans of a script source, cut by the script engine's own lexers over windows of whole
// lines: keywords, names, numbers, texts, symbols, comments, and the faults the lexer finds; and
// the colours kept over edits, cut again only for the lines whose colours an edit changed.
#include "app/shell/ks_script_colours.h"

#include "platform/scripter/scbasic.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/sclexer.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

// A line with more faults than this is coloured plainly after the last one: each fault lexes the
// rest of its line again.
constexpr int kKsMaxColourFaults = 256;

// Cuts the spans of the lines from one that starts as code on. Each window of lexing is a line
// with its break, so nothing but a block comment runs past it; a comment that does grows the
// window to the line it closes on. A window after the first also holds the break before its first
// line, so that the lexer sees a line start as it sees it in the whole text.
class TKsColourScanner {
public:
    TKsColourScanner(const TEdBuffer& text, TScDialect language) : buffer(text), dialect(language), count(text.LineCount()) {}

    // Colours windows from line `from` on until a window ends where `settled` says the colours
    // from that line on are known (or the text ends); returns that line. `spans` then holds the
    // colours of lines [from, that line) and `starts` how each of them starts.
    size_t Run(size_t from, const std::function<bool(size_t line)>& settled)
    {
        size_t line = from;
        while (line < count && !(line > from && settled(line))) {
            starts.push_back(TKsLineStart::Code);
            line = ColourWindow(line);
        }
        return line;
    }

    std::vector<TEdSpan> spans;
    std::vector<TKsLineStart> starts;

private:
    const TEdBuffer& buffer;
    TScDialect dialect;
    size_t count;
    // The window: lines [winFirst, winEnd) of the text, each but the text's last with its break;
    // local line 0 is line `localBase` (the line before winFirst when its break leads).
    std::u16string src;
    std::vector<size_t> lineStarts;
    size_t winFirst = 0, winEnd = 0, localBase = 0;

    void Begin(size_t line)
    {
        src.clear();
        lineStarts.assign(1, 0);
        winFirst = winEnd = line;
        localBase = line;
        if (line > 0) {
            src.push_back(u'\n');
            lineStarts.push_back(1);
            localBase = line - 1;
        }
        Grow(line + 1);
    }

    void Grow(size_t end)
    {
        for (; winEnd < end; ++winEnd) {
            if (winEnd > winFirst)
                lineStarts.push_back(src.size());
            src += buffer.Line(winEnd);
            if (winEnd + 1 < count)
                src.push_back(u'\n');
        }
    }

    // Where line `line` (of the window, or its end) starts in the window.
    size_t LocalStart(size_t line) const
    {
        const size_t local = line - localBase;
        return local < lineStarts.size() ? lineStarts[local] : src.size();
    }

    // Colours the window that begins with `line`, which starts as code; returns the line after it.
    size_t ColourWindow(size_t line)
    {
        Begin(line);
        size_t stopLine = line + 1;
        size_t stop = src.size();
        size_t at = 0;
        for (int faults = 0; at < stop;) {
            std::vector<TScToken> tokens;
            size_t faultAt = stop;
            try {
                tokens = Lex(at, stop);
            } catch (const TScError& e) {
                faultAt = std::clamp(OffsetOf(at, e.line, e.col), at, stop);
            }
            const TKsLineStart opened = faultAt < stop ? CommentAt(faultAt) : TKsLineStart::Code;
            std::optional<size_t> closed;
            if (opened != TKsLineStart::Code && (closed = CloseComment(faultAt, opened, stopLine))) {
                // Lexed again from the same place over the whole comment, as the whole text lexes.
                stopLine = *closed;
                stop = LocalStart(stopLine);
                faults = 0;  // what follows lies on the line the comment closes on
                continue;
            }
            if (faultAt < stop) {
                try {
                    tokens = Lex(at, faultAt);
                } catch (const TScError&) {
                    tokens.clear();  // the part before the fault lexes alike; a lexer that differs colours nothing
                }
            }
            ColourTokens(at, tokens, faultAt);
            if (faultAt >= stop)
                break;
            if (opened != TKsLineStart::Code) {
                Add(faultAt, src.size(), TEdSpanKind::Comment);  // open to the end
                return count;
            }
            if (++faults > kKsMaxColourFaults)
                break;
            at = Fault(faultAt);
        }
        return stopLine;
    }

    // The block comment that a fault at `at` left open, if one starts there.
    TKsLineStart CommentAt(size_t at) const
    {
        if (dialect != TScDialect::Pascal)
            return TKsLineStart::Code;
        if (src[at] == u'{')
            return TKsLineStart::InBraceComment;
        if (src[at] == u'(' && at + 1 < src.size() && src[at + 1] == u'*')
            return TKsLineStart::InParenComment;
        return TKsLineStart::Code;
    }

    // The comment opened at `at` is open at the start of line `openAt`: finds the first line
    // whose start lies past its end, growing the window to it, and marks the lines between as
    // starting inside it. None when the comment runs to the end of the text.
    std::optional<size_t> CloseComment(size_t at, TKsLineStart kind, size_t openAt)
    {
        const size_t openLine = localBase + LineOf(at);
        const auto openTo = [&](size_t line) { return OpenTo(at, LocalStart(line)); };
        size_t open = openAt, closed = count + 1;
        for (size_t step = 1; open < count; step *= 2) {
            const size_t probe = std::min(count, open + step);
            Grow(probe);
            if (!openTo(probe)) {
                closed = probe;
                break;
            }
            open = probe;
        }
        while (closed <= count && closed - open > 1) {
            const size_t mid = open + (closed - open) / 2;
            if (openTo(mid))
                open = mid;
            else
                closed = mid;
        }
        for (size_t l = openLine + 1; l < std::min(closed, count); ++l)
            starts.push_back(kind);
        if (closed > count)
            return std::nullopt;
        return closed;
    }

    // Whether lexing from the comment opened at `at` up to `to` finds it still open.
    bool OpenTo(size_t at, size_t to) const
    {
        try {
            Lex(at, to);
        } catch (const TScError& e) {
            return OffsetOf(at, e.line, e.col) == at;
        }
        return false;
    }

    std::vector<TScToken> Lex(size_t from, size_t to) const
    {
        const int lineBase = static_cast<int>(LineOf(from));
        const std::u16string_view part = std::u16string_view(src).substr(from, to - from);
        return dialect == TScDialect::Basic ? ScTokenizeBasic(part, lineBase) : ScTokenize(part, lineBase);
    }

    size_t LineOf(size_t offset) const
    {
        return static_cast<size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin()) - 1;
    }

    // The lexer counts lines from 1 over the whole window and columns from 1 from where it began.
    size_t OffsetOf(size_t lexStart, int line, int col) const
    {
        const size_t l = std::min(static_cast<size_t>(std::max(line, 1)) - 1, lineStarts.size() - 1);
        const size_t base = l == LineOf(lexStart) ? lexStart : lineStarts[l];
        return base + static_cast<size_t>(std::max(col, 1)) - 1;
    }

    void ColourTokens(size_t at, const std::vector<TScToken>& tokens, size_t faultAt)
    {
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

    // Colours the fault that stopped the lexer (an open text or a character that starts no
    // token) and says where lexing goes on.
    size_t Fault(size_t at)
    {
        const char16_t c = src[at];
        const size_t lineEnd = std::min(src.find(u'\n', at), src.size());
        if ((dialect == TScDialect::Pascal && c == u'\'') || (dialect != TScDialect::Pascal && c == u'"')) {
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
                spans.push_back({localBase + line, from - lineStarts[line], end - from, kind});
            from = end == next ? next + 1 : end;
        }
    }
};

bool KsNeverSettled(size_t)
{
    return false;
}

}  // namespace

std::vector<TEdSpan> KsScriptColourSpans(std::u16string_view source, TScDialect dialect)
{
    TEdBuffer text;
    text.SetText(source);
    TKsColourScanner scanner(text, dialect);
    scanner.Run(0, KsNeverSettled);
    return std::move(scanner.spans);
}

std::vector<TEdSpan> TKsScriptColouring::Colour(TEdBuffer& text, TScDialect dialect)
{
    text.TakeLineChange();
    TKsColourScanner scanner(text, dialect);
    scanner.Run(0, KsNeverSettled);
    language = dialect;
    starts = std::move(scanner.starts);
    return std::move(scanner.spans);
}

TEdSpanPatch TKsScriptColouring::Update(TEdBuffer& text, TScDialect dialect)
{
    const TEdLineChange change = text.TakeLineChange();
    const size_t count = text.LineCount();
    const size_t oldCount = change.oldEnd + (count - change.newEnd);
    if (language != dialect || starts.size() != oldCount)
        return {0, TEdSpanPatch::kEdAllLines, count, Colour(text, dialect)};
    if (change.Empty())
        return {change.first, change.first, change.first, {}};
    // Lines before the change start as they did; a line inside a comment is coloured from the
    // nearest line before it that starts as code.
    size_t from = change.first;
    while (from > 0 && starts[from] != TKsLineStart::Code)
        --from;
    // Past the changed lines, a line that starts as code where the old text's line started as
    // code too is coloured as before, and so is every line after it.
    const auto settled = [&](size_t line) {
        return line >= change.newEnd && starts[line - change.newEnd + change.oldEnd] == TKsLineStart::Code;
    };
    TKsColourScanner scanner(text, dialect);
    const size_t stop = scanner.Run(from, settled);
    const size_t oldStop = stop - change.newEnd + change.oldEnd;
    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(from), starts.begin() + static_cast<std::ptrdiff_t>(oldStop));
    starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(from), scanner.starts.begin(), scanner.starts.end());
    return {from, oldStop, stop, std::move(scanner.spans)};
}

void TKsScriptColouring::Forget()
{
    language.reset();
    starts.clear();
}
