// CommonUtils: the scrambler, text helpers, numbers and angles, file names and listings, dialogs.
#include "app/shell/common_utils.h"

#include "app/shell/ks_platform.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

// Works on the ANSI bytes, not on the UTF-16 units, and drops those beyond kCuShortStrMax. XOR
// with one fixed key undoes itself, which is why EncodeStr and DecodeStr can both call this.
std::u16string CuScramble(std::u16string_view aStr)
{
    std::string bytes = ksToAnsi(aStr);
    if (bytes.size() > kCuShortStrMax)
        bytes.resize(kCuShortStrMax);
    for (char& b : bytes)
        b = static_cast<char>(static_cast<uint8_t>(b) ^ kCuScrambleKey);
    return ksFromAnsi(bytes);
}

char16_t CuLower(char16_t c)
{
    // Upper and lower case lie 32 apart in ASCII and in the Latin-1 range 0xC0 to 0xDE; 0xD7 is
    // the multiplication sign and has no lower case. Other letters, such as Cyrillic ones, come
    // back unchanged.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    return c;
}

// The position after the last folder or drive separator.
size_t CuNameStart(std::u16string_view name)
{
    // The colon counts as a separator, so "C:a.txt" has its name part at index 2. A name that ends
    // with a separator yields its own length, hence an empty name part.
    const size_t cut = name.find_last_of(u"\\/:");
    return cut == std::u16string_view::npos ? 0 : cut + 1;
}

std::u16string CuFileDialog(bool save, std::u16string_view filter, std::u16string_view initialDir)
{
    KsFileDialogData data{std::u16string(filter), std::u16string(initialDir), {}};
    if (data.initialDir.empty() && ForceCurrentDirectory) {
        // With the error_code argument a failed query leaves the folder empty instead of throwing.
        std::error_code error;
        data.initialDir = std::filesystem::current_path(error).u16string();
    }
    // An answer from ksAnswers takes the place of the real dialog, which is shown only when there
    // is none. Any result but OK returns an empty name.
    const std::optional<int32_t> answer = ksAnswers().AskDialog(save ? u"SaveFileDialog" : u"OpenFileDialog", &data);
    const bool ok = answer ? *answer == kKsIdOk : ksShowFileDialog(save, data);
    return ok ? data.fileName : std::u16string();
}

} // namespace

std::u16string EncodeStr(std::u16string_view aStr)
{
    return CuScramble(aStr);
}

std::u16string DecodeStr(std::u16string_view aStr)
{
    return CuScramble(aStr);
}

std::unique_ptr<ZVCHAR[]> cuStrToWChar(std::u16string_view aSource)
{
    // One unit more than the text, for the closing zero. The caller owns the buffer.
    auto buffer = std::make_unique<ZVCHAR[]>(aSource.size() + 1);
    std::copy(aSource.begin(), aSource.end(), buffer.get());
    buffer[aSource.size()] = 0;
    return buffer;
}

bool cuFileIsNamed(std::u16string_view aFileName, std::u16string_view invalidFileName)
{
    if (aFileName.empty() || aFileName == u" ")
        return false;
    std::u16string name(aFileName);
    std::u16string invalid(invalidFileName);
    std::transform(name.begin(), name.end(), name.begin(), CuLower);
    std::transform(invalid.begin(), invalid.end(), invalid.begin(), CuLower);
    // The invalid text may stand anywhere in the name, in either case: "Noname1.zvd" is rejected
    // for "noname". An empty invalid text rejects nothing.
    return invalid.empty() || name.find(invalid) == std::u16string::npos;
}

// Positions count from 1 and both ends are included: 2 and 4 on "abcdef" give substr(1, 3), "bcd".
// Ends outside the text are clamped to it; a range left empty, as with any range on an empty text,
// gives ErrSubStr.
std::u16string cuSubString(std::u16string_view aStr, int32_t startPos, int32_t endPos)
{
    const int64_t length = static_cast<int64_t>(aStr.size());
    const int64_t first = std::max<int64_t>(startPos, 1);
    const int64_t last = std::min<int64_t>(endPos, length);
    if (last < first || first > length)
        return std::u16string(ErrSubStr);
    return std::u16string(aStr.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
}

// Accepts an optional sign followed by decimal digits alone, so blanks, an empty text and a lone
// sign fail. On failure the caller's value stays untouched.
bool cuTryStrToInt(std::u16string_view aStr, int32_t& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < aStr.size() && (aStr[i] == u'+' || aStr[i] == u'-'))
        negative = aStr[i++] == u'-';
    if (i == aStr.size())
        return false;
    int64_t magnitude = 0;
    for (; i < aStr.size(); ++i) {
        if (aStr[i] < u'0' || aStr[i] > u'9')
            return false;
        magnitude = magnitude * 10 + (aStr[i] - u'0');
        // The limit is one above INT32_MAX to let "-2147483648" through; the signed check below
        // still rejects "2147483648". Testing after every digit also keeps the 64-bit product from
        // overflowing on long input.
        if (magnitude > int64_t{INT32_MAX} + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

// Folds failure into the return value; cuTryStrToInt keeps the two apart.
int32_t cuConvStrToInt(std::u16string_view aStr)
{
    int32_t value = 0;
    return cuTryStrToInt(aStr, value) ? value : ErrStrToInt;
}

std::u16string cuIntToStr(int64_t value)
{
    const bool negative = value < 0;
    // Negating as unsigned is defined even for INT64_MIN, whose magnitude does not fit in int64_t.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::u16string digits;
    // The body runs at least once, so 0 gives "0". Digits come out lowest first: -42 collects
    // "24-", which the reversal turns into "-42".
    do {
        digits.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits.push_back(u'-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

int32_t cuStrLength(std::u16string_view aStr)
{
    // Clamped, so a huge length cannot turn negative in the cast.
    return static_cast<int32_t>(std::min<size_t>(aStr.size(), INT32_MAX));
}

int32_t cuCharIndex(std::u16string_view aStr, char16_t aChar)
{
    const size_t at = aStr.find(aChar);
    // Positions count from 1, as in cuSubString.
    return at == std::u16string_view::npos ? ErrCharIdxNotFound : static_cast<int32_t>(at + 1);
}

int32_t cuCharCount(std::u16string_view aStr, char16_t aChar)
{
    return static_cast<int32_t>(std::count(aStr.begin(), aStr.end(), aChar));
}

int32_t cuSignIdx(std::u16string_view aStr)
{
    // Finds the first sign of either kind, counted from 1: "12-5" gives 3.
    const size_t at = aStr.find_first_of(u"+-");
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at + 1);
}

double cuSqrt(double aValue)
{
    return std::sqrt(aValue);
}

double cuSqr(double aValue)
{
    return aValue * aValue;
}

double cuPi()
{
    return std::numbers::pi;
}

double cuDegToRad(double aAngle)
{
    return aAngle * std::numbers::pi / 180.0;
}

double cuRadToDeg(double aAngle)
{
    return aAngle * 180.0 / std::numbers::pi;
}

// The direction from the first point to the second in radians, at least 0 and below a full turn.
// From (0, 0) to (0, -1) atan2 gives -pi/2, and the added turn makes it 3*pi/2. Two equal points
// give 0.
double cuGetAngleFromPoints(double ax1, double ay1, double ax2, double ay2)
{
    constexpr double kFullTurn = 2.0 * std::numbers::pi;
    double angle = std::atan2(ay2 - ay1, ax2 - ax1);
    if (angle == 0.0)
        return 0.0; // also for -0.0
    if (angle < 0.0)
        angle += kFullTurn;
    // A tiny negative direction plus a full turn rounds to the full turn itself.
    if (angle >= kFullTurn)
        angle = std::nextafter(kFullTurn, 0.0);
    return angle;
}

void cuSwapPoints(double& ax1, double& ay1, double& ax2, double& ay2)
{
    std::swap(ax1, ax2);
    std::swap(ay1, ay2);
}

void cuSwapAngle(double& aAngle1, double& aAngle2)
{
    std::swap(aAngle1, aAngle2);
}

// Adds to the list without clearing it, as cuListFileDir does.
void cuGetDirList(std::u16string_view path, std::vector<std::u16string>& dirList)
{
    for (const KsDirEntry& entry : ksFindEntries(path))
        if (entry.attributes == kKsAttrDirectory)
            dirList.push_back(entry.name);
}

void cuListFileDir(std::u16string_view path, std::u16string_view ext, std::vector<std::u16string>& fileList)
{
    std::u16string pattern(path);
    pattern += u'*';
    pattern += ext;
    for (const KsDirEntry& entry : ksFindEntries(pattern))
        if (entry.attributes != kKsAttrDirectory)
            fileList.push_back(entry.name);
}

std::u16string cuFileExt(std::u16string_view aFileName)
{
    const size_t start = CuNameStart(aFileName);
    const size_t dot = aFileName.rfind(u'.');
    // A dot before the name part belongs to a folder: "v1.2/readme" has its dot at 2 and its name
    // at 5, so the result is empty. Otherwise the dot is kept, as in ".gz" for "a.tar.gz".
    if (dot == std::u16string_view::npos || dot < start)
        return {};
    return std::u16string(aFileName.substr(dot));
}

std::u16string cuFileName(std::u16string_view aFileName)
{
    // A name part without a "." is the whole name part; one that begins with "." has no name.
    const std::u16string_view name = aFileName.substr(CuNameStart(aFileName));
    // Cuts at the first dot, unlike cuFileExt, which starts at the last: "a.tar.gz" gives "a", so
    // name and extension together need not rebuild the whole.
    return std::u16string(name.substr(0, name.find(u'.')));
}

std::u16string cuFileNameFileExt(std::u16string_view aFileName)
{
    return std::u16string(aFileName.substr(CuNameStart(aFileName)));
}

std::u16string cuFilePath(std::u16string_view aFileName)
{
    // Keeps the closing separator, so this and cuFileNameFileExt join back into the full name.
    // Without a separator the path is empty.
    return std::u16string(aFileName.substr(0, CuNameStart(aFileName)));
}

std::u16string cuAppFileName()
{
    return cuFileName(ksProgramFileName());
}

std::u16string cuAppFileNameFileExt()
{
    return cuFileNameFileExt(ksProgramFileName());
}

std::u16string cuAppPath()
{
    return cuFilePath(ksProgramFileName());
}

std::u16string cuAppFullPath()
{
    return ksProgramFileName();
}

std::u16string cuOpenFileDialog(std::u16string_view aFilter, std::u16string_view aInitialDir)
{
    return CuFileDialog(false, aFilter, aInitialDir);
}

std::u16string cuSaveFileDialog(std::u16string_view aFilter, std::u16string_view aInitialDir)
{
    return CuFileDialog(true, aFilter, aInitialDir);
}
