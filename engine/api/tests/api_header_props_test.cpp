// The property identifiers the public header names, against the property tables of the engine:
// every id a table answers to is named in its family, and every id the family names is one the
// table answers to, for the drawing, every entity's common properties and every entity class.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/tests/db_entity_test_support.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Family word (the part after CAD_PROP_) -> id -> the names the header gives it.
using HeaderPropFamilies = std::map<std::string, std::map<int32_t, std::vector<std::string>>>;

const HeaderPropFamilies& HeaderPropIds()
{
    static const HeaderPropFamilies families = [] {
        HeaderPropFamilies out;
        std::ifstream header(zvEngineHeader);
        std::string line;
        const std::regex define(R"(#define\s+(CAD_PROP_([A-Z0-9]+)_\w+)\s+(\d+)\s*)");
        std::smatch m;
        while (std::getline(header, line))
            if (std::regex_match(line, m, define))
                out[m[2].str()][std::stoi(m[3].str())].push_back(m[1].str());
        return out;
    }();
    return families;
}

std::set<int32_t> TableIds(std::span<const DbPropInfo> infos)
{
    std::set<int32_t> ids;
    for (const DbPropInfo& info : infos)
        if (info.id != 0)
            ids.insert(info.id);
    return ids;
}

// The ids the header names in any of the families.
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

// The table answers to exactly the ids the families name, past those of the shared families
// (every entity's common properties), which another table answers to.
void ExpectSameIds(const std::set<int32_t>& table, const std::vector<std::string>& families,
                   const std::set<int32_t>& shared = {})
{
    const std::set<int32_t> named = NamedIds(families);
    for (const int32_t id : table)
        EXPECT_TRUE(named.contains(id) || shared.contains(id)) << "id " << id << " has no name in the header";
    for (const int32_t id : named) {
        std::string names;
        for (const std::string& family : families)
            if (const auto found = HeaderPropIds().find(family); found != HeaderPropIds().end())
                if (const auto ofId = found->second.find(id); ofId != found->second.end())
                    for (const std::string& name : ofId->second)
                        names += " " + name;
        EXPECT_TRUE(table.contains(id)) << "the table does not answer to" << names << " (" << id << ")";
    }
}

TEST(ApiHeaderProps, TheHeaderNamesEveryFamilyOfPropertyIdentifiers)
{
    ASSERT_FALSE(HeaderPropIds().empty()) << zvEngineHeader;
    EXPECT_GT(HeaderPropIds().size(), 40u);
}

TEST(ApiHeaderProps, DrawingAndCommonEntityIdsAreTheHeadersOwn)
{
    {
        SCOPED_TRACE("CAD_PROP_DRW_");
        ExpectSameIds(TableIds(dbDrawingPropInfos()), {"DRW"});
    }
    {
        SCOPED_TRACE("CAD_PROP_ENT_");
        ExpectSameIds(TableIds(dbEntityCommonPropInfos()), {"ENT"});
    }
}

TEST(ApiHeaderProps, EveryEntityClassAnswersToTheIdsOfItsFamilies)
{
    annRegisterClasses();
    struct ClassFamilies {
        uint16_t code;
        std::vector<std::string> families;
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
        {kEntTypeMText, {"MTEXT"}},
        {kEntTypeArcText, {"ATEXT"}},
        {kEntTypeHatch, {"HATCH"}},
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
    EntityDrawing f;
    ZvDbBlock* sheet = f.drw.Blocks().AddLayout(u"Sheet");
    ZvDbBlock* part = f.drw.Blocks().AddBlock(u"Part");
    const std::set<int32_t> common = TableIds(dbEntityCommonPropInfos());
    for (const ClassFamilies& c : classes) {
        SCOPED_TRACE("CAD_PROP_" + c.families.front() + "_");
        const DbEntityClass* cls = dbFindEntityClass(c.code);
        ASSERT_NE(cls, nullptr) << c.code;
        ZvDbBlock& home = (cls->blockKinds & kDbInModelSpace)    ? *f.model
                          : (cls->blockKinds & kDbInPaperLayout) ? *sheet
                                                                 : *part;
        ZvDbEntity* e = home.NewEntity(c.code, false);
        ASSERT_NE(e, nullptr) << c.code;
        const DbPropClass* table = e->PropClass();
        ASSERT_NE(table, nullptr) << c.code;
        ExpectSameIds(TableIds(table->Infos()), c.families, common);
    }
}

} // namespace
