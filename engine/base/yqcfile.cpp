// The parts of the C runtime file helpers that every system shares.
#include "engine/base/yqcfile.h"

#include "engine/base/yqutf8.h"

// Closes C files and reports the result, and converts UTF-16 file names to UTF-8 after replacing
// lone surrogates.
bool yqCloseCFile(YqCFile& file)
{
    if (!file)
        return true;
    // The owner lets go first: fclose ends the stream even when it fails, so the deleter must not
    // close it again.
    return std::fclose(file.release()) == 0;
}

std::string yqFileNameToUtf8(std::u16string_view name)
{
    std::u16string text(name);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (text[i] >= 0xD800 && text[i] <= 0xDFFF)
            text[i] = 0xFFFD;
    }
    return yqWideToUtf8(text);
}
