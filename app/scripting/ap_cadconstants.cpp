// Reading the constants' tables and the "CADConstants" library over them.
#include "app/scripting/ap_cadconstants.h"

#include <charconv>
#include <limits>
#include <map>
#include <optional>

// Turns two constant tables kept as text into named values for scripts. Each text is cut into
// entries, each entry into a head and a member list, and the members of a family become constants.
// One reader takes both texts in turn and keeps its named lists and used names between them, so
// the second text can build on the first. A fault becomes an error string and reading goes on. The
// finished table is built once, and the library hands its entries to a script class.
extern const std::string_view kApEngineNumbersText;
extern const std::string_view kApCadConstantsText;

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The carriage return counts as blank because lines are cut at the line feed alone, so CRLF and LF
// texts read the same.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Widens byte by byte without decoding, so names and text values must be ASCII.
std::u16string Wide(std::string_view s) { return {s.begin(), s.end()}; }

template <class T>
std::optional<T> ReadNumber(std::string_view s)
{
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12" reads, while "12x", "+12" and a number too large for T
    // give nothing.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return value;
}

// A number, or one of pi, a*pi, pi/b, a*pi/b, a/pi: the double nearest to the exact value.
std::optional<double> ReadReal(std::string_view s)
{
    const size_t at = s.find("pi");
    if (at == std::string_view::npos)
        return ReadNumber<double>(s);
    long double value = kPi;
    const std::string_view before = s.substr(0, at);
    const std::string_view after = s.substr(at + 2);
    // "3*pi/4" leaves "3*" before and "/4" after, so pi is multiplied by 3 and then divided by 4.
    // Blanks inside are refused, and a sign needs a factor: "-1*pi" reads, "-pi" does not.
    if (before.ends_with('*')) {
        const auto factor = ReadNumber<int64_t>(before.substr(0, before.size() - 1));
        if (!factor)
            return std::nullopt;
        value *= static_cast<long double>(*factor);
    } else if (before.ends_with('/')) {
        // With pi as the divisor nothing may follow it: "180/pi" gives about 57.29578.
        const auto numerator = ReadNumber<int64_t>(before.substr(0, before.size() - 1));
        if (!numerator || !after.empty())
            return std::nullopt;
        return static_cast<double>(static_cast<long double>(*numerator) / kPi);
    } else if (!before.empty()) {
        return std::nullopt;
    }
    if (after.starts_with('/')) {
        const auto divisor = ReadNumber<int64_t>(after.substr(1));
        if (!divisor || *divisor == 0)
            return std::nullopt;
        value /= static_cast<long double>(*divisor);
    } else if (!after.empty()) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

std::vector<std::string_view> SplitMembers(std::string_view list)
{
    std::vector<std::string_view> members;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view member = Trim(list.substr(0, comma));
        // Empty members are dropped, so a trailing or doubled comma does not add to the count. The
        // cut ignores quotes, so a text value cannot hold a comma.
        if (!member.empty())
            members.push_back(member);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return members;
}

// One entry of the file: its first line's number and its text with continuation lines joined.
struct TEntry {
    int32_t line = 0;
    std::string text;
};

std::vector<TEntry> Entries(std::string_view text)
{
    std::vector<TEntry> entries;
    int32_t line = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so the numbers in the errors match
        // the file.
        ++line;
        const std::string_view trimmed = Trim(raw);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        // Indentation marks a continuation. Skipped lines do not end an entry, so a comment may
        // stand between its lines; an indented line with no entry before it starts one.
        if ((raw.front() == ' ' || raw.front() == '\t') && !entries.empty()) {
            entries.back().text.append(" ").append(trimmed);
            continue;
        }
        entries.push_back({line, std::string(trimmed)});
    }
    return entries;
}

// Reads one table after the other into one list: a later table may name the heads and families of
// an earlier one, and a name may come only once in all of them.
class TTableReader {
public:
    TTableReader& Read(std::string_view text, std::string_view fileName = {})
    {
        source = fileName;
        for (const TEntry& entry : Entries(text))
            ReadEntry(entry);
        return *this;
    }

    // Moves the table out of the reader, so this is the last call on it.
    TapConstantTable Take() { return std::move(table); }

private:
    void Fail(int32_t line, std::string what)
    {
        const std::string where = source.empty() ? std::string() : std::string(source) + " ";
        table.errors.push_back(where + "line " + std::to_string(line) + ": " + what);
    }

    // The members with every *NAME replaced by the members it names.
    std::optional<std::vector<std::string>> Expand(const TEntry& entry, std::string_view list)
    {
        std::vector<std::string> out;
        for (const std::string_view member : SplitMembers(list)) {
            if (!member.starts_with('*')) {
                out.emplace_back(member);
                continue;
            }
            // Stored lists were already expanded when they were read, so one lookup is enough and
            // references cannot loop. Members come across with their "=value" but without the
            // family's prefix.
            const auto found = groups.find(std::string(member.substr(1)));
            if (found == groups.end()) {
                Fail(entry.line, "no head or family " + std::string(member.substr(1)));
                return std::nullopt;
            }
            out.insert(out.end(), found->second.begin(), found->second.end());
        }
        return out;
    }

    void ReadEntry(const TEntry& entry)
    {
        // Only the first colon divides, so members may hold colons themselves.
        const size_t colon = entry.text.find(':');
        if (colon == std::string::npos)
            return Fail(entry.line, "no colon");
        const std::string_view head = std::string_view(entry.text).substr(0, colon);
        const std::string_view list = std::string_view(entry.text).substr(colon + 1);
        std::vector<std::string_view> words;
        for (std::string_view rest = head; !Trim(rest).empty();) {
            rest = Trim(rest);
            const size_t blank = rest.find(' ');
            words.push_back(rest.substr(0, blank));
            rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
        }
        const auto members = Expand(entry, list);
        if (!members)
            return;
        if (words.size() == 2 && words[0] == "head") {
            // A head makes no constants; it only stores its list for later entries. A name stored
            // again replaces the earlier list.
            groups[std::string(words[1])] = *members;
            return;
        }
        if (words.size() != 3)
            return Fail(entry.line, "expected kind, prefix and count");
        const auto count = ReadNumber<int32_t>(words[2]);
        // Counted after expansion: if NAME has two members, "*NAME, C=7" counts as three. On a
        // mismatch the family is neither stored nor added.
        if (!count || *count != static_cast<int32_t>(members->size()))
            return Fail(entry.line, std::string(words[1]) + " states " + std::string(words[2]) + " names but lists " +
                                        std::to_string(members->size()));
        groups[std::string(words[1])] = *members;
        AddFamily(entry.line, words[0], words[1], *members);
    }

    void AddFamily(int32_t line, std::string_view kind, std::string_view prefix, const std::vector<std::string>& members)
    {
        // Starts afresh for each family, so the first member of an integer family must state its
        // value.
        std::optional<int64_t> previous;
        for (const std::string& member : members) {
            const size_t equals = member.find('=');
            const std::string word(Trim(std::string_view(member).substr(0, equals)));
            const std::string_view given =
                equals == std::string::npos ? std::string_view() : Trim(std::string_view(member).substr(equals + 1));
            const std::string name = std::string(prefix) + word;
            std::optional<TScValue> value;
            if (kind == "int" || kind == "int64") {
                // A member without "=" is one more than the member before it: "A=5, B, C=9, D"
                // gives 5, 6, 9 and 10.
                std::optional<int64_t> number = equals == std::string::npos
                                                    ? (previous ? std::optional<int64_t>(*previous + 1) : std::nullopt)
                                                    : ReadNumber<int64_t>(given);
                const bool wide = kind == "int64";
                // The count runs in 64 bits, so an int family that passes 2147483647 is caught
                // here instead of wrapping.
                if (number && !wide &&
                    (*number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()))
                    number.reset();
                // A failed number clears the count, so members after it fail too until one states
                // its value. A name refused below as a duplicate still moves the count on.
                previous = number;
                if (number)
                    value = wide ? TScValue::Int64Kind(*number) : TScValue::Int(static_cast<int32_t>(*number));
            } else if (kind == "real") {
                if (const auto real = ReadReal(given))
                    value = TScValue::Real(*real);
            } else if (kind == "text") {
                // The size test keeps a lone quote mark from serving as both ends; "" gives an
                // empty text.
                if (given.size() >= 2 && given.front() == '"' && given.back() == '"')
                    value = TScValue::Text(Wide(given.substr(1, given.size() - 2)));
            } else {
                return Fail(line, "unknown kind " + std::string(kind));
            }
            if (!value) {
                Fail(line, "no value for " + name);
                continue;
            }
            // Compares prefix and word joined, across families and texts; the first one given
            // stays.
            if (!names.emplace(name, table.constants.size()).second) {
                Fail(line, name + " given twice");
                continue;
            }
            table.constants.push_back({Wide(name), std::move(*value)});
        }
    }

    TapConstantTable table;
    std::string_view source;
    // Expanded lists by head name or family prefix. Both share one set of keys, so a family can
    // replace a head of the same name.
    std::map<std::string, std::vector<std::string>> groups;
    std::map<std::string, size_t> names;
};

} // namespace

// A new reader for each call, so no lists or names carry over; without a file name the errors
// begin with "line".
TapConstantTable apReadConstantTable(std::string_view text) { return TTableReader().Read(text).Take(); }

const TapConstantTable& apCadConstants()
{
    // The engine's text must come first, because *NAME finds only what was read earlier. The file
    // names serve the error texts alone.
    static const TapConstantTable table =
        TTableReader().Read(kApEngineNumbersText, "zorvik_numbers.txt").Read(kApCadConstantsText, "cad_constants.txt").Take();
    return table;
}

void TatCADConstantsLibrary::Init()
{
    TatClass& c = DefineClass();
    // Members the reader refused are absent here; the reasons stay in the table's errors.
    for (const TapConstant& constant : apCadConstants().constants)
        c.AddConstant(constant.name, constant.value);
}
