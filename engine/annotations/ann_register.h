// The registration of every entity class the engine knows: those of the entities library, then
// the annotation classes of this one. It runs before any drawing is read.
#pragma once

// Registers every entity class; running it again changes nothing.
void annRegisterClasses();
