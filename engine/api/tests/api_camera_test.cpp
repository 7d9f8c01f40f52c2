// The camera-frame and points-array exports: each adds its entity to a block, reported once, and
// refuses what it cannot make.
#include "api_block_support.h"

#include "engine/annotations/ann_camera.h"

#include <filesystem>
#include <fstream>
#include <string>

TEST_F(ApiBlockTest, CameraFramesAreAddedWithPositiveSizes)
{
    const size_t before = Added();
    EXPECT_EQ(zvBlockAddCamview(hModel, 0, 0, 0, 70), 0u);
    EXPECT_EQ(zvBlockAddCamview(hModel, 0, 0, 100, -1), 0u);
    EXPECT_EQ(zvBlockAddCamview(0, 0, 0, 100, 70), 0u);
    EXPECT_EQ(zvGetErrorCode(), 1);
    EXPECT_EQ(Added(), before);
    const ZVHANDLE h = zvBlockAddCamview(hModel, 5, 6, 100, 70);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Added(), before + 1);
    auto* camera = annAsCamera(Ent(h));
    ASSERT_NE(camera, nullptr);
    EXPECT_DOUBLE_EQ(camera->Frame().right, 105.0);
    EXPECT_DOUBLE_EQ(camera->Frame().top, 76.0);
    EXPECT_EQ(camera->TypeCode(), CAD_ENT_CAMERA);
    EXPECT_EQ(zvPropPutFloat(h, CAD_PROP_CAMERA_W, 50.0), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_CAMERA_W), 50.0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_CAMERA_H), 70.0);
}

TEST_F(ApiBlockTest, PointsArraysAreAddedOnlyWithPoints)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zv-api-ptarray.txt";
    std::ofstream(file) << "1 2 3\n4 6 8\n7 9 10\n";
    const std::u16string name = file.u16string();
    const std::u16string missing = (file.parent_path() / "zv-api-ptarray-none.txt").u16string();
    const size_t before = Added();
    EXPECT_EQ(zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(missing.c_str()), nullptr), 0u);
    EXPECT_EQ(zvBlockAddPtArray(hModel, nullptr, nullptr), 0u);
    EXPECT_EQ(Added(), before);
    const ZVHANDLE h = zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(name.c_str()), nullptr);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Added(), before + 1);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_PTARR_NUM), 3);
    EXPECT_EQ(Ent(h)->TypeCode(), CAD_ENT_PTARRAY);
    // An owner that is no window gets no progress box: the same results.
    int owner = 0;
    EXPECT_EQ(zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(missing.c_str()), &owner), 0u);
    EXPECT_EQ(Added(), before + 1);
    const ZVHANDLE second = zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(name.c_str()), &owner);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(zvPropGetInt(second, CAD_PROP_PTARR_NUM), 3);
    EXPECT_EQ(Added(), before + 2);
    std::filesystem::remove(file);
}
