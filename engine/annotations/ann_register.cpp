// The registration of the entity classes, the annotation classes after those they are made of.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_leader.h"
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_vport.h"
#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/annotations/ann_ecw.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/entities/ent_register.h"

// Fills the entity factory by calling one registration function per group or class, in a fixed
// order. The basic entities come first because annotation classes build on them, so a new
// annotation class belongs after that call.
void annRegisterClasses()
{
    entRegisterClasses();
    annRegisterImageRef();
    annRegisterDimLin();
    annRegisterDimAli();
    annRegisterDimOrd();
    annRegisterDimRad();
    annRegisterDimDia();
    annRegisterDimAng();
    annRegisterLeader();
    annRegisterHatch();
    annRegisterClipRect();
    annRegisterViewport();
    annRegisterCamera();
    // Brings the post-load step with it: without this entry a drawing's points arrays would not
    // read their files again.
    annRegisterPtArray();
    annRegisterEcw();
    annRegisterRPlan();
}
