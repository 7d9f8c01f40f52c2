// A routine of the CAM part called from a script wrapper: its data or CAM error becomes the
// script's run-time error with the same text.
#pragma once

#include "app/cam/cam_output.h"
#include "platform/dataset/dsvalue.h"
#include "platform/scripter/scerror.h"

#include <utility>

template <class F>
void apRoutineCall(F&& body)
{
    try {
        std::forward<F>(body)();
    } catch (const EDsError& error) {
        throw TScError(error.Text());
    } catch (const ECamError& error) {
        throw TScError(error.Text());
    }
}
