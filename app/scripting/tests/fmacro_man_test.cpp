// The macro manager's Generate, Save and Export natively: the first start's sample macro and
// machine, the program's run entry and libraries. Generate posts pending edits and runs the macro
// into the preview (a compile error leaves the bare template, a run-time error keeps what was
// drawn); Save gives the program the machines window gives for the same drawing, checked in as
// tests/data/macro_plate.nc (which the Kelvaro driver compares too) and cut by LinuxCNC's
// interpreter as drawn; Export asks about the document's changes first and puts the preview in
// place of the document's model space as one undo step.
#include "app/cam/fmacro_man.h"

#include "app/cam/fmachines.h"
#include "app/cam/postprocessor.h"
#include "app/scripting/tests/pp_nc_check.h"
#include "app/scripting/tests/pp_test_fixture.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_main_form.h"
#include "app/scripting/tests/ap_stop_box_host.h"
#include "app/shell/ks_script_run.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string MmBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first start's database with its sample macro "Plate with hole" (Width 200, Height 120,
// HoleDiameter 40) and machine, pp made over it, and the macro manager over a preview drawing.
class MacroManagerForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ppCreateGlobal(world.dm), u"");
        ppSetRunEntry(ppRunJob);
        preview = PpJobWorld::NewDrawing();
        form = std::make_unique<TfrmMacroManCore>(world.dm, preview, 0, 0);
        form->AfterRun = [this] { ++refreshes; };
    }
    void TearDown() override
    {
        form.reset();
        zvDeleteDrawing(preview);
        pp.reset();
        ppSetRunEntry(nullptr);
    }
    // A field value typed into the grid and not posted.
    void EditField(std::u16string_view field, std::u16string_view value)
    {
        ASSERT_TRUE(world.dm.tblMacroFields.Locate(u"FieldName", TDsValue::Text(std::u16string(field))));
        world.dm.tblMacroFields.Edit();
        world.dm.tblMacroFields.SetField(u"FieldValue", TDsValue::Text(std::u16string(value)));
    }
    void SetScript(std::u16string_view script)
    {
        world.dm.tblMacros.Edit();
        world.dm.tblMacros.SetField(u"Script", TDsValue::Text(std::u16string(script)));
        world.dm.tblMacros.Post();
    }
    // The preview's entities as "type layer" lines.
    std::vector<std::string> Entities() const
    {
        std::vector<std::string> out;
        const ZVHANDLE block = form->CADBlock();
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
            out.push_back(std::to_string(zvPropGetInt(e, CAD_PROP_ENT_TYPE)) + " " +
                          DsToUtf8(PpJobWorld::CamLayerOf(e)));
        return out;
    }
    std::u16string PreviewFileName() const
    {
        const ZVCHAR* text = zvPropGetStr(preview, CAD_PROP_DRW_FILENAME);
        return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
    }
    bool HasLayer(std::u16string_view name) const
    {
        return zvDrwGetObjectByName(preview, CAD_OBJ_LAYER, cuStrToWChar(name).get()) != 0;
    }
    // The preview block's extents, as the property window shows them.
    std::array<double, 4> Extents() const
    {
        const ZVHANDLE block = form->CADBlock();
        return {zvPropGetFloat(block, CAD_PROP_BLOCK_XMIN), zvPropGetFloat(block, CAD_PROP_BLOCK_YMIN),
                zvPropGetFloat(block, CAD_PROP_BLOCK_XMAX), zvPropGetFloat(block, CAD_PROP_BLOCK_YMAX)};
    }

    PpJobWorld world{false};
    CKsScriptedAnswers answers;
    KsAnswersScope scope{answers};
    ZVHANDLE preview = 0;
    std::unique_ptr<TfrmMacroManCore> form;
    int refreshes = 0;
};

const std::vector<std::string> kMmPlateEntities = {"103 Innercontour-Clockwise", "101 Outercontour-Clockwise",
                                                   "101 Outercontour-Clockwise", "101 Outercontour-Clockwise",
                                                   "101 Outercontour-Clockwise"};

TEST_F(MacroManagerForm, GenerateRunsTheCurrentMacroWithItsPendingFieldEditIntoThePreviewNamedAfterIt)
{
    EditField(u"Width", u"150");
    ASSERT_TRUE(form->GenPreview()) << DsToUtf8(form->ErrorText());
    EXPECT_FALSE(world.dm.tblMacroFields.Editing());
    EXPECT_EQ(Entities(), kMmPlateEntities);
    EXPECT_EQ(PreviewFileName(), u"Plate with hole.zvd");
    EXPECT_TRUE(HasLayer(u"KerfOFF"));
    const ZVHANDLE block = form->CADBlock();
    const ZVHANDLE hole = zvBlockGetFirstEnt(block);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hole, CAD_PROP_CIRCLE_X), 75);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hole, CAD_PROP_CIRCLE_R), 20);
    // The block's extents follow what the macro drew.
    EXPECT_EQ(Extents(), (std::array<double, 4>{0, 0, 150, 120}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(answers.Questions().empty());
    // A second run starts from the template again.
    ASSERT_TRUE(form->GenPreview());
    EXPECT_EQ(Entities().size(), kMmPlateEntities.size());
}

// The macro's description and a field value both typed and not posted: Generate posts both and
// runs with the typed value (posting the macro first read its fields again and dropped the value).
TEST_F(MacroManagerForm, GenerateKeepsAPendingFieldEditWhenTheMacroHasAPendingEditToo)
{
    EditField(u"Width", u"150");
    world.dm.tblMacros.Edit();
    world.dm.tblMacros.SetField(u"Description", TDsValue::Text(u"A wider plate"));
    ASSERT_TRUE(form->GenPreview()) << DsToUtf8(form->ErrorText());
    EXPECT_FALSE(world.dm.tblMacros.Editing());
    EXPECT_FALSE(world.dm.tblMacroFields.Editing());
    EXPECT_EQ(world.dm.tblMacros.FieldByName(u"Description").AsString(), u"A wider plate");
    ASSERT_TRUE(world.dm.tblMacroFields.Locate(u"FieldName", TDsValue::Text(u"Width")));
    EXPECT_EQ(world.dm.tblMacroFields.FieldByName(u"FieldValue").AsString(), u"150");
    EXPECT_DOUBLE_EQ(zvPropGetFloat(zvBlockGetFirstEnt(form->CADBlock()), CAD_PROP_CIRCLE_X), 75);
}

TEST_F(MacroManagerForm, ACompileErrorLeavesTheBareTemplateAndARunTimeErrorKeepsWhatWasDrawn)
{
    ASSERT_TRUE(form->GenPreview());
    SetScript(u"uses MacroManager; begin mmAddLine(0, 0, 1 end.");
    EXPECT_FALSE(form->GenPreview());
    EXPECT_TRUE(Entities().empty());
    EXPECT_TRUE(HasLayer(u"Innercontour-Clockwise"));
    EXPECT_EQ(PreviewFileName(), u"Plate with hole.zvd");
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].caption, u"Macro Manager");
    EXPECT_EQ(answers.Questions()[0].text.rfind(u"Macro \"Plate with hole\", line 1: ", 0), 0u)
        << DsToUtf8(answers.Questions()[0].text);

    SetScript(u"uses MacroManager; begin mmAddLine(0, 0, 10, 0); mmAddLine(10, 0, 10, StrToInt('high'));"
              u" mmAddLine(0, 0, 0, 10); end.");
    EXPECT_FALSE(form->GenPreview());
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(Extents(), (std::array<double, 4>{0, 0, 10, 0}));
    EXPECT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(refreshes, 3);

    // A field whose value is no number stops the macro with the data layer's message.
    SetScript(u"uses MacroManager; begin mmAddLine(0, 0, 10, 0); mmGetIntegerFieldValue(mmGetCurrMacroID, 'Width'); end.");
    EditField(u"Width", u"wide");
    EXPECT_FALSE(form->GenPreview());
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_NE(form->ErrorText().find(u"\"wide\" of Width"), std::u16string::npos) << DsToUtf8(form->ErrorText());
}

// A macro that adds lines for ever (the start-up run of a looping macro) ends by the run's memory
// bound, which counts the entities it adds, by the step budget, or by Stop in the box; the box
// names the macro, and the next run works.
TEST_F(MacroManagerForm, AMacroThatLoopsEndsByItsBoundsOrByStopAndTheNextRunWorks)
{
    zvEventSetProc(CAD_EVENT_ADDENTITY, OnEngineEvent, 0, 0);
    SetScript(u"uses MacroManager; begin while True do mmAddLine(0, 0, 10, 0); end.");
    struct Case {
        const char* what;
        uint64_t steps;
        int64_t bytes;
        bool stop;
        std::u16string_view reason;
    };
    const Case cases[] = {
        {"entities past the bound", kKsScriptStepBudget, 200 * kKsScriptEntityBytes, false,
         u"Script stopped: it holds more than its limit of 80000 bytes of memory"},
        {"budget", 5000, kKsScriptMemoryBound, false, u"Script stopped: it ran past its budget of 5000 steps"},
        {"Stop", kKsScriptStepBudget, kKsScriptMemoryBound, true, u"Script stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t asked = answers.Questions().size();
        const uint64_t stepsBefore = ksSetScriptStepBudget(c.steps);
        const int64_t bytesBefore = ksSetScriptMemoryBound(c.bytes);
        std::optional<ApStopPressingHost> host;
        if (c.stop)
            host.emplace();
        EXPECT_FALSE(form->GenPreview());
        ksSetScriptStepBudget(stepsBefore);
        ksSetScriptMemoryBound(bytesBefore);
        ASSERT_EQ(answers.Questions().size(), asked + 1);
        const std::u16string& text = answers.Questions().back().text;
        EXPECT_EQ(text.rfind(u"Macro \"Plate with hole\", line 1: ", 0), 0u) << DsToUtf8(text);
        EXPECT_NE(text.find(c.reason), std::u16string::npos) << DsToUtf8(text);
        if (host) {
            EXPECT_EQ(host->titles, std::vector<std::u16string>{u"Macro \"Plate with hole\""});
        }
        EXPECT_FALSE(ksScriptRunActive());
    }
    zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);
    SetScript(u"uses MacroManager; begin mmAddLine(0, 0, 10, 0); end.");
    EXPECT_TRUE(form->GenPreview()) << DsToUtf8(form->ErrorText());
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(MacroManagerForm, SaveWritesTheProgramTheMachinesWindowMakesForTheSameDrawing)
{
    EditField(u"Width", u"150");
    ASSERT_TRUE(form->GenPreview());
    const fs::path file = world.folder.Path() / "plate.nc";
    TFmSaveDialogData asked;
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto* d = static_cast<TFmSaveDialogData*>(data);
        asked = *d;
        d->fileName = file.u16string();
    });
    ASSERT_TRUE(form->SaveProgram(u"Plasma G-code")) << DsToUtf8(form->ErrorText());
    EXPECT_EQ(asked.fileName, u"Plate with hole.nc");
    EXPECT_EQ(asked.filter, u"G-code programs|*.nc|Text files|*.txt");
    EXPECT_EQ(asked.initialDir, ppInitialDir());
    EXPECT_EQ(asked.filterIndex, 1);
    const std::string saved = MmBytes(file);
    EXPECT_EQ(saved, MmBytes(fs::path(zvRoadProgram).parent_path() / "macro_plate.nc")) << saved;

    TfrmMachines machines{world.dm, 0};
    EXPECT_EQ(ksToAnsi(machines.Generate(preview, nullptr)) + "\r\n", saved);
#ifndef _WIN32
    if (PpRs274Installed()) { // else pp_rs274_test says so
        using C = KsCamCut;
        const KsCamContour plate[] = {
            {u"Innercontour-Clockwise", 95, 60, {{95, 60, 75, 60, C::kCw}}},
            {u"Outercontour-Clockwise", 0, 0, {{0, 120}, {150, 120}, {150, 0}, {0, 0}}},
        };
        EXPECT_EQ(PpRs274Check(file, plate), "ok: 2 contours");
    }
#endif
}

TEST_F(MacroManagerForm, SaveProposesAFileNameWithoutTheCharactersAFileNameCannotHold)
{
    world.dm.tblMacros.Edit();
    world.dm.tblMacros.SetField(u"Name", TDsValue::Text(u"..\\Plate: 2/3 <x>?"));
    ASSERT_TRUE(form->GenPreview());
    TFmSaveDialogData asked;
    answers.ExpectDialog(kKsIdCancel, [&](void* data) { asked = *static_cast<TFmSaveDialogData*>(data); });
    EXPECT_FALSE(form->SaveProgram(u"Plasma G-code"));
    EXPECT_EQ(asked.fileName, u".._Plate_ 2_3 _x__.nc");

    const struct {
        std::u16string_view name, part;
    } cases[] = {{u"Plate", u"Plate"}, {u"a*b|c\"d", u"a_b_c_d"}, {u"tab\there", u"tab_here"}, {u"end. ", u"end"},
                 {u"", u""}};
    for (const auto& c : cases) EXPECT_EQ(mmFileNamePart(c.name), c.part);
}

TEST_F(MacroManagerForm, SaveOfAProgramWithoutLinesOrForAMachineThatCannotBeSetUpWritesNothing)
{
    SetScript(u"begin end.");
    ASSERT_TRUE(form->GenPreview());
    EXPECT_FALSE(form->SaveProgram(u"Plasma G-code"));
    EXPECT_TRUE(answers.Questions().empty());

    EXPECT_FALSE(form->SaveProgram(u"No such machine"));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_FALSE(answers.Questions()[0].dialog);
}

TEST_F(MacroManagerForm, ExportAsksAboutTheDocumentsChangesFirstAndIsOneUndoStep)
{
    ASSERT_TRUE(form->GenPreview());
    const ZVHANDLE document = PpJobWorld::NewDrawing();
    zvBlockAddLine(zvDrwGetFirstObject(document, CAD_OBJ_BLOCK), 5, 5, 6, 6);

    int asked = 0;
    form->AskSaveChanges = [&](ZVHANDLE drawing) {
        ++asked;
        EXPECT_EQ(drawing, document);
        return false;
    };
    EXPECT_FALSE(form->Export(document, 0));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(zvPropGetFloat(zvBlockGetFirstEnt(zvDrwGetFirstObject(document, CAD_OBJ_BLOCK)), CAD_PROP_LINE_X0), 5);
    EXPECT_TRUE(answers.Questions().empty());

    form->AskSaveChanges = [&](ZVHANDLE) { return ++asked > 0; };
    ASSERT_TRUE(form->Export(document, 0)) << DsToUtf8(form->ErrorText());
    const ZVHANDLE block = zvDrwGetFirstObject(document, CAD_OBJ_BLOCK);
    const auto layers = [&] {
        std::vector<std::string> out;
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
            out.push_back(DsToUtf8(PpJobWorld::CamLayerOf(e)));
        return out;
    };
    const std::vector<std::string> exported = layers();
    EXPECT_EQ(exported.size(), 5u);
    std::vector<std::string> previewLayers;
    for (const std::string& entity : Entities())
        previewLayers.push_back(entity.substr(entity.find(' ') + 1));
    EXPECT_EQ(exported, previewLayers);
    // The export is one undo step: Undo brings the document's line back alone, Redo the preview.
    ASSERT_EQ(zvDrwUndo(document, 0), 1);
    ASSERT_EQ(layers().size(), 1u);
    EXPECT_EQ(zvPropGetFloat(zvBlockGetFirstEnt(block), CAD_PROP_LINE_X0), 5);
    ASSERT_EQ(zvDrwUndo(document, 1), 1);
    EXPECT_EQ(layers(), exported);

    // Without a document the failure is shown and the window stays open.
    form->AskSaveChanges = nullptr;
    EXPECT_FALSE(form->Export(0, 0));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_NE(answers.Questions()[0].text.find(u"open or make one first"), std::u16string::npos);
    zvDeleteDrawing(document);
}

} // namespace
