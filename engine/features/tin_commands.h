// The terrain model's one-shot window commands (251 to 269): load, save, points text, duplicates,
// automatic boundary, triangulation with its progress window or in steps, deletion inside the
// boundary; the remembered folder, delta and search distance they share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CGePolyline;
class CTinPoint;
class ZvWindow;

inline constexpr std::u16string_view kTinAskDialog = u"<Dialog>";
inline constexpr std::u16string_view kTinFileFilter = u"TIN model  (*.tin)|*.tin|";
inline constexpr std::u16string_view kTinFileExt = u"tin";
inline constexpr std::u16string_view kTinPointsFilter = u"Points file  (*.txt)|*.txt|";
inline constexpr std::u16string_view kTinPointsExt = u"txt";
inline constexpr double kTinDeltaStart = 0.1;
inline constexpr double kTinDistanceStart = 100.0;
inline constexpr size_t kTinFolderMax = 255;
inline constexpr size_t kTinValueTextMax = 11;
// Page Up and Page Down take this many steps, with Shift or Ctrl the larger number.
inline constexpr int32_t kTinPageSteps = 10;
inline constexpr int32_t kTinShiftPageSteps = 100;
// The engine error code of a cancelled file dialog.
inline constexpr int32_t kTinErrCancelled = 3;

// The values the commands share in the process.
struct TinCmdState {
    std::u16string folder;
    double delta = kTinDeltaStart;
    double distance = kTinDistanceStart;
};
TinCmdState& tinCmdState();

// Empty or "<Dialog>": the command asks for the file.
bool tinNameAsksDialog(std::u16string_view name);

bool tinCmdClear(ZvWindow& window);
// The file is read aside: on failure a message, and the model keeps what it had.
bool tinCmdLoad(std::u16string_view name, ZvWindow& window);
bool tinCmdSave(std::u16string_view name, ZvWindow& window, bool part);
// The number of points added.
int32_t tinCmdLoadPoints(std::u16string_view name, ZvWindow& window);
int32_t tinCmdDeleteDuplicates(ZvWindow& window);
// A distance of 0 or below asks for one.
bool tinCmdBndAuto(ZvWindow& window, double distance);
bool tinCmdZoom(ZvWindow& window);
// The one-shot run with its progress window, or the start of the step mode.
bool tinCmdTriangulate(ZvWindow& window);
bool tinCmdDeleteInBoundary(ZvWindow& window, bool triangles);
bool tinCmdClearBoundary(ZvWindow& window);
bool tinCmdProps(ZvWindow& window);
// A key while the step mode runs; true for every key.
bool tinStepKey(ZvWindow& window, uint32_t key, bool shift, bool ctrl);

// The summary of a one-shot run: completed, cancelled or failed, with the counts and the time.
std::u16string tinTriangulationSummary(bool done, bool cancelled, uint32_t points, uint32_t triangles,
                                       uint32_t elapsedMs);

// The boundary path that hosts fill point by point and the Define Boundary command draws: X and
// Y of each point, its Z as the vertex's real and its number as the vertex's value.
CGePolyline& tinBoundaryPath();
// Appends the point; false when it coincides with the last vertex (nothing appended).
bool tinBndAddPoint(const CTinPoint& point);
// Empties the path and the model's boundary.
void tinBndClear();

// Registers the commands' actions, the menu's terrain hook and the step keys (engine start).
void tinInstallCommands();
