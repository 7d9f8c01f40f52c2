// The engine's settings file (Zorvik.cfg): last-used folders, raster printing, the clipboard
// bitmap files, linetype display thresholds, path renumbering and the layout of the dialogs.
// One table of keys drives both the writer and the reader, so they cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Folder, file and sample-text values keep at most this many UTF-16 units.
inline constexpr size_t kSettingsTextMax = 255;
// The clipboard bitmap extension keeps at most this many.
inline constexpr size_t kSettingsDibExtMax = 7;
// The reader keeps at most this many entries of a file.
inline constexpr size_t kSettingsMaxEntries = 1000;
// The longest line the reader takes: every line the writer writes fits (a key, '=' and 255 units
// of at most three UTF-8 bytes each); a longer line is skipped whole.
inline constexpr size_t kSettingsLineBytes = 1024;
// The position, size and column widths of the engine's dialogs, one integer each.
inline constexpr size_t kSettingsDialogInts = 14 + 17 + 4 + 10 + 15 + 14 + 7 + 4;

struct ApiSettings {
    std::u16string lastDir;
    std::u16string pointsDir;
    bool printRaster = false;
    bool printRasterSave = false;
    std::u16string printRasterFile;
    // The file's image of values the window library owns (apiWindowSettingsTakeDefaults).
    std::u16string gerberBitmapFile;
    // The clipboard bitmap files (WndClipImages).
    std::u16string clipDibFile;
    int32_t clipDibNumber = 0;
    std::u16string clipDibExt;
    // The file's image of the window library's linetype range, as the Gerber file above.
    int32_t ltViewMin = 0;
    int32_t ltViewMax = 0;
    bool orderSeqAuto = false;
    // In the order of the file's keys (DGAPER_X ... DGPLUG_COLW3); 0 leaves a dialog its own layout.
    std::array<int32_t, kSettingsDialogInts> dialog{};
    std::u16string textStyleSample;
    std::u16string pointStyleSample;
};

// The dialog value of a key such as u"DGLAY_COLW3"; null for a key that is none of them.
int32_t* apiSettingsDialogValue(ApiSettings& settings, std::u16string_view key);

// The file's bytes: one KEY=value line per setting, each ended by CR LF, texts in UTF-8.
std::string apiSettingsWrite(const ApiSettings& settings);

// Applies the values of a file's bytes to settings; a missing key leaves its setting. Lines
// without '=', longer than kSettingsLineBytes or not ended by a line feed are ignored. The
// printer raster file is not checked here (apiSettingsLoad does that).
void apiSettingsRead(std::span<const uint8_t> bytes, ApiSettings& settings);

// Reads the file into settings; false, changing nothing, when it cannot be read. A printer
// raster file that is not an existing file becomes "Printer.bmp" in the configuration folder.
bool apiSettingsLoad(std::u16string_view path, std::u16string_view configFolder, ApiSettings& settings);
// Writes the file anew; false when it cannot be created or written.
bool apiSettingsSave(std::u16string_view path, const ApiSettings& settings);

// Parses a decimal integer as the settings values hold it: leading blanks, a sign, digits up to
// the first other character; no digits give 0, values beyond 32 bits are clamped.
int32_t apiSettingsParseInt(std::string_view text);
