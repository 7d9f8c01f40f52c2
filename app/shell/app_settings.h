// The program's settings file (AppIni, beside the program, open for the whole run), the settings
// read at start and written back at exit, and the folders under the program's folder.
#pragma once

#include "app/shell/ks_inifile.h"

#include <memory>
#include <string>

// The one settings-file object; null outside KsSettingsInitialize ... KsSettingsFinalize.
extern std::unique_ptr<TKsIniFile> AppIni;

// The stored developer-mode password record (see ks_password.h); empty when none is set.
extern std::u16string AdminPwd;
extern bool LoginPromt;
extern bool KelvaroMode;
extern std::u16string ConnectionStringFile;
extern std::u16string LastFileName;
extern bool LeftPanelVisible;
extern std::u16string TraceON;
extern std::u16string TraceFileName;
extern std::u16string Language;
extern std::u16string DefaultTemplate;

// Every folder ends with the path separator and is built anew from the program file's name.
std::u16string AppPath();
std::u16string DataPath();
std::u16string SystemPath();
std::u16string ApplicationsPath();
std::u16string DbPath();
std::u16string TemplatesPath();
std::u16string DrawingsPath();
std::u16string ImagesPath();
std::u16string TempPath();

// The program file's name with its extension replaced by ".ini".
std::u16string SettingsFileName();

// The name without its folder and without the part from its last "." on.
std::u16string StripFileExt(std::u16string_view name);

void ReadSettings();
// LoginPromt, ConnectionStringFile, TraceFileName, TraceON, Language, DefaultTemplate, in this order.
void WriteSettings();

// Opens AppIni and reads the settings; later calls do nothing until the finalisation.
void KsSettingsInitialize();
// Writes the settings back, frees AppIni and clears the texts; once.
void KsSettingsFinalize();
