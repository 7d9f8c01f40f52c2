// The Basic-syntax lexer: words, numbers, "texts" with "" inside, operators, ends of lines;
// comments after ' or Rem and the " _" continuation of a line.
#include "platform/scripter/scbasic.h"

#include "platform/scripter/scerror.h"

#include <charconv>

namespace {

bool IsWordStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0xC0;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

class TBasicLexer {
public:
    TBasicLexer(std::u16string_view source, int lineBase) : src(source), line(1 + lineBase) {}

    std::vector<TScToken> Run()
    {
        for (;;) {
            SkipBlanks();
            TScToken t;
            t.line = line;
            t.col = col;
            if (pos >= src.size()) {
                EndLine(t);
                out.push_back(std::move(t));
                return std::move(out);
            }
            if (src[pos] == u'\n') {
                EndLine(t);
                Advance();
                continue;
            }
            Next(t);
            if (t.kind == TScTok::Ident && ScSameText(t.text, u"rem")) {
                SkipToLineEnd();
                continue;
            }
            out.push_back(std::move(t));
        }
    }

private:
    std::u16string_view src;
    size_t pos = 0;
    int line;
    int col = 1;
    std::vector<TScToken> out;

    char16_t Peek(size_t ahead = 0) const { return pos + ahead < src.size() ? src[pos + ahead] : u'\0'; }

    void Advance()
    {
        if (src[pos] == u'\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
        ++pos;
    }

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
                if (pos < src.size())
                    Advance();
            } else {
                return;
            }
        }
    }

    [[noreturn]] static void Fail(std::u16string msg, int atLine, int atCol)
    {
        throw TScError(std::move(msg), atLine, atCol);
    }

    void Next(TScToken& t)
    {
        const char16_t c = src[pos];
        if (IsWordStart(c)) {
            while (pos < src.size() && (IsWordStart(src[pos]) || IsDigit(src[pos]))) {
                t.text.push_back(src[pos]);
                Advance();
            }
            t.kind = TScTok::Ident;
            return;
        }
        if (IsDigit(c) || (c == u'.' && IsDigit(Peek(1)))) {
            Number(t);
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
            if (Peek() == u'>') { Advance(); t.kind = TScTok::Ne; }
            else if (Peek() == u'=') { Advance(); t.kind = TScTok::Le; }
            else t.kind = TScTok::Lt;
            return;
        case u'>':
            if (Peek() == u'=') { Advance(); t.kind = TScTok::Ge; }
            else t.kind = TScTok::Gt;
            return;
        default:
            Fail(u"Illegal character in input file: '" + std::u16string(1, c) + u"'", t.line, t.col);
        }
    }

    void Number(TScToken& t)
    {
        std::string s;
        bool real = false;
        auto digits = [&] {
            while (pos < src.size() && IsDigit(src[pos])) {
                s.push_back(static_cast<char>(src[pos]));
                Advance();
            }
        };
        digits();
        if (Peek() == u'.' && IsDigit(Peek(1))) {
            real = true;
            s.push_back('.');
            Advance();
            digits();
        }
        if ((Peek() == u'e' || Peek() == u'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == u'+' || Peek(1) == u'-') && IsDigit(Peek(2))))) {
            real = true;
            s.push_back('e');
            Advance();
            if (src[pos] == u'+' || src[pos] == u'-') {
                s.push_back(static_cast<char>(src[pos]));
                Advance();
            }
            digits();
        }
        if (!real) {
            int64_t v = 0;
            if (std::from_chars(s.data(), s.data() + s.size(), v).ec == std::errc()) {
                t.kind = TScTok::IntLit;
                t.value = TScValue::Int64(v);
                return;
            }
        }
        double d = 0;
        if (std::from_chars(s.data(), s.data() + s.size(), d).ec != std::errc())
            Fail(u"Invalid number '" + std::u16string(s.begin(), s.end()) + u"'", t.line, t.col);
        t.kind = TScTok::RealLit;
        t.value = TScValue::Real(d);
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
