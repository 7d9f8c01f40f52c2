// Without a display the emulator's parameters dialog cannot show: it counts as cancelled.
#include "engine/features/emu_run.h"

intptr_t emuShowParams(ZvWindow& /*window*/, EmuParams& /*params*/)
{
    return 0;
}
