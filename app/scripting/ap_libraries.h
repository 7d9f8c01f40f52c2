// The program's script libraries, registered once in their fixed order, each loaded by a script
// only when its uses clause names it.
#pragma once

// Registers them on the first call; later calls change nothing.
void apRegisterLibraries();
