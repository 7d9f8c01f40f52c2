// The source cursor and the tokens both lexers read alike.
#include "platform/scripter/sclexbase.h"

#include "platform/scripter/scerror.h"

#include <charconv>
#include <utility>

// Source cursor and token scanners that a lexer builds on. The scanners start at `pos`, move it
// with Advance so that line and column stay right, and leave it on the first character they did
// not take. The caller picks the scanner from the first character and must have set the token's
// line and column, which ScanDecimal reports on failure.
bool ScIsWordStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0xC0;
}

bool ScIsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Needs `pos` inside the source. A tab or '\r' counts as one column.
void TScLexerBase::Advance()
{
    if (src[pos] == u'\n') {
        ++line;
        col = 1;
    } else {
        ++col;
    }
    ++pos;
}

void TScLexerBase::Fail(std::u16string msg, int atLine, int atCol)
{
    throw TScError(std::move(msg), atLine, atCol);
}

void TScLexerBase::ScanWord(TScToken& t)
{
    while (pos < src.size() && (ScIsWordStart(src[pos]) || ScIsDigit(src[pos]))) {
        t.text.push_back(src[pos]);
        Advance();
    }
    t.kind = TScTok::Ident;
}

void TScLexerBase::ScanDecimal(TScToken& t)
{
    std::string s;
    bool real = false;
    auto digits = [&] {
        while (pos < src.size() && ScIsDigit(src[pos])) {
            s.push_back(static_cast<char>(src[pos]));
            Advance();
        }
    };
    digits();
    // The point is taken only before a digit, so "1..5" reads as 1, '..' and 5.
    if (Peek() == u'.' && ScIsDigit(Peek(1))) {
        real = true;
        s.push_back('.');
        Advance();
        digits();
    }
    // An 'e' without digits after it stays in the source: "2e" gives the number 2 and then the
    // word "e".
    if ((Peek() == u'e' || Peek() == u'E') &&
        (ScIsDigit(Peek(1)) || ((Peek(1) == u'+' || Peek(1) == u'-') && ScIsDigit(Peek(2))))) {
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
        // A whole number too large for int64, such as 9223372036854775808, falls through and
        // becomes a real.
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

void TScLexerBase::ScanRelation(char16_t c, TScToken& t)
{
    if (c == u'<' && Peek() == u'>') {
        Advance();
        t.kind = TScTok::Ne;
    } else if (Peek() == u'=') {
        Advance();
        t.kind = c == u'<' ? TScTok::Le : TScTok::Ge;
    } else {
        t.kind = c == u'<' ? TScTok::Lt : TScTok::Gt;
    }
}
