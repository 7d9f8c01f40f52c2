// The path-ordering dialog through the answer seam: the drawing's layers in priority and name
// order with their live entity counts in the window's block, the current layer chosen at every
// opening, the pattern layer kept between openings while it exists, and no layer taken that the
// dialog did not list.
#include "engine/base/yqanswer.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_layer_table.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/features/tsp_dialog.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

namespace {

class PathOrderDialog : public WindowFixture {
protected:
    PathOrderDialog()
    {
        annRegisterClasses();
        drw.InitNew();
        window = MakeWindow();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
    }
    ZvDbDrawing drw;
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(PathOrderDialog, TheLayersCountsAndChoicesAsTheDialogShowsAndReturnsThem)
{
    ZvDbLayer* zero = drw.Layers().FirstLayer();
    ZvDbLayer* beta = drw.Layers().AddLayer(u"beta");
    ZvDbLayer* alpha = drw.Layers().AddLayer(u"Alpha");
    ZvDbLayer* first = drw.Layers().AddLayer(u"zed");
    first->priority = 5;
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    // Four on beta, one of them erased.
    for (int i = 0; i < 4; ++i)
        entAddLine(*model, {0, 0}, {1, double(i)})->StoreLayer(beta);
    model->FirstEntity()->NextEntity()->flags |= kEntFlagDeleted;
    drw.Layers().SetCurrent(beta);

    TspDlgData seen;
    answers.ExpectDialog(kIdOk, [&](void* data) {
        auto* d = static_cast<TspDlgData*>(data);
        seen = *d;
        d->layer = alpha;
        d->pattern = beta;
    });
    ZvDbLayer* layer = nullptr;
    ZvDbLayer* pattern = nullptr;
    ASSERT_TRUE(tspDlg(*window, layer, pattern));
    EXPECT_EQ(layer, alpha);
    EXPECT_EQ(pattern, beta);
    EXPECT_EQ(seen.layers, (std::vector<ZvDbLayer*>{first, zero, alpha, beta}));
    EXPECT_EQ(seen.counts, (std::vector<int32_t>{0, 0, 0, 3}));
    EXPECT_EQ(seen.layer, beta);
    EXPECT_EQ(seen.pattern, nullptr);

    // The pattern layer is kept; the layer to order is the current one again.
    answers.ExpectDialog(kIdOk, [&](void* data) { seen = *static_cast<TspDlgData*>(data); });
    ASSERT_TRUE(tspDlg(*window, layer, pattern));
    EXPECT_EQ(seen.layer, beta);
    EXPECT_EQ(seen.pattern, beta);
    EXPECT_EQ(layer, beta);

    // Cancelled, or a layer the dialog did not list: nothing is taken.
    ZvDbDrawing other;
    other.InitNew();
    ZvDbLayer* foreign = other.Layers().FirstLayer();
    answers.ExpectDialog(kIdCancel);
    answers.ExpectDialog(kIdOk, [&](void* data) { static_cast<TspDlgData*>(data)->layer = foreign; });
    answers.ExpectDialog(kIdOk, [&](void* data) { static_cast<TspDlgData*>(data)->pattern = foreign; });
    layer = nullptr;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tspDlg(*window, layer, pattern)) << i;
    EXPECT_EQ(layer, nullptr);

    // A layer removed from the drawing while the dialog was open is not taken.
    ZvDbLayer* doomed = drw.Layers().AddLayer(u"doomed");
    answers.ExpectDialog(kIdOk, [&](void* data) {
        static_cast<TspDlgData*>(data)->layer = doomed;
        doomed->flags |= kRecFlagDeleted;
        drw.Layers().PurgeDeleted();
    });
    EXPECT_FALSE(tspDlg(*window, layer, pattern));
    EXPECT_EQ(layer, nullptr);

    // The engine start registers it under its name.
    tspInstallWindowHooks();
    answers.ExpectDialog(kIdOk);
    CmdPathOrderRecord chosen;
    EXPECT_EQ(wndDialogs().Open(kCmdPathOrderDialog, *window, chosen, 0), kIdOk);
    EXPECT_NE(chosen.layer, nullptr);
    EXPECT_EQ(answers.Questions().back().text, kTspDlgName);
}

} // namespace
