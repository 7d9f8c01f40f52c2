// The settings: their sections, keys and defaults, the start's read and the exit's write.
#include "app/shell/app_settings.h"

#include "app/shell/ks_texts.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_password.h"
#include "app/shell/ks_platform.h"

#include <filesystem>
#include <system_error>

// The globals hold the settings while the program runs, and AppIni is the shared file object that
// reads and writes go through. KsSettingsInitialize creates it and fills the globals through
// ReadSettings; KsSettingsFinalize stores part of them through WriteSettings, then frees it and
// resets the globals. ReadSettings and WriteSettings dereference AppIni without a check, so they
// may run only while it exists. The folder functions don't need it, as they derive their paths
// from the program file's name.
std::unique_ptr<TKsIniFile> AppIni;
std::u16string AdminPwd;
bool LoginPromt = true;
bool KelvaroMode = false;
std::u16string ConnectionStringFile;
std::u16string LastFileName;
bool LeftPanelVisible = false;
std::u16string TraceON;
std::u16string TraceFileName;
std::u16string Language;
std::u16string DefaultTemplate;

namespace {

// Appends one folder level. The base must already end with a separator, since none is put between;
// the result ends with one, so calls can be chained, as SystemPath does on DataPath.
std::u16string Folder(std::u16string base, std::u16string_view name)
{
    base += name;
    base += kKsPathSep;
    return base;
}

// The name is relative, so FileExists resolves it against the current directory, not the program's
// folder.
std::u16string DefaultTemplateDefault()
{
    std::u16string name = u"data";
    name += kKsPathSep;
    name += u"Templates";
    name += kKsPathSep;
    name += u"origin.zvd";
    return name;
}

bool FileExists(std::u16string_view name)
{
    std::error_code error;
    // With the error_code argument a failed lookup counts as false instead of throwing; a folder
    // of that name is false too.
    return !name.empty() && std::filesystem::is_regular_file(std::filesystem::path(std::u16string(name)), error);
}

} // namespace

std::u16string AppPath()
{
    return cuFilePath(ksProgramFileName());
}

std::u16string DataPath()
{
    return Folder(AppPath(), u"data");
}

std::u16string SystemPath()
{
    return Folder(DataPath(), u"system");
}

std::u16string ApplicationsPath()
{
    return Folder(DataPath(), u"Applications");
}

std::u16string DbPath()
{
    return Folder(DataPath(), u"db");
}

std::u16string TemplatesPath()
{
    return Folder(DataPath(), u"Templates");
}

std::u16string DrawingsPath()
{
    return Folder(DataPath(), u"Drawings");
}

std::u16string ImagesPath()
{
    return Folder(AppPath(), u"images");
}

std::u16string TempPath()
{
    return Folder(AppPath(), u"Temp");
}

std::u16string SettingsFileName()
{
    const std::u16string program = ksProgramFileName();
    return cuFilePath(program) + StripFileExt(program) + u".ini";
}

std::u16string StripFileExt(std::u16string_view name)
{
    const std::u16string bare = cuFileNameFileExt(name);
    // Only the last dot counts: "ks.v2.exe" gives "ks.v2", and ".ini" gives an empty text.
    const size_t dot = bare.rfind(u'.');
    return dot == std::u16string::npos ? bare : bare.substr(0, dot);
}

void ReadSettings()
{
    const TKsIniBatch batch(*AppIni);
    const TKsIniFile& ini = *AppIni;
    AdminPwd = ini.ReadString(u"Admin", u"Pwd", u"");
    if (!AdminPwd.empty() && !ksIsPasswordRecord(AdminPwd)) {
        // The old scrambled form: taken once and stored again as a salted hash.
        std::u16string scrambled = AdminPwd;
        if (scrambled.size() > kCuShortStrMax)
            scrambled.resize(kCuShortStrMax);
        AdminPwd = ksMakePasswordRecord(DecodeStr(scrambled));
        // Stored at once because WriteSettings does not write this key; without this line the old
        // form would be converted again at the next start.
        AppIni->WriteString(u"Admin", u"Pwd", AdminPwd);
    }
    LoginPromt = ini.ReadBool(u"Admin", u"LoginPromt", true);
    KelvaroMode = ini.ReadBool(u"Admin", u"KelvaroMode", false);
    ConnectionStringFile = ini.ReadString(u"DB", u"ConnectionStringFile", u"");
    LastFileName = ini.ReadString(u"OnAppStart", u"LastFileName", u"");
    LeftPanelVisible = ini.ReadBool(u"OnAppStart", u"LeftPanelVisible", false);
    TraceON = ini.ReadString(u"Admin", u"TraceON", u"1");
    TraceFileName = ini.ReadString(u"Admin", u"TraceFileName", SystemPath() + u"TraceFile.txt");
    Language = ini.ReadString(u"UserInterface", u"Language", u"default");
    DefaultTemplate = ini.ReadString(u"GlobalOptions", u"DefaultTemplate", DefaultTemplateDefault());
    // Catches an empty value, a file since removed and a relative default that the current
    // directory does not lead to. The replacement is a full path and is not itself checked for
    // existence.
    if (!FileExists(DefaultTemplate)) {
        DefaultTemplate = TemplatesPath() + u"origin.zvd";
        AppIni->WriteString(u"GlobalOptions", u"DefaultTemplate", DefaultTemplate);
    }
}

// AdminPwd, KelvaroMode, LastFileName and LeftPanelVisible are read at start but not stored here,
// so a new value for one of them needs its own write through AppIni.
void WriteSettings()
{
    const TKsIniBatch batch(*AppIni);
    AppIni->WriteBool(u"Admin", u"LoginPromt", LoginPromt);
    AppIni->WriteString(u"DB", u"ConnectionStringFile", ConnectionStringFile);
    AppIni->WriteString(u"Admin", u"TraceFileName", TraceFileName);
    AppIni->WriteString(u"Admin", u"TraceON", TraceON);
    AppIni->WriteString(u"UserInterface", u"Language", Language);
    AppIni->WriteString(u"GlobalOptions", u"DefaultTemplate", DefaultTemplate);
}

void KsSettingsInitialize()
{
    if (AppIni)
        return;
    AppIni = std::make_unique<TKsIniFile>(SettingsFileName());
    // Set before ReadSettings, which may already write a converted password or a replaced template
    // name.
    AppIni->SetFailureReport([](std::u16string_view reason) {
        ksMessageBox(0, ksTextWith(u"KS_SETTINGS_NOT_WRITTEN", {reason}), ksText(u"KS_CAPTION"),
                     kKsMbOk | kKsMbIconError);
    });
    ReadSettings();
}

void KsSettingsFinalize()
{
    if (!AppIni)
        return;
    // Must come before the reset, since it writes through AppIni.
    WriteSettings();
    AppIni.reset();
    for (std::u16string* text : {&AdminPwd, &ConnectionStringFile, &LastFileName, &TraceON, &TraceFileName,
                                 &Language, &DefaultTemplate})
        text->clear();
    // The same values as at the definitions above, so a later initialisation starts from the same
    // state.
    LoginPromt = true;
    KelvaroMode = false;
    LeftPanelVisible = false;
}
