// The settings file's reader and the version block's reader under arbitrary bytes.
#include "app/shell/ks_inifile.h"
#include "app/shell/ks_verinfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Feeds one input to two parsers: the bytes are decoded, parsed, read back and serialised as
// settings, then queried as a version block. Results are discarded, so only a crash or a sanitizer
// report marks a failing input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TKsIniFile ini(u"");
    ini.Parse(iniDecodeBytes(bytes));
    (void)ini.ReadInteger(u"Admin", u"LoginPromt", 1);
    (void)ini.ReadString(u"Admin", u"Pwd", u"");
    (void)ini.Serialise();
    std::span<const uint8_t> value;
    bool isText = false;
    const std::span<const uint8_t> block(data, size);
    (void)ksVerQueryValue(block, u"\\StringFileInfo\\040904b0\\ProductName", value, isText);
    (void)GetTransTable(block);
    return 0;
}
