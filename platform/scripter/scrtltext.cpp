// Text routines of the run-time library: searching, trimming, replacing, comparing and letter
// case. Every routine that builds a text checks the engine's size bound before it allocates.
#include "platform/scripter/scerror.h"
#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scripter.h"
#include "platform/scripter/scrtlparts.h"
#include "platform/scripter/sclimits.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {
// Holds the limit and the algorithms behind the text routines of scripts, and registers those
// routines as closures on a class. Each closure takes its arguments from the virtual machine,
// mostly as text copies, runs a plain helper on them and hands one value back. The size bound is a
// single atomic shared by the whole process, so a change affects every engine at once. Long
// searches report their progress to a poll object, which throws when a stop is requested.
// Replacing and case-blind comparing rely on case mapping that turns one code unit into exactly
// one other.
std::atomic<size_t> maxTextUnits{kScMaxTextUnits};
}

size_t ScMaxTextUnits()
{
    return maxTextUnits.load(std::memory_order_relaxed);
}

size_t ScSetMaxTextUnits(size_t units)
{
    // Hands back the bound that was in force, so a caller can put it back later. Relaxed order is
    // enough because the number guards no other data.
    return maxTextUnits.exchange(units, std::memory_order_relaxed);
}

void ScCheckTextSize(size_t units)
{
    // A text of exactly the bound still passes.
    if (units > ScMaxTextUnits())
        throw TScError(u"Out of memory");
}

void ScCheckTextSize(size_t a, size_t b)
{
    // Read once, so both comparisons below use the same bound even if another thread changes it in
    // between.
    const size_t bound = ScMaxTextUnits();
    // Subtracting instead of adding keeps huge sizes from wrapping round. With a bound of 10, a =
    // 8 and b = 3 fail because 3 > 2. The first test must come first, or bound - a could wrap.
    if (a > bound || b > bound - a)
        throw TScError(u"Out of memory");
}

void TScStopPoll::Check() const
{
    if (scripter.StopRequested())
        throw TScError(scripter.StopMessage());
}

size_t ScFindText(std::u16string_view hay, std::u16string_view needle, size_t from, TScStopPoll& poll)
{
    const size_t m = needle.size();
    // The start is compared with the length before the subtraction, which would wrap for a start
    // past the end.
    if (m == 0 || from > hay.size() || hay.size() - from < m)
        return std::u16string_view::npos;
    if (m == 1) {
        const size_t p = hay.find(needle[0], from);
        // The units scanned are reported in one go after the search, so a stop is noticed only
        // once it has ended.
        poll.Tick(p == std::u16string_view::npos ? hay.size() - from : p - from + 1);
        return p;
    }
    // For the needle "abab" the table becomes 0, 0, 1, 2.
    std::vector<size_t> fail(m, 0);  // longest proper border of needle[0..i]
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && needle[i] != needle[k])
            k = fail[k - 1];
        if (needle[i] == needle[k])
            ++k;
        fail[i] = k;
        poll.Tick();
    }
    // k is how many needle units match the text ending at i. On a mismatch k drops to the next
    // shorter border while i never moves back, which keeps the search linear. k is below m at the
    // top of each round, so needle[k] stays in range.
    for (size_t i = from, k = 0; i < hay.size(); ++i) {
        while (k > 0 && hay[i] != needle[k])
            k = fail[k - 1];
        if (hay[i] == needle[k])
            ++k;
        // The match ends at i, so it starts m - 1 units earlier: i = 4 with m = 3 gives 2.
        if (k == m)
            return i + 1 - m;
        poll.Tick();
    }
    return std::u16string_view::npos;
}

char16_t ScUpperChar(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    if (c < 0xE0)
        return c;
    // The capitals of these blocks lie 32 below. 0xF7 is the division sign, not a letter, and the
    // final sigma 0x3C2 would land on the unassigned 0x3A2, so it is mapped on its own below.
    if ((c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return static_cast<char16_t>(c - 32);
    // The capital of this letter lies outside Latin-1, so no fixed offset reaches it.
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2)
        return 0x3A3;
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 80);
    // In Latin Extended-A a capital and its small letter are neighbours, but the capital is even
    // in some runs and odd in others: 0x101 gives 0x100, 0x13A gives 0x139. The gaps leave out
    // letters without such a neighbour, such as the dotless i 0x131.
    const bool evenUpper = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && (c & 1) == 1) || (oddUpper && (c & 1) == 0))
        return static_cast<char16_t>(c - 1);
    return c;
}

char16_t ScLowerChar(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c < 0xC0)
        return c;
    // Skips the multiplication sign 0xD7 and the unassigned 0x3A2. A final sigma does not survive
    // a round trip: 0x3C2 goes up to 0x3A3 and comes down as 0x3C3.
    if ((c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 32);
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    // These runs must stay the same as in ScUpperChar, or the two mappings stop being inverse to
    // each other.
    const bool evenUpper = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && (c & 1) == 0) || (oddUpper && (c & 1) == 1))
        return static_cast<char16_t>(c + 1);
    return c;
}

namespace {

using VM = TatVirtualMachine;

constexpr int32_t kReplaceAll = 1;   // rfReplaceAll
constexpr int32_t kIgnoreCase = 2;   // rfIgnoreCase

std::u16string Text(const VM& vm, int32_t i)
{
    return vm.GetInputArg(i).ToText();
}

void ReturnText(VM& vm, std::u16string s)
{
    vm.ReturnOutputArg(TScValue::Text(std::move(s)));
}

// Flags of StringReplace: a set literal [rfReplaceAll, rfIgnoreCase] or their sum.
int32_t ReplaceFlags(const TScValue& v)
{
    if (v.Kind() != TScKind::Array)
        return v.ToInteger();
    // Combining with OR makes a repeated flag harmless, where a sum would turn [1, 1] into 2. An
    // empty set gives 0: first match only, case respected.
    int32_t r = 0;
    for (const TScValue& item : v.ArrayData()->items)
        r |= item.ToInteger();
    return r;
}

std::u16string ReplaceText(const VM& vm, const std::u16string& s, const std::u16string& from,
                           const std::u16string& to, int32_t flags)
{
    TScStopPoll poll(vm.Scripter());
    std::u16string folded;
    std::u16string foldedFrom;
    // Matches are looked for in upper-case copies, but the pieces are cut from s itself, so the
    // untouched text keeps its case. This works only because folding never changes a length, so
    // positions agree.
    if ((flags & kIgnoreCase) != 0) {
        folded = s;
        foldedFrom = from;
        for (char16_t& ch : folded)
            ch = ScUpperChar(ch);
        for (char16_t& ch : foldedFrom)
            ch = ScUpperChar(ch);
    }
    const std::u16string_view hay = (flags & kIgnoreCase) != 0 ? folded : s;
    const std::u16string_view needle = (flags & kIgnoreCase) != 0 ? foldedFrom : from;
    std::u16string r;
    size_t at = 0;
    for (;;) {
        // An empty pattern is never found, so the loop ends at once and s comes back unchanged.
        const size_t p = ScFindText(hay, needle, at, poll);
        if (p == std::u16string::npos)
            break;
        ScCheckTextSize(r.size(), p - at + to.size());
        r.append(s, at, p - at);
        r += to;
        // The search goes on after the match in the source, so inserted text is never searched
        // again. Replacing "x" by "--" in "aXbx" with both flags finds 1, then 3, and gives
        // "a--b--".
        at = p + from.size();
        if ((flags & kReplaceAll) == 0)
            break;
    }
    // Adds what follows the last match, or the whole text when nothing matched.
    ScCheckTextSize(r.size(), s.size() - at);
    r.append(s, at, std::u16string::npos);
    return r;
}

// Only the sign of the result has a fixed meaning. The first differing pair decides by its
// difference, so "a" against "c" gives -2. When one text is a prefix of the other, the shorter one
// sorts first.
int CompareUnits(std::u16string_view a, std::u16string_view b, bool ignoreCase)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = ignoreCase ? ScLower(a[i]) : a[i];
        const int y = ignoreCase ? ScLower(b[i]) : b[i];
        if (x != y)
            return x - y;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::u16string Blanks(std::u16string_view s, bool left, bool right)
{
    size_t b = 0, e = s.size();
    // Control characters count as blanks along with the space, but a no-break space stays. A text
    // of blanks only lets b reach e, and the result is empty.
    while (left && b < e && s[b] <= u' ')
        ++b;
    while (right && e > b && s[e - 1] <= u' ')
        --e;
    return std::u16string(s.substr(b, e - b));
}

std::u16string MapCase(std::u16string s, char16_t (*map)(char16_t))
{
    for (char16_t& ch : s)
        ch = map(ch);
    return s;
}

}  // namespace

void ScDefineTextRoutines(TatClass& c)
{
    c.DefineMethod(u"Pos", 2, tkInteger, {}, [](VM& vm) {
        const TScValue& needleArg = vm.GetInputArg(0);
        // A text argument is viewed in place to avoid copying a long text. Other kinds are
        // converted into this named string, which must outlive the view on it.
        const std::u16string needleCopy = needleArg.IsText() ? std::u16string() : needleArg.ToText();
        const std::u16string_view needle = needleArg.IsText() ? std::u16string_view(needleArg.RawText()) : needleCopy;
        const TScValue& hayArg = vm.GetInputArg(1);
        const std::u16string hayCopy = hayArg.IsText() ? std::u16string() : hayArg.ToText();
        const std::u16string_view hay = hayArg.IsText() ? std::u16string_view(hayArg.RawText()) : hayCopy;
        TScStopPoll poll(vm.Scripter());
        const size_t p = ScFindText(hay, needle, 0, poll);
        // Scripts count positions from 1, which leaves 0 free for "not found": "b" in "abc" is
        // found at 1 and returned as 2.
        vm.ReturnOutputArg(TScValue::Int(p == std::u16string::npos ? 0 : static_cast<int32_t>(p + 1)));
    }, false, u"Substr: string; S: string");
    c.DefineMethod(u"TrimLeft", 1, tkVariant, {}, [](VM& vm) {
        ReturnText(vm, Blanks(Text(vm, 0), true, false));
    }, false, u"S: string");
    c.DefineMethod(u"TrimRight", 1, tkVariant, {}, [](VM& vm) {
        ReturnText(vm, Blanks(Text(vm, 0), false, true));
    }, false, u"S: string");
    c.DefineMethod(u"StringOfChar", 2, tkVariant, {}, [](VM& vm) {
        const std::u16string ch = Text(vm, 0);
        // Exactly one code unit is accepted, so a character stored as a surrogate pair is refused.
        if (ch.size() != 1)
            throw TScError(u"Incompatible types: character expected");
        const int64_t n = vm.GetInputArg(1).ToInt64();
        if (n <= 0) {
            ReturnText(vm, {});
            return;
        }
        // The count is compared as a 64-bit number before it is narrowed to size_t. A count over
        // the bound is replaced by bound + 1, which makes the check fail.
        ScCheckTextSize(static_cast<uint64_t>(n) > ScMaxTextUnits() ? ScMaxTextUnits() + 1 : static_cast<size_t>(n));
        ReturnText(vm, std::u16string(static_cast<size_t>(n), ch[0]));
    }, false, u"Ch: Char; Count: Integer");
    c.DefineMethod(u"QuotedStr", 1, tkVariant, {}, [](VM& vm) {
        const std::u16string s = Text(vm, 0);
        const size_t quotes = static_cast<size_t>(std::count(s.begin(), s.end(), u'\''));
        // Two enclosing quotes plus one more for each quote inside: it's has 4 units and one quote
        // and becomes 'it''s' with 7.
        ScCheckTextSize(s.size() + 2, quotes);
        std::u16string r = u"'";
        for (const char16_t ch : s) {
            r.push_back(ch);
            if (ch == u'\'')
                r.push_back(ch);
        }
        r.push_back(u'\'');
        ReturnText(vm, std::move(r));
    }, false, u"S: string");
    c.DefineMethod(u"StringReplace", 4, tkVariant, {}, [](VM& vm) {
        const std::u16string s = Text(vm, 0), from = Text(vm, 1), to = Text(vm, 2);
        ReturnText(vm, ReplaceText(vm, s, from, to, ReplaceFlags(vm.GetInputArg(3))));
    }, false, u"S: string; OldPattern: string; NewPattern: string; Flags: TReplaceFlags");
    c.AddConstant(u"rfReplaceAll", TScValue::Int(kReplaceAll));
    c.AddConstant(u"rfIgnoreCase", TScValue::Int(kIgnoreCase));
    c.DefineMethod(u"CompareText", 2, tkInteger, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Int(CompareUnits(Text(vm, 0), Text(vm, 1), true)));
    }, false, u"S1: string; S2: string");
    c.DefineMethod(u"CompareStr", 2, tkInteger, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Int(CompareUnits(Text(vm, 0), Text(vm, 1), false)));
    }, false, u"S1: string; S2: string");
    c.DefineMethod(u"SameText", 2, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Bool(ScSameText(Text(vm, 0), Text(vm, 1))));
    }, false, u"S1: string; S2: string");
    c.DefineMethod(u"AnsiUpperCase", 1, tkVariant, {}, [](VM& vm) {
        ReturnText(vm, MapCase(Text(vm, 0), ScUpperChar));
    }, false, u"S: string");
    c.DefineMethod(u"AnsiLowerCase", 1, tkVariant, {}, [](VM& vm) {
        ReturnText(vm, MapCase(Text(vm, 0), ScLowerChar));
    }, false, u"S: string");
    c.DefineMethod(u"AnsiCompareText", 2, tkInteger, {}, [](VM& vm) {
        // Folding to upper case places '_' (0x5F) after all ASCII letters. Unlike CompareText, the
        // result is reduced to -1, 0 or 1.
        const int r = CompareUnits(MapCase(Text(vm, 0), ScUpperChar), MapCase(Text(vm, 1), ScUpperChar), false);
        vm.ReturnOutputArg(TScValue::Int(r < 0 ? -1 : r > 0 ? 1 : 0));
    }, false, u"S1: string; S2: string");
    c.DefineMethod(u"IntToHex", 2, tkVariant, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        const int64_t v = a.ToInt64();
        // An Integer is cut to 32 bits before widening, so -1 gives FFFFFFFF. For the other kinds
        // the sign fills all 64 bits and -1 gives sixteen digits.
        uint64_t u = a.Kind() == TScKind::Integer ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
        const int64_t digits = std::clamp<int64_t>(vm.GetInputArg(1).ToInt64(), 0, 32);
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        std::u16string r;
        // The body runs before the test, so zero still yields one digit.
        do {
            r.insert(r.begin(), kHex[u & 15]);
            u >>= 4;
        } while (u != 0);
        // The digit count is a minimum width: 255 gives 00FF for 4 and FF for 1.
        if (static_cast<int64_t>(r.size()) < digits)
            r.insert(0, static_cast<size_t>(digits) - r.size(), u'0');
        ReturnText(vm, std::move(r));
    }, false, u"Value: Integer; Digits: Integer");
    c.DefineMethod(u"BoolToStr", 2, tkVariant, {}, [](VM& vm) {
        const bool b = vm.GetInputArg(0).ToBool();
        // The count is tested before the second argument is read. Without that argument the result
        // is numeric.
        const bool words = vm.InputArgCount() > 1 && vm.GetInputArg(1).ToBool();
        ReturnText(vm, words ? (b ? u"True" : u"False") : (b ? u"-1" : u"0"));
    }, false, u"B: Boolean; UseBoolStrs: Boolean", 1);
    c.DefineMethod(u"StrToFloatDef", 2, tkVariant, {}, [](VM& vm) {
        double v = 0;
        // The default is converted to a number only when the text is not one.
        if (!ScStrToFloat(Text(vm, 0), v))
            v = vm.GetInputArg(1).ToReal();
        vm.ReturnOutputArg(TScValue::Real(v));
    }, false, u"S: string; Default: Double");
}
