// The ECW image export: an image of a georeferenced file added once and read through the property
// exports; a missing library, a file the library refuses and a handle that is no block add nothing.
#include "api_block_support.h"

#include "engine/annotations/tests/ann_ecw_support.h"

#include <filesystem>
#include <string>

TEST_F(ApiBlockTest, EcwImagesAreAddedOnlyFromFilesTheLibraryOpens)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zv-api-ecw";
    std::filesystem::create_directories(folder);
    const std::u16string file = annEcwWriteRaster(folder / "map.bmp", 40, 20, 100, 300, 2.0, -2.0);
    const auto name = [](const std::u16string& s) { return reinterpret_cast<const ZVCHAR*>(s.c_str()); };
    const size_t before = Added();
    // Without the library nothing is added, and that is no error of the handle.
    entEcwFreeLibrary();
    EXPECT_EQ(zvBlockAddEcw(hModel, name(file)), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
    {
        AnnEcwLayerScope layer;
        const std::u16string refused = (folder / "map.ecw").u16string();
        EXPECT_EQ(zvBlockAddEcw(hModel, name(refused)), 0u);
        EXPECT_EQ(zvBlockAddEcw(hModel, nullptr), 0u);
        EXPECT_EQ(zvBlockAddEcw(0, name(file)), 0u);
        EXPECT_EQ(zvGetErrorCode(), 1);
        EXPECT_EQ(Added(), before);
        const ZVHANDLE h = zvBlockAddEcw(hModel, name(file));
        ASSERT_NE(h, 0u);
        EXPECT_EQ(Added(), before + 1);
        EXPECT_EQ(Ent(h)->TypeCode(), CAD_ENT_ECW);
        EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_ECW_XMIN), 100.0);
        EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_ECW_YMIN), 260.0);
        EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_ECW_XMAX), 180.0);
        EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_ECW_H), 40.0);
        EXPECT_EQ(zvPropGetInt(h, CAD_PROP_ECW_HPIX), 20);
        EXPECT_EQ(zvPropGetBool(h, CAD_PROP_ECW_LOADED), 1);
        EXPECT_EQ(zvPropPutFloat(h, CAD_PROP_ECW_XMIN, 5.0), 0);
        EXPECT_EQ(zvPropPutBool(h, CAD_PROP_ECW_BORDER, 0), 1);
        EXPECT_EQ(zvPropGetBool(h, CAD_PROP_ECW_BORDER), 0);
        // The image closes its view before the binding goes.
        zvDeleteDrawing(hDrw);
        hDrw = 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
