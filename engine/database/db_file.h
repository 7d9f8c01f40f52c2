// The native drawing file ".zvd": its versions, signature, load results and messages, the fixed
// section, the skippers of old sections and the seams to the needle plan and the plug-ins.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CYqStream;
class ZvDbDrawing;

inline constexpr int32_t kZvdVersion = 147;
inline constexpr int32_t kZvdOldestVersion = 31;
inline constexpr int32_t kZvdOldLastVersion = 64;   // 65 to 99 were never this format
inline constexpr int32_t kZvdNewFirstVersion = 100;
inline constexpr size_t kZvdSignatureBytes = 8;
inline constexpr std::u16string_view kZvdExtension = u"zvd";

// Load results of the signature check, and the language keys of their messages.
inline constexpr int32_t kZvdLoadOldVersion = 101;
inline constexpr int32_t kZvdLoadNotZvd = 102;
inline constexpr int32_t kZvdLoadUnsupported = 103;
inline constexpr std::u16string_view kZvdMsgOldVersion = u"ZVD_OLDVERSION";
inline constexpr std::u16string_view kZvdMsgNotZvd = u"ZVD_NOTZVD";
inline constexpr std::u16string_view kZvdMsgUnsupported = u"ZVD_UNSUPPORTED";

// Capacities of the texts of the header, terminator included: the writer cuts a text to one unit
// less, so that every drawing it writes reads back.
inline constexpr size_t kZvdIdTextCapacity = 39;
inline constexpr size_t kZvdUserTextCapacity = 4090;
inline constexpr size_t kZvdMessageUnits = 320;

// Checks the 8-byte signature, sets the stream's file version and, on failure, its load result.
bool dbCheckZvdSignature(CYqStream& stream);
// The message of a load result (101, 102, 103), or empty.
std::u16string dbZvdLoadMessage(int32_t loadResult, int32_t version);

// The fixed section: a flag, up to 100 pairs of real and colour, a 16-bit value and a real.
inline constexpr size_t kZvdFixedEntries = 100;
struct DbFixedSection {
    uint8_t flag = 0;
    uint16_t count = 0;
    std::array<double, kZvdFixedEntries> reals{};
    std::array<int32_t, kZvdFixedEntries> colours{};
    uint16_t value = 1;
    double real = 10.0;
};
void dbFixedSectionInit(DbFixedSection& record);

// Old sections, read and dropped.
bool dbSkipIdList(CYqStream& stream);
bool dbSkipOldLayerGroups(CYqStream& stream);
bool dbSkipOldPlacement(CYqStream& stream);
void dbSkipObsoleteSection(CYqStream& stream);
void dbSkipOldTextSection(CYqStream& stream);

// The needle plan's part of the file, kept by the needle subsystem. Without one set, the writer
// stores an empty plan and the reader checks and drops the section. A file is read into a drawing
// of its own, whose plan the drawing loaded into then takes over (takeOver: to, from).
struct DbNeedlePlanIo {
    void (*clear)(ZvDbDrawing& drawing) = nullptr;
    bool (*load)(CYqStream& stream, ZvDbDrawing& drawing) = nullptr;
    bool (*save)(CYqStream& stream, const ZvDbDrawing& drawing) = nullptr;
    void (*takeOver)(ZvDbDrawing& to, ZvDbDrawing& from) = nullptr;
};
DbNeedlePlanIo dbSetNeedlePlanIo(const DbNeedlePlanIo& io);
void ndlClearPlan(ZvDbDrawing& drawing);
// The plan of from replaces the plan of to; from is left without one.
void ndlTakePlan(ZvDbDrawing& to, ZvDbDrawing& from);
bool ndlLoadPlan(CYqStream& stream, ZvDbDrawing& drawing);
bool ndlSavePlan(CYqStream& stream, const ZvDbDrawing& drawing);

// Import and export plug-ins, found by the file's extension. Each sets handled when a plug-in
// took the extension, and returns its result.
struct DbFilePlugins {
    bool (*exportFile)(ZvDbDrawing& drawing, std::u16string_view file, std::u16string_view extension,
                       std::span<const uint8_t> preview, intptr_t hostParam, bool& handled) = nullptr;
    bool (*importFile)(ZvDbDrawing& drawing, std::u16string_view file, std::u16string_view extension,
                       std::u16string& message, bool& handled) = nullptr;
};
DbFilePlugins dbSetFilePlugins(const DbFilePlugins& plugins);

// Acts on the drawing's progress box: 0 and 1 show the text, 2 sets the range 0 .. value, 3 steps.
void dbProgressCallback(int32_t mode, ZvDbDrawing& drawing, int32_t value, std::u16string_view text);
// The progress callback handed to import and export plug-ins: the same, without a text.
void dbPluginProgress(int32_t mode, int32_t value, ZvDbDrawing& drawing);
