// The main road natively: the first start's sample machine, its real script and the program's run
// entry, driven through the machines window's behaviour over the sample drawing's part. Generate
// shows the program checked in as tests/data/sample_road.nc, which the Kelvaro driver under Wine
// compares too, and which LinuxCNC's interpreter cuts as drawn; Save Result writes it byte by byte.
#include "app/scripting/tests/pp_nc_check.h"
#include "app/scripting/tests/pp_test_fixture.h"

#include "app/cam/fmachines.h"
#include "app/cam/postprocessor.h"
#include "app/shell/ks_platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int64_t Counter(TfrmdmMain& dm)
{
    TDsQuery q(dm.FDConnection1);
    q.SetSql("SELECT AutoSaveFileNameCounter FROM PostProcessors WHERE id = 1");
    q.Open();
    return *q.Field(0).AsInteger();
}

TEST(PpMainRoad, GenerateShowsTheSampleMachinesProgramAndSaveResultWritesItsBytes)
{
    PpJobWorld world(false);
    ASSERT_TRUE(CAM_AddSamplePart(world.drawing));
    ASSERT_EQ(ppCreateGlobal(world.dm), u"");
    ppSetRunEntry(ppRunJob);
    CKsScriptedAnswers answers;
    KsAnswersScope scope{answers};
    TfrmMachines form{world.dm, 0};

    const std::string expected = Bytes(zvRoadProgram);
    ASSERT_FALSE(expected.empty());
    const std::u16string shown = form.Generate(world.drawing, nullptr);
    EXPECT_EQ(ksToAnsi(shown) + "\r\n", expected) << ksToAnsi(shown);

    // The save dialog offers the machine's type and the name made for the program; the file holds
    // the view's lines.
    const fs::path file = world.folder.Path() / "road.nc";
    TFmSaveDialogData asked;
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto* d = static_cast<TFmSaveDialogData*>(data);
        asked = *d;
        d->fileName = file.u16string();
    });
    ASSERT_TRUE(form.SaveResult(shown));
    EXPECT_EQ(asked.filter, u"G-code programs|*.nc|Text files|*.txt");
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_EQ(answers.Questions().size(), 1u); // the dialog alone: nothing to report
#ifndef _WIN32
    if (PpRs274Installed()) { // else pp_rs274_test says so
        EXPECT_EQ(PpRs274Check(file, CAM_SamplePart()), "ok: 6 contours");
    }
#endif
    // The driver under Wine compares its saved program with the sample part described in this file.
    EXPECT_EQ(Bytes(fs::path(zvRoadProgram).parent_path() / "sample_part.contours"), PpContoursText(CAM_SamplePart()));

    // Named by the counter, each Generate takes the next number; the program stays the same.
    world.Set("UseCadFileNameForOutput", TDsValue::Integer(0));
    const int64_t before = Counter(world.dm);
    for (int job = 1; job <= 2; ++job) {
        EXPECT_EQ(form.Generate(world.drawing, nullptr), shown);
        EXPECT_EQ(ppProgramName(), u"PGM" + DsFromUtf8(std::to_string(before + job - 1)));
    }
    EXPECT_EQ(Counter(world.dm), before + 2);
    pp.reset();
    ppSetRunEntry(nullptr);
}

} // namespace
