// The numbers the public header names, against the engine's own tables: every property id a
// table answers to is named in its family, and every id the family names is one the table answers
// to, for the drawing, every entity's common properties, every entity class and the engine-wide
// settings of handle 0, and every id of a record family is answered by a record of its kind; the
// entity type codes are the engine's.
#include "engine/api/api_global_props.h"
#include "engine/api/api_props.h"
#include "engine/api/tests/api_block_support.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_prop_table.h"
#include "engine/runtime/api_state.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// Every number the header defines, by name.
const std::map<std::string, int64_t>& HeaderNumbers()
{
    static const std::map<std::string, int64_t> numbers = [] {
        std::map<std::string, int64_t> out;
        std::ifstream header(zvEngineHeader);
        std::string line;
        const std::regex define(R"(#define\s+(CAD_\w+)\s+\(?(-?\d+)\)?\s*)");
        std::smatch m;
        while (std::getline(header, line))
            if (std::regex_match(line, m, define))
                out[m[1].str()] = std::stoll(m[2].str());
        return out;
    }();
    return numbers;
}

// Family word (the part after CAD_PROP_) -> id -> the names the header gives it.
using HeaderPropFamilies = std::map<std::string, std::map<int32_t, std::vector<std::string>>>;

const HeaderPropFamilies& HeaderPropIds()
{
    static const HeaderPropFamilies families = [] {
        HeaderPropFamilies out;
        const std::regex prop(R"(CAD_PROP_([A-Z0-9]+)_\w+)");
        std::smatch m;
        for (const auto& [name, value] : HeaderNumbers())
            if (std::regex_match(name, m, prop))
                out[m[1].str()][static_cast<int32_t>(value)].push_back(name);
        return out;
    }();
    return families;
}

// The ids the header names in the families.
std::set<int32_t> NamedIds(const std::vector<std::string>& families)
{
    std::set<int32_t> ids;
    for (const std::string& family : families) {
        const auto found = HeaderPropIds().find(family);
        EXPECT_NE(found, HeaderPropIds().end()) << "the header names no CAD_PROP_" << family << "_ id";
        if (found != HeaderPropIds().end())
            for (const auto& [id, names] : found->second)
                ids.insert(id);
    }
    return ids;
}

std::string NamesOf(const std::vector<std::string>& families, int32_t id)
{
    std::string names;
    for (const std::string& family : families)
        if (const auto found = HeaderPropIds().find(family); found != HeaderPropIds().end())
            if (const auto ofId = found->second.find(id); ofId != found->second.end())
                for (const std::string& name : ofId->second)
                    names += (names.empty() ? "" : " ") + name;
    return names;
}

// Whether the exported get answers to the id for the handle.
bool ExportedGetAnswers(ZVHANDLE handle, int32_t id)
{
    return apiDispatchProp(handle, id, kApiTypeInt, false);
}

// Ids the header names that no table knows: the engine keeps the name for hosts but serves
// nothing under it (blinking, a point's text length, a point array's folder, a viewport's border,
// a shape's angle, the switch that would write the settings at the end).
const std::set<int32_t> kNamedButNotServed = {5029, 5111, 5114, 5707, 4849, 18};
// Ids a table serves that the header leaves unnamed: whether a hatch's pattern is too dense to
// draw, which only the engine's own views read.
const std::set<int32_t> kServedButNotNamed = {5646};

// An object's table against the header: every id the exported get answers to through the table
// is named in the object's families, a shared one or every entity's common family, and every id
// its own families name is one of the table's or is answered with handle 0.
void ExpectTableMatchesHeader(ZVHANDLE handle, std::span<const DbPropInfo> infos, const std::vector<std::string>& own,
                              const std::vector<std::string>& shared = {})
{
    std::vector<std::string> all = own;
    all.insert(all.end(), shared.begin(), shared.end());
    all.emplace_back("ENT");
    const std::set<int32_t> named = NamedIds(all);
    std::set<int32_t> known;
    for (const DbPropInfo& info : infos) {
        known.insert(info.id);
        if (info.id != 0 && ExportedGetAnswers(handle, info.id)) {
            EXPECT_TRUE(named.contains(info.id) || kServedButNotNamed.contains(info.id))
                << "the engine answers to " << info.id << ", which the header does not name";
        }
    }
    for (const int32_t id : NamedIds(own)) {
        EXPECT_TRUE(known.contains(id) || ExportedGetAnswers(0, id) || kNamedButNotServed.contains(id))
            << "the header names " << NamesOf(own, id) << " (" << id << "), which the engine does not answer to";
    }
}

class ApiHeaderPropsTest : public ApiBlockTest {};

// The engine-wide settings of handle 0 are one table of rows: each row's id is named by the
// header, and each id of the global family is a row.
TEST(ApiHeaderProps, EveryGlobalSettingIsNamedAndEveryNamedOneIsARow)
{
    std::set<int32_t> anyNamed;
    for (const auto& [family, ids] : HeaderPropIds())
        for (const auto& [id, names] : ids)
            anyNamed.insert(id);
    for (const ApiGlobalProp& row : apiGlobalProps()) {
        EXPECT_TRUE(anyNamed.contains(row.id)) << "the engine has a setting " << row.id << ", which the header does not name";
    }
    for (const int32_t id : NamedIds({"G"})) {
        EXPECT_TRUE(apiFindGlobalProp(id) || kNamedButNotServed.contains(id))
            << "the header names " << NamesOf({"G"}, id) << ", which is no setting";
    }
}

// The engine's table of entity type codes names each code's constant: the header gives it that code.
TEST(ApiHeaderProps, EveryEntityTypeCodeIsTheHeadersNumber)
{
    for (const DbEntityTypeRow& row : kDbEntityTypes) {
        const auto found = HeaderNumbers().find(std::string(row.constant));
        ASSERT_NE(found, HeaderNumbers().end()) << row.constant;
        EXPECT_EQ(found->second, row.code) << row.constant;
    }
    EXPECT_EQ(HeaderNumbers().at("CAD_ENT_CUSTOM"), kEntTypeCustom);
    EXPECT_EQ(HeaderNumbers().at("CAD_ENT_ALL"), kEntTypeAll);
    EXPECT_EQ(HeaderNumbers().at("CAD_ENT_MLINE"), kEntTypeMline);
}

TEST_F(ApiHeaderPropsTest, TheDrawingAndEveryEntityAnswerToTheIdsTheHeaderNames)
{
    {
        SCOPED_TRACE("CAD_PROP_DRW_");
        ExpectTableMatchesHeader(hDrw, dbDrawingPropInfos(), {"DRW"});
    }
    {
        SCOPED_TRACE("CAD_PROP_ENT_");
        ExpectTableMatchesHeader(zvBlockAddLine(hModel, 0, 0, 1, 1), dbEntityCommonPropInfos(), {"ENT"});
    }
}

TEST_F(ApiHeaderPropsTest, EveryEntityClassAnswersToTheIdsOfItsFamilies)
{
    struct ClassFamilies {
        uint16_t code;
        std::vector<std::string> own;
        // Families whose ids the class answers to as well: the single-line text's, the pattern
        // line of a hatch.
        std::vector<std::string> shared{};
    };
    const ClassFamilies classes[] = {
        {kEntTypeLine, {"LINE"}},
        {kEntTypePolyline, {"PLINE"}},
        {kEntTypeCircle, {"CIRCLE", "CIRC"}},
        {kEntTypeArc, {"ARC"}},
        {kEntTypeBlockRef, {"BLKREF"}},
        {kEntTypePoint, {"POINT"}},
        {kEntTypeXline, {"XLINE"}},
        {kEntTypeEllipse, {"ELL"}},
        {kEntTypeText, {"TEXT"}},
        {kEntTypeTextWin, {"TEXTW"}},
        {kEntTypeImageRef, {"IMGREF"}},
        {kEntTypeViewport, {"VPORT"}},
        {kEntTypeClipRect, {"CRECT"}},
        {kEntTypeRect, {"RECT"}},
        {kEntTypeAttrib, {"ATT"}},
        {kEntTypeEcw, {"ECW"}},
        {kEntTypeMText, {"MTEXT"}, {"TEXT"}},
        {kEntTypeArcText, {"ATEXT"}, {"TEXT"}},
        {kEntTypeHatch, {"HATCH"}, {"HPL"}},
        {kEntTypeFace, {"FACE"}},
        {kEntTypeDimLin, {"DIMLIN", "DIMROT", "DIM"}},
        {kEntTypeDimAli, {"DIMALI", "DIM"}},
        {kEntTypeDimOrd, {"DIMORD", "DIM"}},
        {kEntTypeDimRad, {"DIMRAD", "DIM"}},
        {kEntTypeDimDia, {"DIMDIA", "DIM"}},
        {kEntTypeDimAng, {"DIMANG", "DIM"}},
        {kEntTypeLeader, {"LEADER"}},
        {kEntTypeRPlan, {"RPLAN"}},
        {kEntTypeBarcode, {"BARC"}},
        {kEntTypeShape, {"SHAPE"}},
        {kEntTypeXref, {"XREF"}},
        {kEntTypeArrow, {"ARR"}},
        {kEntTypeSpiral, {"SPIR"}},
        {kEntTypeCamera, {"CAMERA"}},
        {kEntTypePtArray, {"PTARR"}},
    };
    ZvDbBlock& sheet = *Drawing().Blocks().AddLayout(u"Sheet");
    ZvDbBlock& part = *Drawing().Blocks().AddBlock(u"Part");
    for (const ClassFamilies& c : classes) {
        SCOPED_TRACE("CAD_PROP_" + c.own.front() + "_");
        const DbEntityClass* cls = dbFindEntityClass(c.code);
        ASSERT_NE(cls, nullptr) << c.code;
        ZvDbBlock& home = (cls->blockKinds & kDbInModelSpace)    ? Model()
                          : (cls->blockKinds & kDbInPaperLayout) ? sheet
                                                                 : part;
        ZvDbEntity* e = home.NewEntity(c.code, false);
        ASSERT_NE(e, nullptr) << c.code;
        const DbPropClass* table = e->PropClass();
        ASSERT_NE(table, nullptr) << c.code;
        ExpectTableMatchesHeader(e->Handle(), table->Infos(), c.own, c.shared);
    }
}

// A record of every kind a drawing holds (the engine makes no multiline styles): each id of its
// kind's family and of the family every record shares is answered by the exported get, or, for
// a selector that is only written (a linetype's pattern element), by a put.
TEST_F(ApiHeaderPropsTest, EveryRecordAnswersToTheIdsOfItsFamilies)
{
    struct RecordFamily {
        ZVHANDLE record;
        std::string family;
    };
    const RecordFamily records[] = {
        {hLayer, "LAYER"},
        {zvDrwAddLinetype(hDrw, Z(u"Dash"), Z(u"A,1,-1")), "LINETYPE"},
        {zvDrwGetFirstObject(hDrw, CAD_OBJ_TEXTSTYLE), "TSTYLE"},
        {zvDrwGetFirstObject(hDrw, CAD_OBJ_DIMSTYLE), "DIMST"},
        {zvDrwGetFirstObject(hDrw, CAD_OBJ_PNTSTYLE), "PSTYLE"},
        {zvDrwGetFirstObject(hDrw, CAD_OBJ_FILLING), "FILL"},
        {hModel, "BLOCK"},
        {zvDrwAddBlockPaper(hDrw, Z(u"Sheet"), CAD_PAPER_A4, CAD_PAPER_LANDSCAPE, 297, 210), "PAPER"},
    };
    for (const RecordFamily& r : records) {
        SCOPED_TRACE("CAD_PROP_" + r.family + "_");
        ASSERT_NE(r.record, 0u);
        for (const int32_t id : NamedIds({r.family, "TABLE"})) {
            apiRegisters().integer = 0;
            EXPECT_TRUE(ExportedGetAnswers(r.record, id) || apiDispatchProp(r.record, id, kApiTypeInt, true))
                << "the header names " << NamesOf({r.family, "TABLE"}, id) << ", which the record does not answer to";
        }
    }
}

} // namespace
