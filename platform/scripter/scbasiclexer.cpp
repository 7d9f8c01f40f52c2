// The Basic-syntax lexer: words, numbers, "texts" with "" inside, operators, ends of lines;
// comments after ' or Rem and the " _" continuation of a line.
#include "platform/scripter/scbasic.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/sclexbase.h"

#include <utility>

namespace {

// Turns Basic source into a flat token list in one pass. Run alternates between SkipBlanks, which
// drops spaces, comments and continued line ends, and Next, which cuts one token at pos. An
// ordinary line break stops SkipBlanks, because Run has to turn it into a Newline token through
// EndLine. Keywords come out as plain Ident tokens; Rem is the one word tested here, as it
// swallows the rest of its line. Run moves the list out at the end, so an object serves for one
// call.
class TBasicLexer final : public TScLexerBase {
public:
    TBasicLexer(std::u16string_view source, int lineBase) : TScLexerBase(source, lineBase) {}

    std::vector<TScToken> Run()
    {
        for (;;) {
            SkipBlanks();
            TScToken t;
            t.line = line;
            t.col = col;
            if (pos >= src.size()) {
                // A last line without a line break still gets its Newline before the closing
                // token, so the parser sees every statement ended alike.
                EndLine(t);
                out.push_back(std::move(t));
                return std::move(out);
            }
            if (src[pos] == u'\n') {
                EndLine(t);
                Advance();
                continue;
            }
            const size_t start = pos;
            Next(t);
            t.length = static_cast<uint32_t>(pos - start);
            // The word and the rest of the line are dropped but the line break stays, so x = 1 Rem
            // note still yields a Newline after 1.
            if (t.kind == TScTok::Ident && ScSameText(t.text, u"rem")) {
                SkipToLineEnd();
                continue;
            }
            out.push_back(std::move(t));
        }
    }

private:
    std::vector<TScToken> out;

    // One Newline token after the last statement of a line; blank lines add none.
    void EndLine(TScToken& t)
    {
        if (!out.empty() && out.back().kind != TScTok::Newline) {
            TScToken n = t;
            n.kind = TScTok::Newline;
            out.push_back(std::move(n));
        }
    }

    void SkipToLineEnd()
    {
        while (pos < src.size() && src[pos] != u'\n')
            Advance();
    }

    // " _" at the end of a line: the statement goes on in the next line.
    bool AtContinuation() const
    {
        // The _ must stand first in the source or after a space or tab, with only blanks up to the
        // line end.
        if (src[pos] != u'_' || (pos > 0 && src[pos - 1] != u' ' && src[pos - 1] != u'\t'))
            return false;
        size_t k = pos + 1;
        while (k < src.size() && (src[k] == u' ' || src[k] == u'\t' || src[k] == u'\r'))
            ++k;
        return k >= src.size() || src[k] == u'\n';
    }

    void SkipBlanks()
    {
        while (pos < src.size()) {
            const char16_t c = src[pos];
            if (c == u' ' || c == u'\t' || c == u'\r' || c == 0xFEFF) {
                Advance();
            } else if (c == u'\'') {
                SkipToLineEnd();
            } else if (AtContinuation()) {
                SkipToLineEnd();
                // Taking the line break here hides it from Run, so no Newline splits the
                // statement. A continuation on the last line has none to take.
                if (pos < src.size())
                    Advance();
            } else {
                return;
            }
        }
    }

    void Next(TScToken& t)
    {
        const char16_t c = src[pos];
        if (ScIsWordStart(c)) {
            ScanWord(t);
            return;
        }
        // Tested before the operators so that .5 is a number while the dot in a.b is a Dot.
        if (ScIsDigit(c) || (c == u'.' && ScIsDigit(Peek(1)))) {
            ScanDecimal(t);
            return;
        }
        if (c == u'"') {
            Text(t);
            return;
        }
        Advance();
        switch (c) {
        case u'+': t.kind = TScTok::Plus; return;
        case u'-': t.kind = TScTok::Minus; return;
        case u'*': t.kind = TScTok::Star; return;
        case u'/': t.kind = TScTok::Slash; return;
        case u'\\': t.kind = TScTok::Backslash; return;
        case u'^': t.kind = TScTok::Caret; return;
        case u'&': t.kind = TScTok::Amp; return;
        case u'=': t.kind = TScTok::Eq; return;
        case u'(': t.kind = TScTok::LParen; return;
        case u')': t.kind = TScTok::RParen; return;
        case u',': t.kind = TScTok::Comma; return;
        case u'.': t.kind = TScTok::Dot; return;
        case u':': t.kind = TScTok::Colon; return;
        case u'<':
        case u'>': ScanRelation(c, t); return;
        default:
            Fail(u"Illegal character in input file: '" + std::u16string(1, c) + u"'", t.line, t.col);
        }
    }

    void Text(TScToken& t)
    {
        t.kind = TScTok::StrLit;
        Advance();
        for (;;) {
            if (pos >= src.size() || src[pos] == u'\n' || src[pos] == u'\r')
                Fail(u"Unterminated string", t.line, t.col);
            if (src[pos] == u'"') {
                Advance();
                // A quote right after a quote is kept as one character: "a""b" gives a"b, while ""
                // alone gives an empty text.
                if (Peek() != u'"')
                    return;
            }
            t.text.push_back(src[pos]);
            Advance();
        }
    }
};

}  // namespace

std::vector<TScToken> ScTokenizeBasic(std::u16string_view source, int lineBase)
{
    return TBasicLexer(source, lineBase).Run();
}
