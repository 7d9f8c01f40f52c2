// The property grid rows, typed gets and texts of every registered entity class, listed from a new
// entity of each class (and of each barcode symbology) and compared with the listing kept in the
// test data, so that a change of rows, their order or the properties a class answers is seen.
#include "ent_test_support.h"

#include "engine/barcodes/bc_types.h"
#include "engine/base/yqutf8.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_table.h"
#include "engine/entities/ent_barcode.h"
#include "engine/runtime/api_state.h"
#include "zv_test_paths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The class property ids lie in this band.
inline constexpr int32_t kListFirstId = 5100;
inline constexpr int32_t kListLastId = 10100;
inline constexpr uint16_t kListRecordKinds = 64;
inline constexpr int32_t kListFirstSerial = 1000000;

std::string ListUtf8(std::u16string_view text)
{
    return yqWideToUtf8(text);
}

std::string ListReal(double x)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", x);
    return buffer;
}

// The serial numbers of records run on through the whole program: the listing's drawing numbers
// its records from kListFirstSerial on, and a list of records shows their names.
std::map<int32_t, std::string> ListRecordNames(ZvDbDrawing& drw)
{
    std::map<int32_t, std::string> names;
    for (uint16_t kind = 1; kind < kListRecordKinds; ++kind)
        if (const ZvDbSymbolTable* table = drw.TableOf(kind))
            for (const ZvDbTableRecord* r = table->FirstRecord(); r; r = r->NextRecord())
                names[r->Serial()] = "record:" + ListUtf8(r->Name());
    return names;
}

void ListRows(const ZvDbEntity& entity, std::ostream& out)
{
    const std::map<int32_t, std::string> names = ListRecordNames(*entity.GetDrawing());
    const int32_t count = entity.GetPropRowCount();
    out << "rows " << count << '\n';
    for (int32_t n = 0; n < count; ++n) {
        ZvPropDesc desc;
        out << "row " << n << ' ' << entity.GetPropRow(n, desc) << " id=" << desc.id << " edit=" << desc.editKind
            << " ro=" << desc.readOnly << " na=" << desc.unavailable << " second=" << desc.secondOption << " caption="
            << ListUtf8(desc.caption) << " value=" << ListUtf8(desc.valueText);
        for (const std::u16string& s : desc.shortTexts)
            out << " short=" << ListUtf8(s);
        out << " items=";
        for (const int32_t item : desc.items)
            if (item > kListFirstSerial && names.contains(item))
                out << names.at(item) << ',';
            else
                out << item << ',';
        out << '\n';
    }
}

// Each id the class answers, with every register after the get and the id's text.
void ListValues(ZvDbEntity& entity, std::ostream& out)
{
    ApiValueRegisters& regs = apiRegisters();
    for (int32_t id = kListFirstId; id <= kListLastId; ++id) {
        regs = {.boolean = false, .integer = -7777, .handle = 0, .real = -7777.5, .integer64 = -7777};
        apiSetResultText(u"<none>");
        const bool got = entity.GetProp(id);
        std::u16string text = u"<none>";
        const bool hasText = entity.GetPropText(id, text);
        if (!got && !hasText)
            continue;
        out << "prop " << id << " get=" << got << " b=" << regs.boolean << " i=" << regs.integer
            << " h=" << (regs.handle != 0) << " r=" << ListReal(regs.real) << " t=" << ListUtf8(apiResultText())
            << " text=" << hasText << ' ' << ListUtf8(text) << '\n';
    }
}

class EntPropsListing : public EntDrawingTest {
protected:
    void List(ZvDbEntity& entity, std::ostream& out)
    {
        ListRows(entity, out);
        ListValues(entity, out);
    }

    std::string ListAll()
    {
        dbState().recordSerial = kListFirstSerial;
        ZvDbDrawing listed;
        listed.InitNew();
        ZvDbBlock* space = listed.Blocks().FirstBlock();
        std::ostringstream out;
        for (uint16_t code = 1; code < kEntTypeCustom; ++code) {
            if (!dbFindEntityClass(code))
                continue;
            ZvDbEntity* entity = space->NewEntity(code);
            if (!entity)
                continue;
            out << "class " << code << ' ' << ListUtf8(entity->GetTypeName()) << '\n';
            List(*entity, out);
        }
        for (const auto& type : bcTypeList) {
            ZvDbBarcode* barcode = dynamic_cast<ZvDbBarcode*>(space->NewEntity(kEntTypeBarcode));
            if (!barcode)
                break;
            barcode->SetType(type.code);
            out << "barcode " << type.code << '\n';
            List(*barcode, out);
        }
        return out.str();
    }
};

TEST_F(EntPropsListing, EveryClassShowsTheRowsAndPropertiesOfTheKeptListing)
{
    const std::string now = ListAll();
    if (const char* path = std::getenv("ZV_WRITE_PROPS_LISTING")) {
        std::ofstream(path, std::ios::binary) << now;
        GTEST_SKIP() << "listing written to " << path;
    }
    std::ifstream in(std::string(zvTestDataDir) + "/ent_props_listing.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream kept;
    kept << in.rdbuf();
    // Line by line, so that a failure names the first row that moved.
    std::istringstream a(kept.str());
    std::istringstream b(now);
    std::string lineA;
    std::string lineB;
    int line = 0;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        ++line;
        if (!moreA && !moreB)
            break;
        ASSERT_EQ(moreA ? lineA : "<end>", moreB ? lineB : "<end>") << "line " << line;
    }
}

} // namespace
