// The lexer: identifiers and keywords (case-insensitive), numbers, text literals with '' and
// #nn parts, symbols, and the three kinds of comments.
#include "platform/scripter/sclexer.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/sclexbase.h"
#include "platform/scripter/scnumfmt.h"

#include <utility>

namespace {

// Turns Pascal-syntax script source into a list of tokens. ScTokenize runs a TLexer once over the
// source: Run skips blanks and comments, notes the position, and lets Next choose by the first
// character between word, number, text literal and symbol. Words are matched against kKeywords,
// which ScTokenName also uses to name keyword tokens in messages. Anything that cannot be read
// throws with its line and column, so a caller gets the full list or none.
struct TKeyword {
    std::u16string_view name;
    TScTok tok;
};

// A word missing here stays an identifier. One row serves both directions: Next goes from name to
// token, ScTokenName from token to name.
constexpr TKeyword kKeywords[] = {
    {u"and", TScTok::KwAnd}, {u"array", TScTok::KwArray}, {u"begin", TScTok::KwBegin},
    {u"case", TScTok::KwCase}, {u"const", TScTok::KwConst}, {u"div", TScTok::KwDiv},
    {u"do", TScTok::KwDo}, {u"downto", TScTok::KwDownto}, {u"else", TScTok::KwElse},
    {u"end", TScTok::KwEnd}, {u"except", TScTok::KwExcept}, {u"finally", TScTok::KwFinally},
    {u"for", TScTok::KwFor}, {u"function", TScTok::KwFunction}, {u"if", TScTok::KwIf},
    {u"in", TScTok::KwIn}, {u"is", TScTok::KwIs}, {u"mod", TScTok::KwMod}, {u"nil", TScTok::KwNil},
    {u"not", TScTok::KwNot}, {u"of", TScTok::KwOf}, {u"or", TScTok::KwOr},
    {u"procedure", TScTok::KwProcedure}, {u"program", TScTok::KwProgram},
    {u"raise", TScTok::KwRaise}, {u"repeat", TScTok::KwRepeat}, {u"shl", TScTok::KwShl},
    {u"shr", TScTok::KwShr}, {u"then", TScTok::KwThen}, {u"to", TScTok::KwTo},
    {u"try", TScTok::KwTry}, {u"type", TScTok::KwType}, {u"until", TScTok::KwUntil},
    {u"uses", TScTok::KwUses}, {u"var", TScTok::KwVar}, {u"while", TScTok::KwWhile},
    {u"xor", TScTok::KwXor}, {u"true", TScTok::KwTrue}, {u"false", TScTok::KwFalse},
    {u"on", TScTok::KwOn}, {u"unit", TScTok::KwUnit}, {u"interface", TScTok::KwInterface},
    {u"implementation", TScTok::KwImplementation}, {u"forward", TScTok::KwForward},
    {u"out", TScTok::KwOut}, {u"record", TScTok::KwRecord}, {u"with", TScTok::KwWith},
};

bool IsHexDigit(char16_t c)
{
    return ScIsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

class TLexer final : public TScLexerBase {
public:
    TLexer(std::u16string_view source, int lineBase) : TScLexerBase(source, lineBase) {}

    std::vector<TScToken> Run()
    {
        std::vector<TScToken> out;
        for (;;) {
            // Must come before the position is noted, or a token would carry the position of the
            // blanks in front of it.
            SkipBlanks();
            TScToken t;
            t.line = line;
            t.col = col;
            if (pos >= src.size()) {
                // The list always ends with this extra token. It has the position of the end of
                // the source, so an error about missing text can still point somewhere.
                out.push_back(std::move(t));
                return out;
            }
            const size_t start = pos;
            Next(t);
            // Counts source characters, not those of the value: 'it''s' has length 7 but a text of
            // 4 characters.
            t.length = static_cast<uint32_t>(pos - start);
            out.push_back(std::move(t));
        }
    }

private:
    // Loops because blanks and comments can follow one another in any mix; returns at the first
    // character of a token or at the end of the source.
    void SkipBlanks()
    {
        for (;;) {
            if (pos >= src.size())
                return;
            const char16_t c = src[pos];
            // 0xFEFF, the byte order mark, has to be taken here, since ScIsWordStart accepts
            // everything from 0xC0 up and would make it the start of a word.
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xFEFF) {
                Advance();
            } else if (c == u'/' && Peek(1) == u'/') {
                while (pos < src.size() && src[pos] != u'\n')
                    Advance();
            } else if (c == u'{') {
                // Comments of this kind do not nest: the first '}' ends them, whatever was opened
                // inside. The opening position is kept because by the time the end is missed the
                // cursor is at the end of the source.
                const int l = line, k = col;
                while (pos < src.size() && src[pos] != u'}')
                    Advance();
                if (pos >= src.size())
                    Fail(u"Unterminated comment", l, k);
                Advance();
            } else if (c == u'(' && Peek(1) == u'*') {
                const int l = line, k = col;
                // Both opening characters are stepped over before the search, so the '*' in "(*)"
                // cannot also serve as the start of the closing "*)".
                Advance();
                Advance();
                while (pos < src.size() && !(src[pos] == u'*' && Peek(1) == u')'))
                    Advance();
                if (pos >= src.size())
                    Fail(u"Unterminated comment", l, k);
                Advance();
                Advance();
            } else {
                return;
            }
        }
    }

    // Needs `pos` on a character that is neither blank nor the start of a comment, as SkipBlanks
    // leaves it; that is why '/' and '(' can be taken as plain symbols below.
    void Next(TScToken& t)
    {
        const char16_t c = src[pos];
        if (ScIsWordStart(c)) {
            ScanWord(t);
            // ScanWord has set the kind to Ident, and a match replaces it. The text keeps the
            // spelling of the source, also for keywords.
            for (const TKeyword& k : kKeywords)
                if (ScSameText(k.name, t.text))
                    t.kind = k.tok;
            return;
        }
        // A '$' without a hexadecimal digit after it is no number and ends in the illegal
        // character error.
        if (ScIsDigit(c) || (c == u'$' && IsHexDigit(Peek(1)))) {
            Number(t);
            return;
        }
        if (c == u'\'' || c == u'#') {
            Text(t);
            return;
        }
        // The symbol is taken first, so from here Peek() shows the character after it, as
        // ScanRelation and the tests for ':=' and '..' expect.
        Advance();
        switch (c) {
        case u'+': t.kind = TScTok::Plus; return;
        case u'-': t.kind = TScTok::Minus; return;
        case u'*': t.kind = TScTok::Star; return;
        case u'/': t.kind = TScTok::Slash; return;
        case u'=': t.kind = TScTok::Eq; return;
        case u'(': t.kind = TScTok::LParen; return;
        case u')': t.kind = TScTok::RParen; return;
        case u'[': t.kind = TScTok::LBracket; return;
        case u']': t.kind = TScTok::RBracket; return;
        case u',': t.kind = TScTok::Comma; return;
        case u';': t.kind = TScTok::Semicolon; return;
        case u'^': t.kind = TScTok::Caret; return;
        case u'@': t.kind = TScTok::At; return;
        case u'<':
        case u'>': ScanRelation(c, t); return;
        case u':':
            if (Peek() == u'=') { Advance(); t.kind = TScTok::Assign; }
            else t.kind = TScTok::Colon;
            return;
        case u'.':
            if (Peek() == u'.') { Advance(); t.kind = TScTok::DotDot; }
            else t.kind = TScTok::Dot;
            return;
        default:
            Fail(u"Illegal character in input file: '" + std::u16string(1, c) + u"'", t.line, t.col);
        }
    }

    void Number(TScToken& t)
    {
        if (src[pos] != u'$') {
            ScanDecimal(t);
            return;
        }
        // The '$' stays in front of the digits so that ScStrToInt64 reads them as hexadecimal: $1F
        // gives 31.
        std::u16string s(1, u'$');
        Advance();
        while (pos < src.size() && IsHexDigit(src[pos])) {
            s.push_back(src[pos]);
            Advance();
        }
        int64_t v = 0;
        if (!ScStrToInt64(s, v))
            Fail(u"Invalid number '" + s + u"'", t.line, t.col);
        t.kind = TScTok::IntLit;
        t.value = TScValue::Int64(v);
    }

    // Joins quoted parts and character codes that touch into one literal: 'a'#13#10'b' is a single
    // text of 4 characters. A blank between two parts ends the literal.
    void Text(TScToken& t)
    {
        t.kind = TScTok::StrLit;
        for (;;) {
            if (Peek() == u'\'') {
                const int l = line, k = col;
                Advance();
                for (;;) {
                    // A quoted part cannot run over a line break, so a forgotten quote is reported
                    // at its opening and does not swallow the lines below.
                    if (pos >= src.size() || src[pos] == u'\n' || src[pos] == u'\r')
                        Fail(u"Unterminated string", l, k);
                    if (src[pos] == u'\'') {
                        // Two quotes inside a quoted part stand for one, so '''' is a text of one
                        // quote, while '' closes at once and is empty.
                        if (Peek(1) == u'\'') {
                            t.text.push_back(u'\'');
                            Advance();
                            Advance();
                            continue;
                        }
                        Advance();
                        break;
                    }
                    t.text.push_back(src[pos]);
                    Advance();
                }
            } else if (Peek() == u'#') {
                const int l = line, k = col;
                Advance();
                std::u16string digits;
                if (Peek() == u'$') {
                    digits.push_back(u'$');
                    Advance();
                    while (pos < src.size() && IsHexDigit(src[pos])) {
                        digits.push_back(src[pos]);
                        Advance();
                    }
                } else {
                    while (pos < src.size() && ScIsDigit(src[pos])) {
                        digits.push_back(src[pos]);
                        Advance();
                    }
                }
                int64_t v = 0;
                // The code becomes one 16-bit unit, so #65535 is the highest; a character beyond
                // that takes two parts, one for each half of its surrogate pair.
                if (!ScStrToInt64(digits, v) || v < 0 || v > 0xFFFF)
                    Fail(u"Invalid character code", l, k);
                t.text.push_back(static_cast<char16_t>(v));
            } else {
                return;
            }
        }
    }
};

}  // namespace

std::vector<TScToken> ScTokenize(std::u16string_view source, int lineBase)
{
    return TLexer(source, lineBase).Run();
}

// The views returned point to string literals, so they stay valid for the whole run of the
// program.
std::u16string_view ScTokenName(TScTok kind)
{
    switch (kind) {
    case TScTok::End: return u"end of file";
    case TScTok::Ident: return u"identifier";
    case TScTok::IntLit: case TScTok::RealLit: return u"number";
    case TScTok::StrLit: return u"string";
    case TScTok::Plus: return u"'+'";
    case TScTok::Minus: return u"'-'";
    case TScTok::Star: return u"'*'";
    case TScTok::Slash: return u"'/'";
    case TScTok::Eq: return u"'='";
    case TScTok::Ne: return u"'<>'";
    case TScTok::Lt: return u"'<'";
    case TScTok::Le: return u"'<='";
    case TScTok::Gt: return u"'>'";
    case TScTok::Ge: return u"'>='";
    case TScTok::Assign: return u"':='";
    case TScTok::LParen: return u"'('";
    case TScTok::RParen: return u"')'";
    case TScTok::LBracket: return u"'['";
    case TScTok::RBracket: return u"']'";
    case TScTok::Comma: return u"','";
    case TScTok::Semicolon: return u"';'";
    case TScTok::Colon: return u"':'";
    case TScTok::Dot: return u"'.'";
    case TScTok::DotDot: return u"'..'";
    case TScTok::Caret: return u"'^'";
    case TScTok::At: return u"'@'";
    // TLexer makes no tokens of this kind, nor of the two below.
    case TScTok::Newline: return u"end of line";
    case TScTok::Amp: return u"'&'";
    case TScTok::Backslash: return u"'\\'";
    default: break;
    }
    // Keyword kinds have no case above and are found in the table, which gives their lower-case
    // spelling without quotes.
    for (const TKeyword& k : kKeywords)
        if (k.tok == kind)
            return k.name;
    return u"token";
}
