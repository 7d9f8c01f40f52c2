// The parts of a file path, resolving, shortening and comparing paths.
#include "engine/base/yqpath.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqstr.h"

#include <algorithm>

namespace {

constexpr size_t kNone = std::u16string_view::npos;

size_t LastSeparator(std::u16string_view path)
{
    return path.find_last_of(u"\\/");
}

std::u16string Cut(std::u16string_view text, size_t max)
{
    return std::u16string(text.substr(0, std::min(text.size(), max)));
}

std::u16string_view Zstr(const char16_t* buffer, size_t capacity)
{
    return {buffer, static_cast<size_t>(std::find(buffer, buffer + capacity, u'\0') - buffer)};
}

std::u16string_view EngineFolder()
{
    const auto& folder = apiState().apiEngineFolder;
    return Zstr(folder.data(), folder.size());
}

bool StartsWithDotAndSeparator(std::u16string_view text, size_t dots)
{
    if (text.size() < dots || text.substr(0, dots).find_first_not_of(u'.') != kNone)
        return false;
    return text.size() == dots || yqIsPathSeparator(text[dots]);
}

} // namespace

bool yqIsPathSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

std::u16string yqPathDir(std::u16string_view path, bool keepSeparator)
{
    path = path.substr(0, std::min(path.size(), kPathDirMax));
    const size_t sep = LastSeparator(path);
    if (sep == kNone)
        return {};
    return std::u16string(path.substr(0, keepSeparator ? sep + 1 : sep));
}

std::u16string yqPathName(std::u16string_view path)
{
    const size_t sep = path.rfind(u'\\');
    return Cut(sep == kNone ? path : path.substr(sep + 1), kPathNameMax);
}

std::optional<std::u16string> yqFileExt(std::u16string_view name)
{
    if (name.size() < 3)
        return std::nullopt;
    const size_t sep = LastSeparator(name);
    const std::u16string_view last = sep == kNone ? name : name.substr(sep + 1);
    const size_t dot = last.rfind(u'.');
    if (dot == kNone)
        return std::nullopt;
    std::u16string ext = Cut(last.substr(dot + 1), kFileExtMax);
    std::transform(ext.begin(), ext.end(), ext.begin(), yqLowerUnit);
    return ext;
}

std::u16string yqFileDir(std::u16string_view path, bool keepSeparator)
{
    if (path.size() < 2)
        return {};
    path = path.substr(0, std::min(path.size(), kFileDirTaken));
    const size_t sep = LastSeparator(path);
    if (sep == kNone)
        return {};
    return std::u16string(path.substr(0, keepSeparator ? sep + 1 : sep));
}

std::u16string yqFileName(std::u16string_view path, bool withExtension)
{
    const size_t sep = LastSeparator(path);
    std::u16string_view name = sep == kNone ? path : path.substr(sep + 1);
    if (!withExtension) {
        if (sep != kNone) {
            const size_t dot = name.rfind(u'.');
            if (dot != kNone)
                name = name.substr(0, dot);
        } else {
            const size_t tail = name.size() > 5 ? name.size() - 5 : 0;
            const size_t dot = name.rfind(u'.');
            if (dot != kNone && dot >= tail)
                name = name.substr(0, dot);
        }
    }
    return Cut(name, kFileNameMax);
}

bool yqParentOfBaseDir(std::u16string& dest)
{
    const std::u16string_view base = EngineFolder();
    dest.assign(base);
    if (base.size() < 2)
        return false;
    std::u16string_view folder = base;
    if (yqIsPathSeparator(folder.back()))
        folder.remove_suffix(1);
    const size_t sep = LastSeparator(folder);
    if (sep == kNone)
        return false;
    dest.assign(folder.substr(0, sep));
    return true;
}

bool yqResolveRelPath(std::u16string& dest)
{
    const auto& buffer = apiState().apiResultBuffer;
    const std::u16string_view r = Zstr(buffer.data(), buffer.size());
    const std::u16string_view base = EngineFolder();
    std::u16string result;
    if (r.empty())
        return false;
    if (StartsWithDotAndSeparator(r, 1)) {
        result.assign(base);
        result += r.substr(1);
    } else if (StartsWithDotAndSeparator(r, 2)) {
        if (!yqParentOfBaseDir(result))
            return false;
        result += r.substr(2);
    } else if (r.front() == u'.') {
        return false;
    } else if (!yqFileDir(r, true).empty()) {
        result.assign(r);
    } else {
        result.assign(base);
        if (result.empty() || !yqIsPathSeparator(result.back()))
            result += u'\\';
        result += r;
    }
    dest = Cut(result, kResolvedPathMax);
    return true;
}

std::u16string yqPathCompact(std::u16string_view path)
{
    if (path.size() <= kPathCompactWidth)
        return std::u16string(path);
    path = path.substr(0, std::min(path.size(), kPathCompactInputMax));
    const std::u16string name = yqFileName(path, true);
    const size_t nameStart = path.size() - name.size();
    size_t cut = kNone;
    for (size_t i = nameStart; i >= 4; --i) {
        if (path[i] != u'\\')
            continue;
        cut = i;
        if (i + name.size() + 5 <= kPathCompactWidth)
            break;
    }
    // Without a '\' to cut at, the path cannot be shortened and is shown as it is.
    if (cut == kNone)
        return std::u16string(path);
    std::u16string shown(path.substr(0, cut));
    shown += u"\\...\\";
    shown += name;
    return Cut(shown, kPathCompactMax);
}

bool yqPathEqual(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size() || a.size() > kPathEqualMax)
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t x = yqIsPathSeparator(a[i]) ? u'\\' : yqLowerUnit(a[i]);
        const char16_t y = yqIsPathSeparator(b[i]) ? u'\\' : yqLowerUnit(b[i]);
        if (x != y)
            return false;
    }
    return true;
}
