// The one instance of the emulator's engine-wide appearance.
#include "engine/features/emu_settings.h"

EmuSettings& emuSettings()
{
    static EmuSettings settings;
    return settings;
}
