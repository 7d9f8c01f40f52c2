// The source editor's colours of Pascal and Basic samples, line by line, with comments of every
// kind, texts, numbers, and sources the lexer refuses part-way; and the colours kept after random
// edits, which must equal the colours of the whole new text.
#include "app/shell/ks_script_colours.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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

// A script of each dialect with comments over lines, texts, continuations and faults.
const std::u16string kKsPascalScript =
    u"{ A machine script.\n  Its lines are printed. }\nuses CAM;\n\nconst\n  Format = '0.000'; // digits\n"
    u"var\n  N: Integer;\n(* the blocks\n   counted *)\nprocedure Emit(const S: string);\nbegin\n"
    u"  CAM_PrintLine('N' + IntToStr(N) + S, '');\n  Inc(N); { one more }\nend;\n\nbegin\n  N := $0A;\n"
    u"  Emit('G00 X' + FormatFloat(Format, 1.5e3));\n  Emit('it''s'#13#10);\nend.\n";
const std::u16string kKsBasicScript =
    u"' A macro.\nImports CAM\nDim N As Integer = 3\nSub Emit(S As String)\n  CAM_PrintLine(\"N\" & N & S, \"\")\n"
    u"  N = N + 1 ' one more\nEnd Sub\nX = 1 + _\n    2\nRem the end\nIf N > 2 Then Emit(\"big\"\"s\")\n";

// Random edits: text put at a random place (pieces that open and close comments and texts, line
// breaks, words, faults), or a random stretch deleted, or an undo or a redo; some edits come
// together before the colours are brought up to date.
class TKsRandomEditor {
public:
    explicit TKsRandomEditor(unsigned seed) : rng(seed) {}

    void Edit(TEdBuffer& text)
    {
        static const std::u16string pieces[] = {
            u"{", u"}", u"(*", u"*)", u"'", u"\"", u"//", u"\n", u"\r\n", u"\n\n", u" ", u"x", u"begin ",
            u"end;", u"_", u" _", u"Rem ", u"?", u"#", u"#13", u"$1F", u"1.5e", u"12", u"''", u"{ c }\n", u"(* a\nb *)",
            u"'t'", u"\"t\"", u"\t", u"\u00C4", u"(", u"*", u")",
        };
        const TEdPos at = RandomPos(text);
        switch (Pick(10)) {
        case 0:
        case 1: text.Delete(at, RandomPos(text)); break;
        case 2: text.Undo(); break;
        case 3: text.Redo(); break;
        case 4: {
            std::u16string mixed;
            for (size_t n = Pick(6); n > 0; --n)
                mixed += pieces[Pick(std::size(pieces))];
            text.Insert(at, mixed);
            break;
        }
        default: text.Insert(at, pieces[Pick(std::size(pieces))]); break;
        }
    }

    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

private:
    std::mt19937 rng;

    TEdPos RandomPos(const TEdBuffer& text)
    {
        const size_t line = Pick(text.LineCount());
        return text.Clamp({line, Pick(text.Line(line).size() + 1)});
    }
};

TEST(KsScriptColours, ColoursKeptOverRandomEditsEqualTheWholeTextsColours)
{
    const struct {
        TScDialect dialect;
        const std::u16string* script;
    } kinds[] = {{TScDialect::Pascal, &kKsPascalScript}, {TScDialect::Basic, &kKsBasicScript}};
    for (const auto& kind : kinds) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            TEdBuffer text;
            text.SetText(*kind.script);
            TKsScriptColouring colouring;
            std::vector<TEdSpan> spans = colouring.Colour(text, kind.dialect);
            TKsRandomEditor editor(seed);
            for (int step = 0; step < 250; ++step) {
                const std::u16string before = text.Text();
                editor.Edit(text);
                if (editor.Pick(4) == 0)
                    continue;  // brought up to date together with the next edit
                EdPatchSpans(spans, colouring.Update(text, kind.dialect));
                const std::vector<TEdSpan> whole = KsScriptColourSpans(text.Text(), kind.dialect);
                if (spans != whole) {
                    ADD_FAILURE() << "dialect " << static_cast<int>(kind.dialect) << ", seed " << seed << ", step " << step << "\n"
                                  << ::testing::PrintToString(Shown(before, kind.dialect)) << "\nbecame\n"
                                  << ::testing::PrintToString(Shown(text.Text(), kind.dialect));
                    break;
                }
            }
        }
    }
}

// The patch an edit gives: from which line to which its colours changed, and how the lines after
// it moved.
struct KsPatchCase {
    const char* name;
    std::u16string start;
    TEdPos from, to;
    std::u16string typed;
    size_t firstLine, oldEnd, newEnd;
};

TEST(KsScriptColours, AnEditColoursAgainOnlyTheLinesWhoseColoursItChanged)
{
    const std::u16string six = u"a;\nb;\nc;\nd;\ne;\nf;";
    const std::vector<KsPatchCase> cases = {
        {"a letter typed in a line", six, {2, 1}, {2, 1}, u"x", 2, 3, 3},
        {"a line broken in two", six, {2, 1}, {2, 1}, u"\n", 2, 3, 4},
        {"two lines joined", six, {2, 2}, {3, 0}, u"", 2, 4, 3},
        {"a comment opened runs to the line that closes it", u"a;\nb;\nc;\n}\nd;\ne;", {1, 0}, {1, 0}, u"{", 1, 4, 4},
        {"typing in a comment starts at the line that opens it", u"a;\n{ one\ntwo\nthree }\nb;\nc;", {2, 1}, {2, 1}, u"x", 1, 4, 4},
        {"a comment closed early", u"a;\n{ one\ntwo\nthree }\nb;\nc;", {1, 5}, {1, 5}, u"}", 1, 4, 4},
        {"an open comment runs to the end", u"a;\nb;\nc;\nd;", {1, 0}, {1, 0}, u"(*", 1, 4, 4},
    };
    for (const KsPatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEdBuffer text;
        text.SetText(c.start);
        TKsScriptColouring colouring;
        std::vector<TEdSpan> spans = colouring.Colour(text, TScDialect::Pascal);
        text.SetSelection(c.from, c.to);
        text.ReplaceSelection(c.typed);
        TEdSpanPatch patch = colouring.Update(text, TScDialect::Pascal);
        EXPECT_EQ(patch.firstLine, c.firstLine);
        EXPECT_EQ(patch.oldEnd, c.oldEnd);
        EXPECT_EQ(patch.newEnd, c.newEnd);
        for (const TEdSpan& s : patch.spans) {
            EXPECT_GE(s.line, patch.firstLine);
            EXPECT_LT(s.line, patch.newEnd);
        }
        EdPatchSpans(spans, std::move(patch));
        EXPECT_EQ(spans, KsScriptColourSpans(text.Text(), TScDialect::Pascal));
    }
}

TEST(KsScriptColours, AnotherLanguageOrAnotherTextColoursEveryLine)
{
    TEdBuffer text;
    text.SetText(u"X = 1 ' note\nY = 2");
    TKsScriptColouring colouring;
    std::vector<TEdSpan> spans = colouring.Colour(text, TScDialect::Pascal);
    TEdSpanPatch patch = colouring.Update(text, TScDialect::Basic);
    EXPECT_EQ(patch.oldEnd, TEdSpanPatch::kEdAllLines);
    EdPatchSpans(spans, std::move(patch));
    EXPECT_EQ(spans, KsScriptColourSpans(text.Text(), TScDialect::Basic));

    text.SetText(u"a\nb\nc");  // a text loaded: every line changed
    patch = colouring.Update(text, TScDialect::Basic);
    EXPECT_EQ(patch.firstLine, 0u);
    EdPatchSpans(spans, std::move(patch));
    EXPECT_EQ(spans, KsScriptColourSpans(text.Text(), TScDialect::Basic));

    colouring.Forget();  // shown plain meanwhile
    text.Insert({0, 0}, u"z");
    EXPECT_EQ(colouring.Update(text, TScDialect::Basic).oldEnd, TEdSpanPatch::kEdAllLines);
}

// When the test command names a seeds folder (ZV_FUZZ_CORPUS), a few runs of edits become seeds of
// the colours' fuzz target: a language byte, a start text of pieces, then (operation, place,
// pieces) bytes.
TEST(KsScriptColours, EditRunsSeedTheFuzzTarget)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        GTEST_SKIP() << "no seeds folder named";
    const std::filesystem::path folder = std::filesystem::path(corpus) / "colours";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string seeds[] = {
        // Pascal "begin\n{a\na}\n'": "{" put first, undone, two lines joined.
        std::string("\x00\x09\x15\x08\x00\x0C\x08\x0C\x01\x08\x05" "\x04\x00\x00\x01\x00\x03\x00\x03" "\x02\x01\x00\x02\x01\x03", 25),
        // Basic "a _\n\"Rem \n": a text opened on the second line, redone after an undo.
        std::string("\x01\x07\x0C\x0A\x0D\x08\x06\x14\x08" "\x05\x01\x00\x02\x06\x06\x03\x00\x01\x03", 19),
    };
    for (size_t i = 0; i < std::size(seeds); ++i)
        std::ofstream(folder / ("seed" + std::to_string(i)), std::ios::binary) << seeds[i];
}

}  // namespace
