// The drawing settings the dialogs' angle tests show and read angles with.
#pragma once

#include "engine/database/db_settings.h"

#include <cstdint>

inline ZvDrwSettings DlgTestAngles(int32_t unit, int32_t precision, double base = 0.0, int32_t clockwise = 0)
{
    ZvDrwSettings s;
    s.angleUnit = unit;
    s.anglePrecision = precision;
    s.baseAngle = base;
    s.clockwise = clockwise;
    return s;
}
