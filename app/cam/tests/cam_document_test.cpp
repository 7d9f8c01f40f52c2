// A document of the program carries the CAM layers when the CAM part fills the documents' hook.
#include "app/cam/cam_output.h"
#include "app/cam/tests/cam_test_engine.h"
#include "app/shell/ks_document.h"

namespace {

// Opens a document on the figures file with the CAM layer hook in place, then looks the layers up
// by name in the document's own drawing. Each layer of kKsCamLayers has to have NODLG set and stay
// unlocked, while the template layer has to be locked.
TEST(CamDocument, ANewDocumentHasTheTemplateLayerAndTheFiveCamLayers)
{
#ifdef _WIN32
    GTEST_SKIP() << "a drawing window needs a real parent window there";
#endif
    ksAttachEngine();
    zvInitialize();
    // The hook is global and has to be in place before the document below is constructed.
    ksSetDocumentLayersHook(CAM_AddCamLayers);
    // Only the address matters: it gives the document a parent reference that is not null.
    static int parentTag = 0;
    {
        const TCADObject document(reinterpret_cast<KsWindowRef>(&parentTag), CamTestFile("figures.zvd"), {0, 0, 100, 100},
                                  1);
        EXPECT_NE(document.hFirstBlock, 0u);
        EXPECT_EQ(document.FileName(), CamTestFile("figures.zvd"));
        for (const KsCamLayer& camLayer : kKsCamLayers) {
            const ZVHANDLE layer =
                zvDrwGetObjectByName(document.hZvDrw, CAD_OBJ_LAYER, cuStrToWChar(camLayer.name).get());
            ASSERT_NE(layer, 0u);
            EXPECT_GT(zvPropGetBool(layer, CAD_PROP_LAYER_NODLG), 0);
            EXPECT_EQ(zvPropGetBool(layer, CAD_PROP_LAYER_LOCKED), 0);
        }
        const ZVHANDLE templateLayer =
            zvDrwGetObjectByName(document.hZvDrw, CAD_OBJ_LAYER, cuStrToWChar(kKsTemplateLayer).get());
        EXPECT_GT(zvPropGetBool(templateLayer, CAD_PROP_LAYER_LOCKED), 0);
        zvDeleteWindow(document.hZvWnd);
    }
    // The hook outlives this test, so it is emptied for later tests in the same process.
    ksSetDocumentLayersHook(nullptr);
}

} // namespace
