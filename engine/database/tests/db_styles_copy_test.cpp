// Style records carried from one drawing into another: the text styles, blocks and linetypes they
// refer to become the target drawing's own, found or copied by name, and nothing refers back into
// the source once it is gone. And every style put of a real refuses a value that is no number.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/database/tests/db_fonts_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The value travels through the shared API register, not through an argument, so it must be stored
// before PutProp is called. The result tells whether the record accepted it.
bool PutRealValue(ZvDbTableRecord& r, int32_t id, double value)
{
    apiState().apiValueRegisters.real = value;
    return r.PutProp(id, kApiTypeReal);
}

double GetRealValue(ZvDbTableRecord& r, int32_t id)
{
    // The register is loaded with a number that no case uses. A GetProp that reports success
    // without writing the register then fails the caller's comparison instead of handing back what
    // an earlier call left there.
    apiState().apiValueRegisters.real = -12345.0;
    EXPECT_TRUE(r.GetProp(id));
    return apiState().apiValueRegisters.real;
}

// A drawing with a text style "Labels", a block "Mark" holding one entity, a dashed linetype on a
// layer "Hidden", a dimension style "Metric" and a point style "Survey" that use them.
std::unique_ptr<ZvDbDrawing> MakeSource()
{
    auto drw = std::make_unique<ZvDbDrawing>();
    drw->InitNew();
    // Records are made in the order of their use, because each setter below takes a pointer to a
    // record that already exists: text style, linetype, layer, block, then the two styles.
    ZvDbTextStyle* labels = drw->TextStyles().AddTextStyle(u"Labels");
    EXPECT_NE(labels, nullptr);
    labels->height = 4.5;
    labels->widthScale = 0.75;
    ZvDbLinetype* dashed = drw->Linetypes().AddLinetype(u"Dashed", u"A,.5,-.25");
    EXPECT_NE(dashed, nullptr);
    ZvDbLayer* hidden = drw->Layers().AddLayer(u"Hidden");
    EXPECT_NE(hidden, nullptr);
    hidden->SetLinetype(dashed);
    ZvDbBlock* mark = drw->Blocks().AddBlock(u"Mark");
    EXPECT_NE(mark, nullptr);
    CTestEnt* pin = AddTestEnt(*mark, 0.5, 0.5);
    EXPECT_NE(pin, nullptr);
    // The entity reaches the linetype twice, directly and through its layer, so copying the block
    // has to carry over both a layer and a linetype.
    pin->SetLayer(hidden);
    pin->SetLinetype(dashed);
    ZvDbDimStyle* metric = drw->DimStyles().AddDimStyle(u"Metric");
    EXPECT_NE(metric, nullptr);
    metric->SetTextStyle(labels);
    metric->arrowSize = 3.25;
    metric->decimals = 4;
    metric->arrow1 = kArrowDot;
    metric->SetTemplate(u"<>mm");
    // The last three arguments are the block scale, the text height and the text width scale. The
    // test reads them back as 2.0, 3.5 and 0.8.
    ZvDbPntStyle* survey = drw->PntStyles().AddPntStyle(u"Survey", mark, labels, 2.0, 3.5, 0.8);
    EXPECT_NE(survey, nullptr);
    survey->pointMode = 35;
    survey->pointSize = 1.5;
    return drw;
}

// The records reached from the target's styles belong to the target, and the target saves and
// reads back with the styles still pointing at their records.
void CheckTarget(ZvDbDrawing& target)
{
    // The fatal asserts return from this helper, which has to be void for that, so no null record
    // is followed further down.
    auto* metric = static_cast<ZvDbDimStyle*>(target.DimStyles().FindByName(u"Metric"));
    auto* survey = static_cast<ZvDbPntStyle*>(target.PntStyles().FindByName(u"Survey"));
    ASSERT_NE(metric, nullptr);
    ASSERT_NE(survey, nullptr);
    // When the target had its own records they are named "LABELS" and "mark", so these lookups
    // also rely on names matching without regard to case.
    const ZvDbTableRecord* labels = target.TextStyles().FindByName(u"Labels");
    const ZvDbBlock* mark = target.Blocks().FindBlock(u"Mark");
    ASSERT_NE(labels, nullptr);
    ASSERT_NE(mark, nullptr);
    // These compare addresses, not names: a pointer to the source's record of the same name would
    // fail.
    EXPECT_EQ(metric->TextStyle(), labels);
    EXPECT_EQ(survey->TextStyle(), labels);
    EXPECT_EQ(survey->Block(), mark);
    // A point style keeps the block's id beside the pointer, and the two must name the same
    // record.
    EXPECT_EQ(survey->BlockId(), mark->id);
    EXPECT_EQ(&labels->Drawing(), &target);
    EXPECT_EQ(&mark->Drawing(), &target);
    // A block that was found is empty, so the loop runs only for a copied one, whose entity must
    // have had its block, layer and linetype all moved over to the target.
    for (const ZvDbEntity* e = mark->FirstEntity(); e; e = e->NextEntity()) {
        EXPECT_EQ(e->Block(), mark);
        EXPECT_EQ(e->Layer(), target.Layers().FindByName(u"Hidden"));
        EXPECT_EQ(e->Linetype(), target.Linetypes().FindByName(u"Dashed"));
    }
    const auto* hidden = static_cast<const ZvDbLayer*>(target.Layers().FindByName(u"Hidden"));
    if (hidden) {
        ASSERT_NE(hidden->Linetype(), nullptr);
        EXPECT_EQ(hidden->Linetype(), target.Linetypes().FindByName(u"Dashed"));
    }

    // Loading builds new records at new addresses, so the styles read back are compared with the
    // records of the loaded drawing, not with those of the target.
    const Bytes bytes = ToMemory(target);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    auto* metricBack = static_cast<ZvDbDimStyle*>(back.DimStyles().FindByName(u"Metric"));
    auto* surveyBack = static_cast<ZvDbPntStyle*>(back.PntStyles().FindByName(u"Survey"));
    ASSERT_NE(metricBack, nullptr);
    ASSERT_NE(surveyBack, nullptr);
    EXPECT_EQ(metricBack->TextStyle(), back.TextStyles().FindByName(u"Labels"));
    EXPECT_EQ(surveyBack->TextStyle(), back.TextStyles().FindByName(u"Labels"));
    EXPECT_EQ(surveyBack->Block(), back.Blocks().FindBlock(u"Mark"));
}

TEST(DbStylesCopy, StylesCarriedIntoAnotherDrawingReferToItsRecordsFoundOrCopiedByName)
{
    // Both scopes are declared ahead of the drawings and so are destroyed after them.
    FontManagerScope fonts;
    TestEntClassScope testClass;
    struct Case {
        const char* what;
        bool targetHasLabels;
        bool targetHasMark;
    } const cases[] = {
        {"copied", false, false},
        {"found", true, true},
        {"text style found, block copied", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbDrawing target;
        target.InitNew();
        // The target's own records differ from the source's in letter case, so finding them proves
        // that the lookup ignores case.
        ZvDbTextStyle* ownLabels = c.targetHasLabels ? target.TextStyles().AddTextStyle(u"LABELS") : nullptr;
        // The height differs from the source's 4.5, so the checks at the end can tell a style that
        // was kept from one that was overwritten.
        if (ownLabels)
            ownLabels->height = 9.0;
        ZvDbBlock* ownMark = c.targetHasMark ? target.Blocks().AddBlock(u"mark") : nullptr;
        {
            // The source lives only in this inner block and is freed at its closing brace, before
            // CheckTarget follows the target's pointers.
            std::unique_ptr<ZvDbDrawing> source = MakeSource();
            const auto& sourceMetric = *static_cast<ZvDbDimStyle*>(source->DimStyles().FindByName(u"Metric"));
            const auto& sourceSurvey = *static_cast<ZvDbPntStyle*>(source->PntStyles().FindByName(u"Survey"));
            // The two styles take different routes: the dimension style is added by name and then
            // filled by CopyFrom, while FindOrCopy both creates the point style and fills it.
            ZvDbDimStyle* metric = target.DimStyles().AddDimStyle(u"Metric");
            ASSERT_NE(metric, nullptr);
            metric->CopyFrom(sourceMetric);
            ZvDbPntStyle* survey = target.PntStyles().FindOrCopy(sourceSurvey);
            ASSERT_NE(survey, nullptr);
            EXPECT_EQ(&survey->Drawing(), &target);
            // A second call must return the same record and not add another "Survey".
            EXPECT_EQ(target.PntStyles().FindOrCopy(sourceSurvey), survey) << "found the second time";
            // A copied block's entity brought its layer along already.
            auto* hidden = static_cast<ZvDbLayer*>(target.Layers().FindByName(u"Hidden"));
            // When the target already had the block, no entity was copied and so no layer came
            // with one; it is added here.
            if (!hidden)
                hidden = target.Layers().AddLayer(u"Hidden");
            ASSERT_NE(hidden, nullptr);
            // CopyFrom has to resolve the layer's linetype in the target. With a found block, no
            // copied entity has brought "Dashed" along, so this call must.
            hidden->CopyFrom(*static_cast<const ZvDbLayer*>(source->Layers().FindByName(u"Hidden")));
            // The values travel with the records.
            EXPECT_EQ(metric->arrowSize, 3.25);
            EXPECT_EQ(metric->decimals, 4);
            EXPECT_EQ(metric->arrow1, kArrowDot);
            EXPECT_EQ(metric->Template(), u"<>mm");
            EXPECT_EQ(survey->pointMode, 35);
            EXPECT_EQ(survey->pointSize, 1.5);
            EXPECT_EQ(survey->blockScale, 2.0);
            EXPECT_EQ(survey->textHeight, 3.5);
            EXPECT_EQ(survey->textWidthScale, 0.8);
        }
        // The source is gone: whatever still pointed into it would be read after its free here.
        CheckTarget(target);
        const auto* labels = static_cast<const ZvDbTextStyle*>(target.TextStyles().FindByName(u"Labels"));
        ASSERT_NE(labels, nullptr);
        if (ownLabels) {
            EXPECT_EQ(labels, ownLabels);
            EXPECT_EQ(labels->height, 9.0) << "a style found by name keeps its own values";
        } else {
            EXPECT_EQ(labels->height, 4.5);
            EXPECT_EQ(labels->widthScale, 0.75);
        }
        const ZvDbBlock* mark = target.Blocks().FindBlock(u"Mark");
        if (ownMark) {
            EXPECT_EQ(mark, ownMark);
        }
        // The source block holds one entity and the target's own block none, so the count tells a
        // copied block (1) from one left untouched (0).
        int32_t entities = 0;
        for (const ZvDbEntity* e = mark->FirstEntity(); e; e = e->NextEntity())
            ++entities;
        EXPECT_EQ(entities, ownMark ? 0 : 1) << "a block found by name is kept as it is";
    }
}

TEST(DbStylesCopy, APointStyleIsNotCarriedIntoATableWithoutStandardNorAnythingItUses)
{
    FontManagerScope fonts;
    TestEntClassScope testClass;
    std::unique_ptr<ZvDbDrawing> source = MakeSource();
    const auto& survey = *static_cast<ZvDbPntStyle*>(source->PntStyles().FindByName(u"Survey"));
    // InitNew is left out on purpose, so the point style table has no Standard and FindOrCopy
    // returns null.
    ZvDbDrawing empty;
    EXPECT_EQ(empty.PntStyles().FindOrCopy(survey), nullptr);
    // The refusal has to come before anything is copied: neither the block nor the text style may
    // stay behind.
    EXPECT_EQ(empty.Blocks().FindBlock(u"Mark"), nullptr);
    EXPECT_EQ(empty.TextStyles().FindByName(u"Labels"), nullptr);
}

TEST(DbStylesCopy, EveryStylePutOfARealRefusesWhatIsNoNumber)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbDimStyle* dim = drw.DimStyles().AddDimStyle(u"Puts");
    ZvDbPntStyle* pnt = drw.PntStyles().AddPntStyle(u"Puts");
    auto* ml = static_cast<ZvDbMlineStyle*>(drw.MlineStyles().FindByName(u"Standard"));
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(pnt, nullptr);
    ASSERT_NE(ml, nullptr);
    // An offset put acts on the element chosen by the line index, so element 0 is selected before
    // the table reaches the offset property.
    apiState().apiValueRegisters.integer = 0;
    ASSERT_TRUE(ml->PutProp(kMlStylePropILine, kApiTypeInt));
    struct Case {
        ZvDbTableRecord* record;
        int32_t id;
        double good;
    } const cases[] = {
        {dim, kDimStPropAsz, 3.0},   {dim, kDimStPropCen, 1.5},  {dim, kDimStPropExe, 2.0},
        {dim, kDimStPropExo, 0.5},   {dim, kDimStPropGap, 0.75}, {dim, kDimStPropLfac, 2.0},
        {dim, kDimStPropRnd, 0.25},  {dim, kDimStPropScale, 4.0}, {dim, kDimStPropTxt, 3.5},
        {pnt, kPStylePropBScale, 2.0}, {pnt, kPStylePropTh, 4.0}, {pnt, kPStylePropTws, 0.5},
        {pnt, kPStylePropPtSize, 1.25}, {ml, kMlStylePropOffset, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The good value goes in first and gives each refused put a known value to leave in place.
        // It must be one that is stored unchanged, since it is compared exactly.
        EXPECT_TRUE(PutRealValue(*c.record, c.id, c.good));
        // NaN needs its own case because ordered comparisons with it are false, so a check such as
        // value < minimum does not catch it.
        for (const double bad : {std::nan(""), kInf, -kInf}) {
            EXPECT_FALSE(PutRealValue(*c.record, c.id, bad)) << bad;
            EXPECT_EQ(GetRealValue(*c.record, c.id), c.good) << bad;
        }
    }
    // AddElement is a second way for an offset to enter the style, past PutProp, so it needs its
    // own refusal, and the element count must not grow.
    for (const double bad : {std::nan(""), kInf}) {
        const int32_t before = ml->ElementCount();
        EXPECT_FALSE(ml->AddElement(bad));
        EXPECT_EQ(ml->ElementCount(), before);
    }
    // What was taken saves and reads back.
    const Bytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    auto* dimBack = static_cast<ZvDbDimStyle*>(back.DimStyles().FindByName(u"Puts"));
    ASSERT_NE(dimBack, nullptr);
    // Both numbers are the good values from the table, 4.0 for the scale and 3.5 for the text
    // height, so the refused puts left no trace in the saved bytes.
    EXPECT_EQ(dimBack->overallScale, 4.0);
    EXPECT_EQ(dimBack->textHeight, 3.5);
}

} // namespace
