// The registration of the entity classes, the annotation classes after those they are made of.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_vport.h"
#include "engine/entities/ent_register.h"

void annRegisterClasses()
{
    entRegisterClasses();
    annRegisterClipRect();
    annRegisterViewport();
}
