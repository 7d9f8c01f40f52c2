// The text buffer by tables: edits with undo and redo across line joins, selection, find, the
// clipboard, line breaks of every kind, non-ASCII text and very long lines and files.
#include "platform/editor/ed_buffer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Drives TEdBuffer through tables of edits, breaks, searches and line changes, through short
// scripted sessions, and through random operations from a fixed seed. Most tables give a row its
// own buffer, but the find table shares one, so its rows depend on their order. Narrow makes texts
// comparable and readable in failure messages by writing a unit from 0x80 up as its decimal
// number, so U+00E4 becomes <228>. LinesOf copies the lines so that a later state can be compared
// with an earlier one.
std::string Narrow(const std::u16string& s)
{
    std::string out;
    for (const char16_t c : s)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(static_cast<unsigned>(c)) + ">";
    return out;
}

// A clipboard that refuses to be written, as one held by another program does.
class TEdLockedClipboardForTest final : public TEdClipboard {
public:
    bool SetText(const std::u16string&) override { return false; }
    bool GetText(std::u16string&) override { return false; }
};

// One replacement and the state it must leave. `start` has to use \n or no break at all, because
// it is compared with Text() after the undo, and `from` must not come after `to`, because it is
// compared with SelStart().
struct EditCase {
    const char* name;
    std::u16string start;
    TEdPos from, to;       // the selection replaced
    std::u16string typed;  // what replaces it
    std::u16string after;
    TEdPos caret;
};

TEST(EdBuffer, EachEditGivesItsTextAndUndoRedoWalkBackAndForth)
{
    const std::vector<EditCase> cases = {
        {"typing inside a line", u"abc", {0, 1}, {0, 1}, u"XY", u"aXYbc", {0, 3}},
        {"a break splits a line", u"abcdef", {0, 3}, {0, 3}, u"\n", u"abc\ndef", {1, 0}},
        {"deleting a break joins two lines", u"abc\ndef", {0, 3}, {1, 0}, u"", u"abcdef", {0, 3}},
        {"a selection over three lines replaced by two", u"one\ntwo\nthree", {0, 1}, {2, 2}, u"X\nY", u"oX\nYree", {1, 1}},
        {"pasted CRLF text becomes lines", u"ab", {0, 1}, {0, 1}, u"1\r\n2\r3", u"a1\n2\n3b", {2, 1}},
        {"the whole text replaced", u"a\nb\nc", {0, 0}, {2, 1}, u"z", u"z", {0, 1}},
        {"text put after the last line", u"a\n", {1, 0}, {1, 0}, u"end", u"a\nend", {1, 3}},
        {"a surrogate pair deleted whole", u"x\U0001F600y", {0, 1}, {0, 3}, u"", u"xy", {0, 1}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEdBuffer b;
        b.SetText(c.start);
        b.SetSelection(c.from, c.to);
        b.ReplaceSelection(c.typed);
        EXPECT_EQ(Narrow(b.Text()), Narrow(c.after));
        EXPECT_EQ(b.Caret(), c.caret);
        EXPECT_TRUE(b.Modified());
        ASSERT_TRUE(b.Undo());
        EXPECT_EQ(Narrow(b.Text()), Narrow(c.start));
        // Undo must bring back the selection held before the edit as well as the text.
        EXPECT_EQ(b.SelStart(), b.Clamp(c.from));
        // With no edit in force the mark is 0 again, the same as after loading, so undoing the
        // only edit makes the text unmodified.
        EXPECT_FALSE(b.Modified());
        ASSERT_TRUE(b.Redo());
        EXPECT_EQ(Narrow(b.Text()), Narrow(c.after));
        EXPECT_FALSE(b.Redo());
    }
}

TEST(EdBuffer, BackspaceAndDeleteJoinLinesAndUndoSplitsThemAgain)
{
    TEdBuffer b;
    b.SetText(u"first\nsecond\nthird");
    b.SetCaret({1, 0});
    b.DeleteBack();  // joins "first" and "second"
    EXPECT_EQ(Narrow(b.Text()), "firstsecond\nthird");
    EXPECT_EQ(b.Caret(), (TEdPos{0, 5}));
    // The joined line is 5 + 6 = 11 units long, so this is its end.
    b.SetCaret({0, 11});
    b.DeleteForward();  // joins with "third"
    EXPECT_EQ(Narrow(b.Text()), "firstsecondthird");
    b.SetCaret({0, 0});
    // This and the delete at the end must record no step: below, two undos have to reach the
    // original text and a third has to fail.
    b.DeleteBack();  // at the very start: nothing
    b.SetCaret(b.EndPos());
    b.DeleteForward();  // at the very end: nothing
    EXPECT_EQ(Narrow(b.Text()), "firstsecondthird");
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(Narrow(b.Text()), "firstsecond\nthird");
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(Narrow(b.Text()), "first\nsecond\nthird");
    EXPECT_FALSE(b.Undo());
    ASSERT_TRUE(b.Redo());
    ASSERT_TRUE(b.Redo());
    EXPECT_EQ(Narrow(b.Text()), "firstsecondthird");
    // A new edit after an undo drops what could be redone.
    ASSERT_TRUE(b.Undo());
    b.Insert({0, 0}, u">");
    EXPECT_FALSE(b.CanRedo());
    EXPECT_EQ(Narrow(b.Text()), ">firstsecond\nthird");
}

TEST(EdBuffer, LineBreaksOfTheInputDecideTheOutput)
{
    struct Case {
        std::u16string in;
        std::vector<std::u16string> lines;
        std::u16string out;
    };
    // A break at the end opens one more empty line, so "\r" alone gives two lines, while an empty
    // text still has one.
    const std::vector<Case> cases = {
        {u"a\r\nb\r\n", {u"a", u"b", u""}, u"a\r\nb\r\n"},
        {u"a\nb", {u"a", u"b"}, u"a\nb"},
        {u"a\rb\r\nc\nd", {u"a", u"b", u"c", u"d"}, u"a\nb\nc\nd"},  // first break a lone CR: LF out
        {u"a\r\n\r\n", {u"a", u"", u""}, u"a\r\n\r\n"},
        {u"", {u""}, u""},
        {u"\r", {u"", u""}, u"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.in));
        TEdBuffer b;
        b.SetText(c.in);
        // Stops here on a wrong count, since Line() uses at() and would throw for a missing line.
        ASSERT_EQ(b.LineCount(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(Narrow(b.Line(i)), Narrow(c.lines[i]));
        EXPECT_EQ(Narrow(b.Text()), Narrow(c.out));
    }
}

TEST(EdBuffer, PlacesAreClampedAndNeverSplitASurrogatePair)
{
    TEdBuffer b;
    b.SetText(u"\u00E4\U0001F600\u4E2D\nz");
    EXPECT_EQ(b.Clamp({9, 9}), (TEdPos{1, 1}));
    EXPECT_EQ(b.Clamp({0, 2}), (TEdPos{0, 1}));  // inside the pair: before it
    EXPECT_EQ(b.Right({0, 1}), (TEdPos{0, 3}));
    EXPECT_EQ(b.Left({0, 3}), (TEdPos{0, 1}));
    EXPECT_EQ(b.Right({0, 4}), (TEdPos{1, 0}));
    EXPECT_EQ(b.Left({1, 0}), (TEdPos{0, 4}));
    b.SetCaret({0, 3});
    // Takes both halves of the pair, columns 1 and 2, which leaves two units; column 99 below is
    // then clamped to 2.
    b.DeleteBack();
    EXPECT_EQ(Narrow(b.Text()), "<228><20013>\nz");
    b.SetSelection({0, 0}, {0, 99});
    EXPECT_EQ(Narrow(b.SelectedText()), "<228><20013>");
}

TEST(EdBuffer, FindHonoursCaseWordsDirectionAndWrap)
{
    TEdBuffer b;
    b.SetText(u"Begin x := 1;\nbegin_x := BEGIN;\n\u00C4rger \u00E4rger\nend");
    struct Step {
        const char* name;
        std::u16string what;
        TEdFindOptions options;
        bool found;
        TEdPos anchor, caret;
    };
    // These differ from the defaults in one field apiece, so searching wraps round except with
    // noWrap.
    const TEdFindOptions any{};
    const TEdFindOptions exact{.matchCase = true};
    const TEdFindOptions word{.wholeWord = true};
    const TEdFindOptions back{.backwards = true};
    const TEdFindOptions noWrap{.wrap = false};
    const std::vector<Step> steps = {
        {"first match from the start", u"begin", any, true, {0, 0}, {0, 5}},
        {"next match after the selection", u"begin", any, true, {1, 0}, {1, 5}},
        {"letter case kept", u"BEGIN", exact, true, {1, 11}, {1, 16}},
        {"wraps round to the top", u"Begin", exact, true, {0, 0}, {0, 5}},
        {"whole words skip begin_x", u"begin", word, true, {1, 11}, {1, 16}},
        {"backwards from there", u"begin", back, true, {1, 0}, {1, 5}},
        {"over a line break", u";\nbegin", any, true, {0, 12}, {1, 5}},
        {"Latin-1 capitals fold", u"\u00E4RGER", any, true, {2, 0}, {2, 5}},
        {"again: the second one", u"\u00E4RGER", any, true, {2, 6}, {2, 11}},
        {"not found without wrap", u"Begin x", noWrap, false, {2, 6}, {2, 11}},
        {"nothing for an empty text", u"", any, false, {2, 6}, {2, 11}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(b.Find(s.what, s.options), s.found);
        EXPECT_EQ(b.Anchor(), s.anchor);
        EXPECT_EQ(b.Caret(), s.caret);
    }
}

TEST(EdBuffer, ClipboardCommandsGoThroughTheSeamAndLoseNothingWhenItFails)
{
    TEdBuffer b;
    b.SetText(u"alpha\nbeta");
    TEdMemoryClipboard clip;
    EXPECT_FALSE(b.Copy(clip));  // no selection
    EXPECT_FALSE(b.Paste(clip)); // nothing held
    // Covers "ha", the break and "be", so cutting leaves "alp" + "ta".
    b.SetSelection({0, 3}, {1, 2});
    ASSERT_TRUE(b.Cut(clip));
    EXPECT_EQ(Narrow(b.Text()), "alpta");
    b.SetCaret(b.EndPos());
    ASSERT_TRUE(b.Paste(clip));
    EXPECT_EQ(Narrow(b.Text()), "alptaha\nbe");
    b.SelectAll();
    ASSERT_TRUE(b.Copy(clip));
    std::u16string held;
    ASSERT_TRUE(clip.GetText(held));
    EXPECT_EQ(Narrow(held), "alptaha\nbe");

    TEdLockedClipboardForTest locked;
    // The whole text is still selected from above, so the refusal comes from the clipboard and not
    // from an empty selection. Cut must delete only after the copy succeeded.
    EXPECT_FALSE(b.Cut(locked));
    EXPECT_EQ(Narrow(b.Text()), "alptaha\nbe");
}

TEST(EdBuffer, VeryLongLinesAndFilesEditAndUndoWhole)
{
    const std::u16string longLine(1'000'000, u'x');
    TEdBuffer b;
    b.SetText(longLine);
    b.SetCaret({0, 500'000});
    b.ReplaceSelection(u"\n");
    ASSERT_EQ(b.LineCount(), 2u);
    EXPECT_EQ(b.Line(1).size(), 500'000u);
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), longLine);

    std::u16string many;
    for (int i = 0; i < 50'000; ++i)
        many += u"line\r\n";
    b.SetText(many);
    // 50,000 breaks make 50,001 lines, the last one empty.
    ASSERT_EQ(b.LineCount(), 50'001u);
    b.SetSelection({10, 2}, {49'990, 1});
    b.ReplaceSelection(u"");
    EXPECT_EQ(b.LineCount(), 21u);
    b.SetCaret({0, 0});
    // The text came in with CRLF, yet a break in the search text is written \n.
    EXPECT_TRUE(b.Find(u"ine\nline", {}));
    ASSERT_TRUE(b.Undo());
    // Also shows that the CRLF joining survives the edit and its undo.
    EXPECT_EQ(b.Text(), many);
}

// When the test command names a seeds folder (ZV_FUZZ_CORPUS), a few runs of edits become seeds
// of the buffer's fuzz target: a text, then (operation, place, text) bytes of every kind.
TEST(EdBuffer, EditRunsSeedTheFuzzTarget)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        GTEST_SKIP() << "no seeds folder named";
    const std::filesystem::path folder = std::filesystem::path(corpus) / "edbuffer";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The lengths are given because the seeds contain zero bytes, at which a plain C string would
    // end. The first seed begins with 5, then 0, 2, 1, 3, 0, which the fuzz target reads as a text
    // of five units: a, \n, b, \r, a. The bytes after that choose operations, places and texts.
    const std::vector<std::string> seeds = {
        std::string("\x05\x00\x02\x01\x03\x00" "\x00\x01\x02\x03\x00\x01" "\x03\x04\x05\x01\x00\x06\x01\x00", 20),
        std::string("\x07\x06\x07\x02\x05\x06\x07\x08" "\x02\x00\x01\x01\x02\x04\x02\x03" "\x01\x00\x01\x02\x01\x03", 22),
    };
    for (size_t i = 0; i < seeds.size(); ++i)
        std::ofstream(folder / ("seed" + std::to_string(i)), std::ios::binary) << seeds[i];
}

TEST(EdBuffer, SavedMarkFollowsUndoAndNewEdits)
{
    TEdBuffer b;
    b.SetText(u"abc");
    b.Insert({0, 3}, u"d");
    b.MarkSaved();
    EXPECT_FALSE(b.Modified());
    b.Undo();
    // Being behind the saved state counts as modified just as being ahead of it does.
    EXPECT_TRUE(b.Modified());
    b.Redo();
    EXPECT_FALSE(b.Modified());
    b.Undo();
    // One edit is in force again, as at the time of saving, so a mere count of edits would call
    // this text saved; the edit's serial number tells the two apart.
    b.Insert({0, 0}, u"z");  // the saved state cannot come back by redo any more
    EXPECT_TRUE(b.Modified());
}

std::vector<std::u16string> LinesOf(const TEdBuffer& b)
{
    std::vector<std::u16string> out;
    for (size_t i = 0; i < b.LineCount(); ++i)
        out.push_back(b.Line(i));
    return out;
}

TEST(EdBuffer, TheLineChangeNamesTheLinesAnEditChanged)
{
    const struct {
        const char* name;
        TEdPos from, to;
        std::u16string typed;
        TEdLineChange change;
    } cases[] = {
        {"a letter in a line", {2, 1}, {2, 1}, u"x", {2, 3, 3}},
        {"a line broken", {2, 1}, {2, 1}, u"\n", {2, 3, 4}},
        {"two lines joined", {1, 2}, {2, 0}, u"", {1, 3, 2}},
        {"three lines become one", {0, 1}, {2, 1}, u"z", {0, 3, 1}},
        {"text after the last line", {4, 2}, {4, 2}, u"\nend", {4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEdBuffer b;
        b.SetText(u"l0\nl1\nl2\nl3\nl4");
        // A new buffer holds one empty line, so that is all the text before loading had.
        EXPECT_EQ(b.TakeLineChange().oldEnd, 1u) << "loading changes every line of the text before";
        b.SetSelection(c.from, c.to);
        b.ReplaceSelection(c.typed);
        const TEdLineChange got = b.TakeLineChange();
        EXPECT_EQ(got.first, c.change.first);
        EXPECT_EQ(got.oldEnd, c.change.oldEnd);
        EXPECT_EQ(got.newEnd, c.change.newEnd);
        // Taking the change also resets it, so a second call straight after finds nothing.
        EXPECT_TRUE(b.TakeLineChange().Empty());
    }
}

TEST(EdBuffer, LinesOutsideTheChangeStayAsTheyWereOverRandomEdits)
{
    // Edits, undo, redo and loads in runs of one to three between two takes.
    std::mt19937 rng(7);
    // Gives 0 to n - 1; n must be at least 1, since n - 1 would wrap for 0.
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    static const std::u16string pieces[] = {u"a", u"\n", u"bc\nd", u"\n\n", u"\r\n", u""};
    TEdBuffer b;
    b.SetText(u"one\ntwo\nthree\nfour\nfive\nsix");
    // Loading counts as a change, so it is taken here to make `before` the state the next change
    // is measured from.
    b.TakeLineChange();
    std::vector<std::u16string> before = LinesOf(b);
    for (int step = 0; step < 2000; ++step) {
        // Up to three operations before a take make the buffer merge their changes into one range,
        // even when they touch distant lines or undo each other.
        for (size_t n = 1 + pick(3); n > 0; --n) {
            // Looks at the buffer anew on each call, as the operation before may have changed its
            // lines; the + 1 lets the line's end be chosen.
            const auto at = [&] {
                const size_t line = pick(b.LineCount());
                return TEdPos{line, pick(b.Line(line).size() + 1)};
            };
            switch (pick(12)) {
            case 0: b.Undo(); break;
            case 1: b.Redo(); break;
            // The two places are independent, so the first may lie after the second.
            case 2: b.Delete(at(), at()); break;
            // Loads are kept rare, about one operation in 120, so that long histories build up
            // between them.
            case 3:
                if (pick(10) == 0)
                    b.SetText(u"x\ny");
                break;
            default: b.Insert(at(), pieces[pick(std::size(pieces))]); break;
            }
        }
        const TEdLineChange c = b.TakeLineChange();
        const std::vector<std::u16string> after = LinesOf(b);
        ASSERT_LE(c.first, c.oldEnd);
        ASSERT_LE(c.first, c.newEnd);
        // Both sides must have the same number of lines after the change; the second loop below
        // relies on this to stay within `after`.
        ASSERT_EQ(before.size() - c.oldEnd, after.size() - c.newEnd) << "step " << step;
        for (size_t i = 0; i < c.first; ++i)
            ASSERT_EQ(before[i], after[i]) << "step " << step;
        for (size_t i = 0; c.oldEnd + i < before.size(); ++i)
            ASSERT_EQ(before[c.oldEnd + i], after[c.newEnd + i]) << "step " << step;
        // The next change is counted from this take, so the baseline has to move with it.
        before = after;
    }
}

}  // namespace
