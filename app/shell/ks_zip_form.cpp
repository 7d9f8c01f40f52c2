// The zip utility's actions over the archive library, with the program's German texts.
#include "app/shell/ks_zip_form.h"

#include "app/shell/ks_texts.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_inifile.h"
#include "app/shell/ks_zip_dialogs.h"
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_names.h"
#include "platform/zip/zip_sfx.h"
#include "platform/zip/zip_writer.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kSection = u"Zip";
constexpr std::u16string_view kOpenFilter = u"ZipFile(*.zip)|*.zip";

// Upper case for a to z and the Latin-1 letters, whose two cases lie 32 apart: ü (0xFC) becomes Ü
// (0xDC). 0xF7 is the division sign and stays, as do ß and ÿ, which have no capital in Latin-1.
std::u16string Upper(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c = static_cast<char16_t>(c - 32);
    return out;
}

std::u16string Extension(std::u16string_view path) { return Upper(cuFileExt(path)); }

// Zip entry names separate folders with "/", so Windows paths are brought to that form before they
// are stored or compared.
std::u16string Slashes(std::u16string_view name)
{
    std::u16string out(name);
    std::replace(out.begin(), out.end(), u'\\', u'/');
    return out;
}

// Every entry of the archive reads whole with its CRC.
bool ArchiveIsWhole(const fs::path& archive)
{
    TZipFileSource source(archive);
    std::u16string error;
    const auto directory = zipReadDirectory(source, error);
    if (!directory)
        return false;
    // The entry's bytes are thrown away; the callback returns true just to keep the reading going.
    // The first bad entry ends the check, and an archive without entries counts as whole.
    return std::all_of(directory->entries.begin(), directory->entries.end(), [&](const TZipEntry& entry) {
        return zipReadEntry(source, *directory, entry, [](std::span<const uint8_t>) { return true; }, error);
    });
}

TZipOverwrite OverwriteMode(int32_t index)
{
    // The order is the meaning of the stored option: 0 is Always, 1 Prompt, up to 4 for Never.
    constexpr TZipOverwrite modes[] = {TZipOverwrite::Always, TZipOverwrite::Prompt, TZipOverwrite::IfOlder,
                                       TZipOverwrite::IfNewer, TZipOverwrite::Never};
    return modes[std::clamp(index, 0, 4)];
}

// The program holds its settings file open for the whole run (AppIni) and writes it whole at every
// change: the [Zip] keys go through that object when it is this file, or its next write would
// drop them.
template <class Body> void WithZipIni(const std::u16string& fileName, Body&& body)
{
    // The names are compared as text, so the form has to be given the same spelling as AppIni
    // reports.
    if (AppIni && AppIni->FileName() == fileName) {
        body(*AppIni);
        return;
    }
    TKsIniFile own(fileName);
    body(own);
}

} // namespace

TfrmZip::TfrmZip(std::u16string iniFile, std::u16string folder)
    : iniFileName(std::move(iniFile)), programFolder(std::move(folder))
{
}

void TfrmZip::LoadOptions()
{
    // The values are limited on reading, so the actions can use them unchecked: a stored level of
    // 20 becomes 9. The overwrite default of 1 is Prompt.
    WithZipIni(iniFileName, [&](const TKsIniFile& ini) {
        options.DeleteSourceFiles = ini.ReadBool(kSection, u"DeleteSourceFiles", false);
        options.ZipSaveRelativePath = ini.ReadBool(kSection, u"ZipSaveRelativePath", true);
        options.ZipCompressLevel = std::clamp(ini.ReadInteger(kSection, u"ZipCompressLevel", 9), 0, 9);
        options.UnZipCreateRelativePath = ini.ReadBool(kSection, u"UnZipCreateRelativePath", true);
        options.UnZipOverwriteReadonly = ini.ReadBool(kSection, u"UnZipOverwriteReadonly", true);
        options.UnZipOverwriteDestination =
            std::clamp(ini.ReadInteger(kSection, u"UnZipOverwriteDestination", 1), 0, 4);
        options.MSDOS83FileFormat = ini.ReadBool(kSection, u"MSDOS83FileFormat", false);
    });
}

void TfrmZip::SaveOptions() const
{
    WithZipIni(iniFileName, [&](TKsIniFile& ini) {
        // Holds the seven writes together as one change, so it must be made before the first of
        // them.
        const TKsIniBatch batch(ini);
        ini.WriteBool(kSection, u"DeleteSourceFiles", options.DeleteSourceFiles);
        ini.WriteBool(kSection, u"ZipSaveRelativePath", options.ZipSaveRelativePath);
        ini.WriteInteger(kSection, u"ZipCompressLevel", options.ZipCompressLevel);
        ini.WriteBool(kSection, u"UnZipCreateRelativePath", options.UnZipCreateRelativePath);
        ini.WriteBool(kSection, u"UnZipOverwriteReadonly", options.UnZipOverwriteReadonly);
        ini.WriteInteger(kSection, u"UnZipOverwriteDestination", options.UnZipOverwriteDestination);
        ini.WriteBool(kSection, u"MSDOS83FileFormat", options.MSDOS83FileFormat);
    });
}

// The actions are 0 pack, 1 unpack, 2 ZIP to SFX, 3 SFX to ZIP and 4 search. The list is emptied
// at each call, since entries taken for one action may not suit another.
void TfrmZip::SetAction(int32_t index)
{
    action = std::clamp(index, 0, 4);
    list.clear();
    sourceLabel = action == 0 ? u"Source" : action == 3 ? u"SFX-Files" : u"ZipFiles";
}

// Adds what fits the current action and passes over the rest without a message. Only a path
// already in the list is reported, in the status and in the report, and the loop then goes on with
// the next one.
void TfrmZip::DropItems(const std::vector<std::u16string>& paths)
{
    status.clear();
    for (const std::u16string& path : paths) {
        if (std::find(list.begin(), list.end(), path) != list.end()) {
            status = u"Eintrag existiert bereits! " + path;
            report.push_back(status);
            continue;
        }
        std::error_code error;
        switch (action) {
        case 0:
            // On Windows "D:" alone means the current folder of that drive; the added backslash
            // makes it the drive's root.
            if (path.size() == 2 && path[1] == u':')
                list.push_back(path + u"\\");
            else if (fs::exists(fs::path(path), error))
                list.push_back(path);
            break;
        case 3:
            if (Extension(path) == u".EXE")
                list.push_back(path);
            break;
        // Unpacking, ZIP to SFX and search all take archives. Only the extension is looked at
        // here, not the content.
        default:
            if (Extension(path) == u".ZIP")
                list.push_back(path);
            break;
        }
    }
}

void TfrmZip::DeleteSelected(const std::vector<int32_t>& selected)
{
    if (selected.empty()) {
        status = u"Wählen Sie bitte zuerst zu löschenden Einträge aus!";
        return;
    }
    status.clear();
    std::vector<int32_t> order = selected;
    // Highest index first, so that erasing one entry does not shift those still to go: with 1 and
    // 3 selected, 3 is erased before 1. Indices outside the list are ignored.
    std::sort(order.rbegin(), order.rend());
    for (const int32_t i : order)
        if (i >= 0 && static_cast<size_t>(i) < list.size())
            list.erase(list.begin() + i);
}

void TfrmZip::ClearList() { list.clear(); }

// Clears the cancel flag too, so that a Cancel from an earlier run does not stop the new one at
// its first Poll.
void TfrmZip::SetBusy()
{
    busy = true;
    cancelled = false;
}

void TfrmZip::SetIdle() { busy = false; }

// The actions call this between steps and from the archive library's progress callbacks.
// onProgress runs first, so a Cancel pressed during it already counts for this call's result;
// false tells the caller to stop.
bool TfrmZip::Poll()
{
    if (onProgress)
        onProgress();
    return !cancelled;
}

void TfrmZip::Cancel()
{
    // Only sets the flag: a running action stops at its next Poll and does its own clearing up.
    cancelled = true;
    status = u"Aktion abgebrochen!";
}

bool TfrmZip::CanClose()
{
    if (busy)
        status = u"Kompriemierungsvorgan läuft!";
    return !busy;
}

void TfrmZip::SetDefaultZIP(const std::u16string& zipName)
{
    std::error_code error;
    if (!fs::exists(fs::path(zipName), error)) {
        status = u"Fehler, Datei = " + zipName + u"  existiert nicht mehr!";
        return;
    }
    // SetAction empties the list, so it has to come before the entry is added.
    SetAction(1);
    list.push_back(zipName);
}

// Runs the current action over the list. The report is emptied for each run, but an empty list
// returns before that and leaves the last report readable.
void TfrmZip::Start()
{
    if (list.empty()) {
        status = u"Wählen Sie bitte zuerst zu bearbeitenden Datei/en aus!";
        return;
    }
    status.clear();
    report.clear();
    switch (action) {
    case 0:
        DoZip();
        break;
    case 1:
        DoUnzip();
        break;
    case 2:
        DoConvert(true);
        break;
    case 3:
        DoConvert(false);
        break;
    // SetAction keeps the index within 0 to 4, so what is left here is the search.
    default:
        DoSearch();
        break;
    }
}

// Packs the listed files and folders into one archive. A file that cannot be added is reported and
// the run goes on; a writer that cannot be opened or closed makes the whole run count as nothing
// packed.
void TfrmZip::DoZip()
{
    std::u16string archive = cuOpenFileDialog(kOpenFilter, u"");
    if (archive.empty())
        return;
    // The dialog's default extension: a name typed without one is an archive.
    if (cuFileExt(archive).empty())
        archive += u".zip";
    gaugeMax = 100;
    gaugeVisible = true;
    SetBusy();
    report.push_back(u"Daten komprimierung begonnen");
    report.push_back(u"   " + cuIntToStr(static_cast<int64_t>(list.size())) + u" Dateien/Verzeichnisse  ausgewählt");

    std::u16string error;
    const fs::path archivePath(archive);
    // Without a writer, error holds the reason: the loop below is skipped and the reason is
    // reported after it.
    std::unique_ptr<TZipWriter> writer = TZipWriter::Open(archivePath, true, error);
    int32_t total = 0;
    // The files whose bytes the archive holds, by stored name: only these go with "Quelldateien
    // löschen" (a file whose name a later one took is not in the archive).
    std::vector<std::pair<std::u16string, fs::path>> zipped;
    // The archive being written (and the file it is written to) never goes into itself.
    const auto ours = [&](const fs::path& file) {
        std::error_code none;
        const fs::path& temporary = writer->Temporary();
        // The temporary file is held open for writing alone: it is known by its folder and name.
        return fs::equivalent(file, archivePath, none) ||
               (Upper(file.filename().u16string()) == Upper(temporary.filename().u16string()) &&
                fs::equivalent(file.parent_path(), temporary.parent_path(), none));
    };
    // Returns true when the file went in, which is what the totals count. The library's progress
    // goes to Poll, so Cancel also works in the middle of a large file; that case is not reported
    // as an error of the file.
    const auto add = [&](const fs::path& file, std::u16string name) {
        if (ours(file))
            return false;
        if (options.MSDOS83FileFormat)
            name = zipShortName(name);
        status = u"Aktuelle Datei = " + file.filename().u16string();
        const bool ok = writer->AddFile(file, name, options.ZipCompressLevel, [&](uint64_t) { return Poll(); }, error);
        if (ok) {
            // Without relative paths, a\x.txt and b\x.txt are both stored as x.txt. The later one
            // replaces the earlier in this list, so only b\x.txt may be deleted afterwards.
            std::erase_if(zipped, [&](const auto& taken) { return taken.first == name; });
            zipped.emplace_back(name, file);
        } else if (!cancelled) {
            report.push_back(u"  " + file.u16string() + u": " + error);
        }
        return ok;
    };
    for (size_t i = 0; writer && i < list.size() && !cancelled; ++i) {
        const fs::path entry(list[i]);
        std::error_code fault;
        int32_t count = 0;
        if (fs::is_directory(entry, fault)) {
            // The step hands its error to fault, which ends the walk of this folder, where the
            // plain ++ would throw.
            for (auto it = fs::recursive_directory_iterator(entry, fault); !fault && it != fs::recursive_directory_iterator();
                 it.increment(fault)) {
                // Relative to the listed folder, whose own name is left out: for C:\data, the file
                // C:\data\sub\a.txt is stored as sub/a.txt.
                const std::u16string relative = Slashes(fs::relative(it->path(), entry).u16string());
                if (it->is_directory()) {
                    // Folders get entries of their own only when paths are kept; otherwise the
                    // files of all levels lie side by side under their bare names.
                    if (options.ZipSaveRelativePath && !writer->Has(relative + u"/"))
                        writer->AddFolder(options.MSDOS83FileFormat ? zipShortName(relative) : relative, 0x21, 0);
                    continue;
                }
                const std::u16string name = options.ZipSaveRelativePath ? relative : it->path().filename().u16string();
                count += add(it->path(), name) ? 1 : 0;
                if (cancelled)
                    break;
            }
        } else {
            // A file listed by itself goes in under its bare name, whatever the path option says.
            count = add(entry, entry.filename().u16string()) ? 1 : 0;
        }
        total += count;
        // In hundredths of the list, not of the bytes: after the second of four entries the gauge
        // stands at 50.
        gaugePos = static_cast<int32_t>((i + 1) * 100 / list.size());
    }
    if (!writer)
        report.push_back(u"  " + error);
    // Adding to a large archive copies its entries at Close: Cancel reaches that too.
    const bool closed = writer && !cancelled && writer->Close(error, [&](uint64_t) { return Poll(); });
    if (writer && !cancelled && !closed)
        report.push_back(u"  " + error);
    // Lets go of the writer before the archive is read back and the sources are removed.
    writer.reset();
    // Files added to an archive that was not completed do not count, so the closing line names 0
    // after a cancel or a failure.
    if (!closed)
        total = 0;
    else
        status = u"Zip OK!";
    // The sources go only once the archive is in place and reads back whole.
    if (closed && options.DeleteSourceFiles && ArchiveIsWhole(archivePath)) {
        std::error_code ignored;
        // A source that cannot be removed stays without a message. Only files are in this list, so
        // packed folders stay in place.
        for (const auto& [name, file] : zipped)
            fs::remove(file, ignored);
    }
    if (cancelled)
        report.push_back(u"  Aktion abgebrochen!");
    report.push_back(u"Komprimierung beendet, " + cuIntToStr(total) + u" Dateien/Verzeichnisse komprimiert");
    gaugePos = 0;
    gaugeVisible = false;
    SetIdle();
}

// Unpacks the listed archives one after another into one chosen folder. Entries refused within an
// archive are reported and the run goes on, while an error of the archive or of writing ends it.
void TfrmZip::DoUnzip()
{
    TfrmSelectFolder picker;
    picker.ShowModal();
    if (!picker.fSelect)
        return;
    gaugeMax = 100;
    gaugeVisible = true;
    report.push_back(u"Daten Dekomprimierung begonnen");
    report.push_back(u"  " + cuIntToStr(static_cast<int64_t>(list.size())) + u" Dateien ausgewählt");
    TZipExtractOptions extract;
    extract.recreateFolders = options.UnZipCreateRelativePath;
    extract.replaceReadOnly = options.UnZipOverwriteReadonly;
    extract.overwrite = OverwriteMode(options.UnZipOverwriteDestination);
    // With no askOverwrite callback set, the answer is no.
    extract.ask = [&](const fs::path& file) { return askOverwrite && askOverwrite(file.u16string()); };
    extract.progress = [&](uint64_t) { return Poll(); };
    // An archive whose files would not fit the target's drive is refused before it starts.
    std::error_code unknown;
    const fs::space_info room = fs::space(fs::path(picker.fFolder), unknown);
    // The standard library gives the value -1 for a size it cannot determine. In that case, as
    // after an error, no limit is set.
    if (!unknown && room.available != static_cast<uintmax_t>(-1)) {
        extract.sizeLimit = room.available;
        extract.sizeLimitName = u"the free space of the target folder";
    }
    // Has to come before the loop, since it clears the cancel flag that the first Poll looks at.
    SetBusy();
    int32_t unzipped = 0;
    for (const std::u16string& archive : list) {
        // Cancel pressed between two archives ends the run before the next.
        if (!Poll())
            break;
        gaugePos = 0;
        status = u"Aktuelle Datei: " + archive;
        const TZipExtractReport done = zipExtractAll(fs::path(archive), fs::path(picker.fFolder), extract);
        for (const std::u16string& refused : done.refused)
            report.push_back(u"  " + refused);
        // A damaged archive or a failed write (a full disk) ends the run with its reason; it is
        // never taken for the user's cancel.
        if (const std::u16string& failure = !done.error.empty() ? done.error : done.writeError; !failure.empty()) {
            report.push_back(u"  " + failure);
            status = failure;
            SetIdle();
            gaugeVisible = false;
            ksMessageBox({}, failure, u"", kKsMbIconError);
            return;
        }
        // An archive broken off by Cancel is not counted as unpacked.
        if (done.cancelled)
            break;
        ++unzipped;
        // The archive goes only when every entry was extracted and checked.
        if (done.Complete() && options.DeleteSourceFiles) {
            std::error_code ignored;
            fs::remove(fs::path(archive), ignored);
        }
        // Entries refused (names that would land on one file among them) are not an "OK".
        status = done.refused.empty() ? u"UnZip OK!" : u"Nicht alle Dateien entpackt: " + archive;
    }
    gaugeVisible = false;
    SetIdle();
    if (cancelled)
        report.push_back(u"  Aktion abgebrochen!");
    report.push_back(u"  Dekomprimierung beendet, " + cuIntToStr(unzipped) + u" Dateien dekomprimiert");
}

// Turns each listed archive into a self-extracting program, or back, within one chosen folder.
// Declining to replace a file skips that archive only, while the first failure ends the run.
void TfrmZip::DoConvert(bool toSfx)
{
    TfrmSelectFolder picker;
    picker.ShowModal();
    if (!picker.fSelect)
        return;
    // The gauge counts archives here, not hundredths as in packing.
    gaugeMax = static_cast<int32_t>(list.size());
    gaugeVisible = true;
    SetBusy();
    report.push_back(toSfx ? u"Daten konventierung begonnen (ZIP --> SFX)" : u"Daten konventierung begonnen (SFX --> ZIP)");
    report.push_back(u"  " + cuIntToStr(static_cast<int64_t>(list.size())) + u" Dateien ausgewählt");
    std::u16string failure;
    int32_t converted = 0;
    // The program part put before the archive, taken from the program's folder; only the way to
    // SFX uses it.
    const fs::path stub = fs::path(programFolder) / u"zipsfx32.bin";
    const TZipProgress progress = [&](uint64_t) { return Poll(); };
    for (size_t i = 0; i < list.size() && failure.empty(); ++i) {
        // Cancel pressed between two archives ends the run before the next.
        if (!Poll())
            break;
        gaugePos = static_cast<int32_t>(i);
        const fs::path source(list[i]);
        // Written in the chosen folder only, under the source's name with the other extension.
        fs::path name = source.filename();
        name.replace_extension(toSfx ? u".exe" : u".zip");
        const fs::path target = fs::path(picker.fFolder) / name;
        std::error_code fault;
        // symlink_status looks at a link itself and not at its target, so a link that leads
        // nowhere also brings the question.
        if (fs::exists(fs::symlink_status(target, fault)) &&
            ksMessageBox({}, ksTextWith(u"KS_ZIP_REPLACE_TARGET", {target.u16string()}), u"",
                         kKsMbYesNo | kKsMbIconQuestion) != kKsIdYes) {
            report.push_back(ksTextWith(u"KS_ZIP_NOT_REPLACED", {target.u16string()}));
            continue;
        }
        std::u16string error;
        const bool ok = toSfx ? zipToSfx(stub, source, target, error, progress)
                              : zipFromSfx(source, target, error, progress);
        // Cancelled within an archive: nothing of it was written.
        if (!ok && cancelled)
            break;
        if (!ok) {
            // A text in failure stops the loop and brings the message box at the end, once the
            // form is idle again.
            failure = error;
            report.push_back(u"  " + source.u16string() + u": " + error);
            break;
        }
        ++converted;
        // The source goes only once its result is in place and reads back whole.
        if (options.DeleteSourceFiles && ArchiveIsWhole(target))
            fs::remove(source, fault);
    }
    if (cancelled)
        report.push_back(u"  Aktion abgebrochen!");
    const std::u16string count = cuIntToStr(converted);
    if (toSfx && failure.empty())
        report.push_back(u"   konventierung beendet, " + count + u" Dateien konventiert.");
    if (!toSfx)
        report.push_back(u"   konventierung beendet, " + count + u" Dateien konventiert");
    gaugeVisible = false;
    gaugePos = 0;
    SetIdle();
    if (!failure.empty())
        ksMessageBox({}, failure, u"", kKsMbIconError);
}

int32_t TfrmZip::FindInArchive(const std::u16string& archive, const std::u16string& name)
{
    int32_t result = -1;
    std::u16string error;
    // The whole stored name is compared, without regard to case or the kind of slash: "Sub\A.txt"
    // finds "sub/a.TXT", but "a.txt" does not find "sub/a.txt".
    for (const std::u16string& stored : zipListNames(fs::path(archive), error))
        if (Upper(Slashes(stored)) == Upper(Slashes(name)))
            result = 1;
    return result;
}

std::u16string TfrmZip::AskFileName()
{
    TfrmGetString dialog;
    dialog.caption = u"Kelvaro [Zeichenketteeingabe-Dialog]";
    dialog.label = u"Dateiname:";
    // Cancel, an empty text and a single space all come back as "", which DoSearch takes as no
    // search.
    if (dialog.ShowModal() != kKsIdOk || dialog.text.empty() || dialog.text == u" ")
        return {};
    return dialog.text;
}

// Asks once for a name and looks for it in each listed archive. Leaving the dialog without a name
// returns before the busy state and the gauge are touched.
void TfrmZip::DoSearch()
{
    const std::u16string name = AskFileName();
    if (name.empty())
        return;
    gaugePos = 0;
    gaugeMax = static_cast<int32_t>(list.size());
    gaugeVisible = true;
    SetBusy();
    report.push_back(u"Suchen für die Datei " + Upper(name) + u" begonnen");
    int32_t hits = 0;
    // Poll stands in the condition, so Cancel takes effect before the next archive is opened.
    for (size_t i = 0; i < list.size() && Poll(); ++i) {
        const std::u16string& archive = list[i];
        report.push_back(u"  Durchsuche die Datei " + Upper(archive));
        gaugePos = static_cast<int32_t>(i);
        if (FindInArchive(archive, name) == 1) {
            report.push_back(u"  ////////Datei gefunden in der ZipFile " + archive);
            // The status shows the latest find only; the report keeps a line for each.
            status = u"Gefunden!  Datei = " + name + u"  ZipFile = " + archive;
            ++hits;
        }
    }
    // After a cancel neither a total nor "not found" is given, since the remaining archives were
    // not searched. Finds made before it are already in the report.
    if (cancelled) {
        report.push_back(u"  Aktion abgebrochen!");
    } else if (hits == 0) {
        status = u"Nicht gefunden!  Datei = " + name;
        report.push_back(u"nicht gefunden!");
    } else {
        report.push_back(cuIntToStr(hits) + u" mal gefunden");
    }
    gaugeVisible = false;
    gaugePos = 0;
    SetIdle();
}
