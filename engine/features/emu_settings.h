// The machine emulator's engine-wide appearance: below which distance two moves count as
// overlapping, and the colour they are shown in then.
#pragma once

#include <cstdint>

inline constexpr double kEmuOverlapDistStart = 0.01;
inline constexpr uint32_t kEmuOverlapColourStart = 0x00FFFF;

struct EmuSettings {
    double overlapDist = kEmuOverlapDistStart;
    uint32_t overlapColour = kEmuOverlapColourStart;
};

EmuSettings& emuSettings();
