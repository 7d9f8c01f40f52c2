// The data module: the machines database's connection, its table components with their order and
// master-detail links, and the query used to copy machine rows. One instance for the whole run.
#pragma once

#include "platform/dataset/dsdataset.h"

#include <memory>
#include <string>

// What the login dialog asks for. The connection uses it once; nothing typed is kept or stored.
struct TDbLoginData {
    std::u16string UserName;
    std::u16string Password;
};

class TfrmdmMain {
public:
    TfrmdmMain();
    TfrmdmMain(const TfrmdmMain&) = delete;
    TfrmdmMain& operator=(const TfrmdmMain&) = delete;

    // OpenDataBase, then OpenTables; EDsError passes on.
    void DataModuleCreate();
    // The login prompt from the settings, the parameters from the definition file named by
    // [DB] ConnectionStringFile, then connects. With no file named and no database yet, the
    // program folder's database is made first (CreateSampleDatabase).
    void OpenDataBase();
    void OpenTables();

    TDsConnection FDConnection1;
    TDsTable tblPostProcessors{FDConnection1};
    TDsTable tblPpExtFields{FDConnection1};
    TDsTable tblProcessTable{FDConnection1};
    TDsTable tblToolTable{FDConnection1};
    TDsTable tblCNCCommands{FDConnection1};
    TDsTable tblMacros{FDConnection1};
    TDsTable tblMacroFields{FDConnection1};
    TDsQuery queryTemp{FDConnection1};
};

// The single instance, made at start-up.
extern std::unique_ptr<TfrmdmMain> frmdmMain;

// Start-up's step: makes frmdmMain and opens the database and its tables; returns the error's
// text, or "" when all is open.
std::u16string dmCreateGlobalDataModule();
// Where the program folder keeps the database library (bin\SqLite\sqlite3.dll).
std::u16string dmSqLiteLibraryFileName();

// The parameters the module carries before a definition file replaces them.
TDsParams dmBuiltinConnectionParams();
// Where the program folder keeps the database, its definition file, the schema script and the
// sample machine's output script.
std::u16string dmDatabaseFileName();
std::u16string dmDefinitionFileName();
std::u16string dmSchemaFileName();
std::u16string dmSampleScriptFileName();
// The sample machine's output folder, made at the first start: data\NC\ of the program folder.
std::u16string dmSampleOutputFolder();
// Makes the database from the schema script with the sample machine's output script, all or
// nothing, and writes the definition file with the built-in parameters.
void CreateSampleDatabase();

// Asks for user name and password through the answer seam (the real window when unanswered);
// false when the user cancels.
bool dmAskLogin(TDbLoginData& data);
// The platform's login window; natively there is none and the answer is Cancel.
bool dmShowLoginWindow(TDbLoginData& data);
