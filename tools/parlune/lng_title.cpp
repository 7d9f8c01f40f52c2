// The main window's title and path parts.
#include "tools/parlune/lng_title.h"

#include "tools/parlune/lng_texts.h"
#include "engine/base/yqprintf.h"

namespace {

size_t LastSeparator(std::u16string_view path) { return path.find_last_of(u"\\/"); }

} // namespace

std::u16string lngTitle(std::u16string_view translatedPath, int32_t tagCount, int32_t redefinedCount)
{
    // A translated path decides first, so both counts are shown even when they are 0; without a
    // path the redefined count is left out.
    if (!translatedPath.empty())
        return yqFormatPrintf(lngText(u"LNG_TITLE_FILE"),
                              {kLngAppTitle, lngFileNameOfPath(translatedPath), tagCount, redefinedCount});
    if (tagCount != 0)
        return yqFormatPrintf(lngText(u"LNG_TITLE_TAGS"), {kLngAppTitle, tagCount});
    return yqFormatPrintf(lngText(u"LNG_TITLE_EMPTY"), {kLngAppTitle});
}

std::u16string lngDirOfPath(std::u16string_view path)
{
    const size_t at = LastSeparator(path);
    // The separator goes to neither part: "C:/a/y.lng" gives "C:/a" and "y.lng". Without a
    // separator the folder is empty and the whole path is the name.
    return at == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, at));
}

std::u16string lngFileNameOfPath(std::u16string_view path)
{
    const size_t at = LastSeparator(path);
    return std::u16string(at == std::u16string_view::npos ? path : path.substr(at + 1));
}

std::u16string lngWithExtension(std::u16string_view path)
{
    // Only the file name is searched, so the dot in "C:/v1.2/de" does not stop ".lng" from being
    // added.
    if (lngFileNameOfPath(path).find(u'.') != std::u16string::npos)
        return std::u16string(path);
    return std::u16string(path) + u".lng";
}
