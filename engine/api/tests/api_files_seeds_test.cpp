// Files of every configuration reader, as the writers make them, read back whole; when a folder
// is named in ZV_FUZZ_CORPUS they become the seeds of the readers' fuzz target (the first byte
// picks the reader: 0 settings, 1 recent files, 2 enable list, 3 native preview).
#include "engine/api/api_mru.h"
#include "engine/api/api_plugins.h"
#include "engine/api/api_settings.h"
#include "engine/base/yqcompress.h"
#include "engine/base/yqlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Puts the reader's number in front of the bytes, so that one fuzz target can serve all four
// formats. Without the variable it does nothing and the test still makes its checks. An existing
// seed of the same name is overwritten.
void WriteSeed(const char* name, uint8_t reader, std::span<const uint8_t> bytes)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / "config";
    // An output stream does not create folders, so the folder has to exist before the file is
    // opened.
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.put(static_cast<char>(reader));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(ApiFileSeeds, EveryReaderTakesWhatItsWriterWrites)
{
    ApiSettings settings;
    // A backslash and a letter outside ASCII make the round trip cover the text encoding as well.
    settings.lastDir = u"C:\\Drawings\\\u00C4rger";
    settings.clipDibNumber = 3;
    settings.clipDibFile = u"clip";
    settings.clipDibExt = u"bmp";
    settings.dialog[5] = 120;
    const std::string text = apiSettingsWrite(settings);
    ApiSettings back;
    apiSettingsRead({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, back);
    // Comparing the second writing with the first covers whatever the writer puts out, without
    // naming the fields.
    EXPECT_EQ(apiSettingsWrite(back), text);
    WriteSeed("settings.cfg", 0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});

    CMruList mru;
    mru.AddFile(u"C:\\a.zvd", true);
    mru.AddFile(u"C:\\b.svg", false);
    const std::vector<uint8_t> image(300, 7);
    ASSERT_TRUE(mru.SetPreview(u"C:\\a.zvd", image));
    ASSERT_TRUE(mru.SetView(u"C:\\a.zvd", 0, 0, 10, 5));
    const std::vector<uint8_t> list = mru.SaveBytes();
    CMruList mruBack;
    ASSERT_TRUE(mruBack.LoadBytes(list));
    // Equal bytes mean that the preview and the view came back together with the names.
    EXPECT_EQ(mruBack.SaveBytes(), list);
    WriteSeed("recent.mru", 1, list);

    CYqList plugins;
    ZvPlugImport* const plugin = plugins.Append(std::make_unique<ZvPlugImport>(1, CAD_PLUG_IMPDRW, 0));
    plugin->fileName = u"Plugin_A.dll";
    plugin->enabled = false;
    const std::string enable = apiPlugWriteEnableList(plugins);
    // Switched on again after the list was written, so the false below can only come from the
    // reader.
    plugin->enabled = true;
    apiPlugReadEnableList({reinterpret_cast<const uint8_t*>(enable.data()), enable.size()}, plugins);
    EXPECT_FALSE(plugin->enabled);
    WriteSeed("enable.plc", 2, {reinterpret_cast<const uint8_t*>(enable.data()), enable.size()});

    std::vector<uint8_t> packed(400);
    // yqCompress answers the packed length, and the buffer is cut to it so that no unused tail
    // reaches the file.
    packed.resize(static_cast<size_t>(yqCompress(image, packed, 6)));
    std::vector<uint8_t> native{'Z', 'V', 'D', '0', '1', '4', '7', 0};
    // The packed length goes out in four bytes, lowest first: a length of 300 would be 2C 01 00
    // 00.
    for (int i = 0; i < 4; ++i)
        native.push_back(static_cast<uint8_t>(packed.size() >> (8 * i)));
    native.insert(native.end(), packed.begin(), packed.end());
    std::vector<uint8_t> block(ZV_PLUG_PREVIEW_SIZE);
    // The answer is the unpacked length, the 300 bytes of image, and not the packed one.
    EXPECT_EQ(apiPlugNativePreview(native, block), 300);
    WriteSeed("preview.zvd", 3, native);
}
