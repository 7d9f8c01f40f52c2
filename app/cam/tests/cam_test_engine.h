// The engine as the CAM tests use it: started once, a drawing loaded from a test file, entities
// found by their identifiers, and texts handed in as the engine wants them.
#pragma once

#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_engine_attach.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <string>

inline std::u16string CamTestFile(const char* name)
{
    const std::string path = std::string(zvTestDataDir) + "/" + name;
    return std::u16string(path.begin(), path.end());
}

inline std::u16string CamText(const ZVCHAR* text)
{
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// A drawing of the figures file: a line (1,2)-(3,4), a counter-clockwise arc about (0,0) of
// radius 5 from (5,0), a clockwise arc about (10,0) of radius 2 from (12,0), a circle, a
// polyline, a rectangle, an ellipse, a line from (10.05,0) to (20,0) and one from (0,0) to (10,0).
class CamFigureDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ksAttachEngine();
        zvInitialize();
    }
    void SetUp() override
    {
        hDrw = zvCreateDrawing();
        ASSERT_GT(zvDrwLoad(hDrw, cuStrToWChar(CamTestFile("figures.zvd")).get(), 0), 0);
    }
    void TearDown() override { zvDeleteDrawing(hDrw); }
    ZVHANDLE Entity(int32_t id) const { return zvDrwGetEntByID(hDrw, id); }

    static constexpr int32_t kLine = 12, kArcCcw = 13, kArcCw = 14, kCircle = 15, kRect = 16, kEllipse = 17,
                             kLineFrom1005 = 18, kLineTo10 = 19;
    ZVHANDLE hDrw = 0;
};
