// The points text file: lines "name,X,Y,Z" read in pieces of at most 249 bytes. The whole file
// is read before a point is added, so a file with a field too long or a number that is not
// finite adds nothing.
#include "engine/features/tin_file.h"

#include "engine/base/yqtextin.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr size_t kTinTextFields = 4;
constexpr uint8_t kTinTextColour = 255;

struct TextPoint {
    std::u16string name;
    double x, y, z;
};

bool CSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C library's decimal conversion: leading white space skipped, the longest number that
// begins there, 0 when none does. False for a number that is not finite.
bool Number(std::string_view field, double& out)
{
    size_t i = 0;
    while (i < field.size() && CSpace(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    out = 0.0;
    const char* first = field.data() + i;
    const char* last = field.data() + field.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too small a number reads as 0, too large is no finite number.
        const std::string_view text(first, static_cast<size_t>(end - first));
        const size_t e = text.find_first_of("eE");
        return e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    }
    if (error != std::errc())
        return true;
    out = negative ? -value : value;
    return std::isfinite(out);
}

// One piece as a line: false when the file must be refused.
bool Line(std::string_view line, std::vector<TextPoint>& out)
{
    // The line ends at its first zero byte, as a C string does.
    line = line.substr(0, line.find('\0'));
    std::array<std::string_view, kTinTextFields> fields{};
    size_t n = 0;
    size_t from = 0;
    while (n < kTinTextFields) {
        const size_t comma = line.find(',', from);
        fields[n++] = line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    if (n < kTinTextFields)
        return true;
    std::string_view& last = fields[kTinTextFields - 1];
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
        last.remove_suffix(1);
    for (const std::string_view f : fields)
        if (f.size() > kTinTextFieldMax)
            return false;
    TextPoint p{};
    for (const unsigned char c : fields[0])
        p.name.push_back(static_cast<char16_t>(c));
    if (!Number(fields[1], p.x) || !Number(fields[2], p.y) || !Number(fields[3], p.z))
        return false;
    out.push_back(std::move(p));
    return true;
}

} // namespace

bool tinReadPointsText(CTinModel& model, std::string_view bytes)
{
    std::vector<TextPoint> read;
    while (!bytes.empty()) {
        // Only the piece's own bytes are searched, so a file without line feeds costs no more.
        const std::string_view piece = bytes.substr(0, kTinTextLineBytes);
        const size_t lineEnd = piece.find('\n');
        const size_t take = lineEnd == std::string_view::npos ? piece.size() : lineEnd + 1;
        if (!Line(bytes.substr(0, take), read))
            return false;
        bytes.remove_prefix(take);
    }
    if (read.empty())
        return false;
    for (const TextPoint& p : read)
        model.AddPointEx(p.name, kTinTextColour, u"", p.x, p.y, p.z);
    model.UpdateExtents();
    return true;
}

bool tinLoadPointsText(CTinModel& model, std::u16string_view fileName)
{
    YqTextIn in;
    if (!in.Open(fileName))
        return false;
    std::string bytes;
    for (int c = in.GetByte(); c != YqTextIn::kEnd; c = in.GetByte())
        bytes.push_back(static_cast<char>(c));
    if (in.Failed())
        return false;
    return tinReadPointsText(model, bytes);
}
