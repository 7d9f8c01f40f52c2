// The machines database in memory for the postprocessor's tests: the schema script with its sample
// machine, two more machines with extra options, and the global postprocessor made over it.
#pragma once

#include "app/cam/postprocessor.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// From now on the database refuses every change of the table's column with `reason`, as one that
// cannot write would (the trigger "Refuse<table><column>" does; dropping it ends the refusal).
inline void ppRefuseUpdates(TfrmdmMain& dm, std::u16string_view table, std::u16string_view column,
                            std::u16string_view reason)
{
    const std::u16string name = u"Refuse" + std::u16string(table) + std::u16string(column);
    dm.FDConnection1.ExecuteScript(u"CREATE TRIGGER " + name + u" BEFORE UPDATE OF " + std::u16string(column) +
                                   u" ON " + std::u16string(table) + u" BEGIN SELECT RAISE(ABORT, '" +
                                   std::u16string(reason) + u"'); END;");
}

// The schema script with its sample machine in a database in memory, plus Laser (id 3, programs
// named by counter, extra options) and Router (id 7, an extra option that shadows a column); the
// tables opened and pp made over them.
inline void ppOpenMemoryDatabase(TfrmdmMain& dm)
{
    std::ifstream in(std::filesystem::path(zvCamDataDir) / "MainDB.sql", std::ios::binary);
    const std::string schema((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(schema.empty());
    dm.FDConnection1.Params() = TDsParams::FromLines({u"DriverID=SQLite", u"Database=:memory:"});
    dm.FDConnection1.Open();
    dm.FDConnection1.ExecuteScript(std::u16string(schema.begin(), schema.end()));
    dm.FDConnection1.ExecuteScript(
        u"UPDATE PostProcessors SET OutputScript = 'begin end.' WHERE id = 1;"
        u"INSERT INTO PostProcessors (id, Name, Description, Autor, DecimalSep, UnitFactor, MinEntityDistance,"
        u" FileFilter, InitialDir, AutoSaveFileNameFormat, AutoSaveFileNameCounter, UseCadFileNameForOutput,"
        u" GenerateOutput, OutputScript, ToolTableName)"
        u" VALUES (3, 'Laser', 'CO2 laser', 'Maker', ',', 10, 0.05, 'Laser programs|*.lsr|Text|*.txt', 'L',"
        u" 'LSR', 41, 0, 1, 'begin end.', 'PlasmaTools');"
        u"INSERT INTO PostProcessors (id, Name, DecimalSep, MinEntityDistance, FileFilter, InitialDir,"
        u" UseCadFileNameForOutput, OutputScript) VALUES (7, 'Router', '.', 0.2, 'NC|*.nc', 'R', 1, 'begin end.');"
        u"INSERT INTO PpExtFields (ppID, FieldName, FieldValue) VALUES"
        u" (3, 'Power', '1200'), (3, 'Gas', 'N2'), (3, 'Focus', '-1.25'), (3, 'Pulsed', 'true'),"
        u" (3, 'Calibrated', '45658.5'), (3, 'power', '99'), (3, 'Bad', 'twelve'),"
        u" (7, 'KerfValue', '9.5'), (7, 'Power', '300');");
    dm.OpenTables();
    ASSERT_EQ(ppCreateGlobal(dm), u"");
}

class PpMemoryDatabase : public ::testing::Test {
protected:
    void SetUp() override { ppOpenMemoryDatabase(dm); }
    void TearDown() override
    {
        pp.reset();
        ppSetRunEntry(nullptr);
    }

    TfrmdmMain dm;
};
