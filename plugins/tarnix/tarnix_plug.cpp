// The ZvPlug_ exports: the interface table into the host's buffers, and the import. No exception
// leaves an export.
#include "plugins/tarnix/tarnix_plug.h"

#include "plugins/tarnix/svg_import.h"

#include "engine/base/yqcodepage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The index of the one interface, in line with the count of 1 that ZvPlug_CountIfaces returns. The
// name, extension and import exports compare the host's index with it and return on a mismatch
// before they write to a buffer.
constexpr int32_t kSvgInterface = 0;

// The host's zero-terminated UTF-16 file name, or empty when it is missing or too long.
std::u16string HostText(const ZVCHAR* text)
{
    std::u16string out;
    if (!text)
        return out;
    for (size_t i = 0; text[i] != 0; ++i) {
        // Checked only on a unit that is not zero, so a name of exactly kTarnixFileNameMax units
        // passes. One unit more gives an empty result, not a shortened path that could name
        // another file.
        if (i >= kTarnixFileNameMax)
            return {};
        out += static_cast<char16_t>(text[i]);
    }
    return out;
}

} // namespace

void tarnixPutText(char* buffer, size_t size, std::string_view text)
{
    // A size of 0 must stop here: size - 1 below would wrap round to a huge count.
    if (!buffer || size == 0)
        return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

extern "C" int32_t ZVCALL ZvPlug_CountIfaces(void)
{
    return 1;
}

extern "C" int32_t ZVCALL ZvPlug_GetIType(int32_t iface)
{
    return iface == kSvgInterface ? CAD_PLUG_IMPDRW : 0;
}

extern "C" void ZVCALL ZvPlug_GetIName(int32_t iface, char* name, char* description, char* author)
{
    if (iface != kSvgInterface)
        return;
    tarnixPutText(name, ZV_PLUG_NAME_SIZE, kTarnixName);
    tarnixPutText(description, ZV_PLUG_DESCR_SIZE, kTarnixDescription);
    tarnixPutText(author, ZV_PLUG_AUTHOR_SIZE, kTarnixAuthor);
}

extern "C" void ZVCALL ZvPlug_GetFileExt(int32_t iface, char* extensions, char* filter)
{
    if (iface != kSvgInterface)
        return;
    tarnixPutText(extensions, ZV_PLUG_EXT_SIZE, kTarnixExtensions);
    tarnixPutText(filter, ZV_PLUG_FILTER_SIZE, kTarnixFilter);
}

extern "C" int32_t ZVCALL ZvPlug_GetPreview(const ZVCHAR*, void*, int32_t)
{
    return 0;
}

extern "C" int32_t ZVCALL ZvPlug_Import(int32_t iface, ZVHANDLE hDrw, const ZVCHAR* fileName, ZvPlugProgressProc,
                                        char* errorText)
{
    if (iface != kSvgInterface)
        return 0;
    std::string error;
    std::u16string note;
    bool ok = false;
    try {
        const std::u16string name = HostText(fileName);
        // HostText gives an empty name for a null, an empty and an overlong one, so all three end
        // in this message and the drawing is not touched.
        if (name.empty())
            error = svgErrorText(u"SVG_ERR_NONAME");
        else
            ok = svgImportFile(hDrw, name, error, &note);
        // A success hands the host the note on what was left out, which it tells the user.
        if (ok)
            error = yqWideToAnsi(note, ZV_PLUG_ERRTEXT_SIZE - 1);
    } catch (const std::exception&) {
        // Reset because converting the note can still throw after the import has set ok.
        ok = false;
        error = svgErrorText(u"SVG_ERR_MEMORY");
    }
    // Reached on success too: with nothing left out the text is empty, which clears whatever the
    // host's buffer held.
    tarnixPutText(errorText, ZV_PLUG_ERRTEXT_SIZE, error);
    return ok ? 1 : 0;
}

extern "C" int32_t ZVCALL ZvPlug_Export(int32_t, ZVHANDLE, const ZVCHAR*, const void*, int32_t, ZvPlugProgressProc, char*)
{
    return 0;
}

extern "C" void ZVCALL ZvPlug_LoadOptions(const ZVCHAR*) {}

extern "C" void ZVCALL ZvPlug_DlgOptions(int32_t, void*, int32_t) {}

extern "C" void ZVCALL ZvPlug_GetOption(int32_t, ZVCHAR* text)
{
    if (text)
        text[0] = 0;
}

extern "C" int32_t ZVCALL ZvPlug_SetOption(int32_t, const ZVCHAR*, int32_t)
{
    return 0;
}
