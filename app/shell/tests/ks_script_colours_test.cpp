// The source editor's colours of Pascal and Basic samples, line by line, with comments of every
// kind, texts, numbers, and sources the lexer refuses part-way.
#include "app/shell/ks_script_colours.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

char KindLetter(TEdSpanKind k)
{
    switch (k) {
    case TEdSpanKind::Keyword: return 'K';
    case TEdSpanKind::Identifier: return 'I';
    case TEdSpanKind::Number: return 'N';
    case TEdSpanKind::String: return 'S';
    case TEdSpanKind::Comment: return 'C';
    case TEdSpanKind::Symbol: return 'Y';
    case TEdSpanKind::Error: return 'E';
    default: return '?';
    }
}

// "line: K(begin) I(x) ..." with the text under each span, one entry per line that has spans.
std::vector<std::string> Shown(std::u16string_view source, TScDialect dialect)
{
    std::vector<std::u16string> lines(1);
    for (const char16_t c : source) {
        if (c == u'\n')
            lines.emplace_back();
        else if (c != u'\r')
            lines.back().push_back(c);
    }
    std::vector<std::string> out;
    size_t lastLine = SIZE_MAX;
    for (const TEdSpan& s : KsScriptColourSpans(source, dialect)) {
        EXPECT_LT(s.line, lines.size());
        EXPECT_LE(s.col + s.length, lines[s.line].size());
        if (s.line != lastLine) {
            out.push_back(std::to_string(s.line) + ":");
            lastLine = s.line;
        }
        std::string text;
        for (const char16_t c : lines[s.line].substr(s.col, s.length))
            text.push_back(c < 0x80 ? static_cast<char>(c) : '~');
        out.back() += std::string(" ") + KindLetter(s.kind) + "(" + text + ")";
    }
    return out;
}

struct ColourCase {
    const char* name;
    TScDialect dialect;
    std::u16string source;
    std::vector<std::string> expected;
};

TEST(KsScriptColours, SamplesColourEveryTokenAndComment)
{
    const std::vector<ColourCase> cases = {
        {"Pascal statements with a line comment", TScDialect::Pascal,
         u"uses CAM;\nbegin\n  X := $1F + 2.5; // note\nend.",
         {"0: K(uses) I(CAM) Y(;)", "1: K(begin)", "2: I(X) Y(:=) N($1F) Y(+) N(2.5) Y(;) C(// note)", "3: K(end) Y(.)"}},
        {"Pascal texts with quotes and character codes", TScDialect::Pascal,
         u"S := 'it''s'#13#10'x';",
         {"0: I(S) Y(:=) S('it''s'#13#10'x') Y(;)"}},
        {"Pascal block comments over lines, CRLF breaks", TScDialect::Pascal,
         u"{ one\r\n  two } a (* b\r\n*) c",
         {"0: C({ one)", "1: C(two }) I(a) C((* b)", "2: C(*)) I(c)"}},
        {"Basic keywords are the dialect's reserved words", TScDialect::Basic,
         u"Dim N As Integer = 3\nIf N > 2 Then ShowMessage(\"big\") ' why\nRem all done",
         {"0: K(Dim) I(N) K(As) I(Integer) Y(=) N(3)", "1: K(If) I(N) Y(>) N(2) K(Then) I(ShowMessage) Y(() S(\"big\") Y()) C(' why)",
          "2: C(Rem all done)"}},
        {"Basic line continuation", TScDialect::Basic,
         u"X = 1 + _\n    2",
         {"0: I(X) Y(=) N(1) Y(+) Y(_)", "1: N(2)"}},
        {"non-ASCII names and texts", TScDialect::Pascal,
         u"\u00C4rger := '\u00FCber';",
         {"0: I(~rger) Y(:=) S('~ber') Y(;)"}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.source, c.dialect), c.expected);
    }
}

TEST(KsScriptColours, TextTheLexerRefusesIsColouredAroundTheFault)
{
    const std::vector<ColourCase> cases = {
        {"an open text runs to its line's end, the next line is coloured", TScDialect::Pascal,
         u"S := 'open\nX := 1;",
         {"0: I(S) Y(:=) S('open)", "1: I(X) Y(:=) N(1) Y(;)"}},
        {"an open block comment runs to the end", TScDialect::Pascal,
         u"a { open\nb c",
         {"0: I(a) C({ open)", "1: C(b c)"}},
        {"a stray character is marked and lexing goes on", TScDialect::Pascal,
         u"a ? b ! c",
         {"0: I(a) E(?) I(b) E(!) I(c)"}},
        {"an open Basic text", TScDialect::Basic,
         u"X = \"open\nY = 2",
         {"0: I(X) Y(=) S(\"open)", "1: I(Y) Y(=) N(2)"}},
        {"an empty source", TScDialect::Basic, u"", {}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.source, c.dialect), c.expected);
    }
}

TEST(KsScriptColours, ManyFaultsStayBounded)
{
    // Every character a fault: the colouring stops marking after its bound and ends.
    const std::u16string junk(100'000, u'?');
    const std::vector<TEdSpan> spans = KsScriptColourSpans(junk, TScDialect::Pascal);
    EXPECT_FALSE(spans.empty());
    EXPECT_LT(spans.size(), 1000u);
}

}  // namespace
