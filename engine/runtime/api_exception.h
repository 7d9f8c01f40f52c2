// The record of an exception caught where nothing may unwind further (an export's guard, a window
// procedure called from the host's message loop): error code CAD_ERR_INTERNAL and a text that
// says what went wrong, which the host reads with zvGetErrorCode and zvGetErrorStr.
#pragma once

// Records the exception being handled as the interface's error; called only from a catch block.
void apiRecordException() noexcept;
