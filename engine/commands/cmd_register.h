// The registration of the command classes with the drawing window's maker table; the engine
// runs it at start, before any window is made.
#pragma once

// Gives every interactive command of the registration table its maker; running it again
// changes nothing.
void cmdRegisterCommands();
