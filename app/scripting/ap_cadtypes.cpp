/*
 * Gives scripts the three direction values as integer constants under their C++ names.
 */
#include "app/scripting/ap_cadtypes.h"

#include "app/cam/cad_figures.h"

void TatCADTypesLibrary::Init()
{
    TatClass& c = DefineClass();
    c.AddConstant(u"edCCW", TScValue::Int(edCCW));
    c.AddConstant(u"edCW", TScValue::Int(edCW));
    c.AddConstant(u"edNone", TScValue::Int(edNone));
}
