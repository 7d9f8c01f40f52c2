// The file, recent-files and plug-in dialogs' host filled from the engine's recent-files list and
// plug-in host.
#pragma once

// Fills dlgFileHost() (the engine's start runs it once).
void apiInstallFileDialogHost();
