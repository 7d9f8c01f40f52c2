// The registration of every entity class of the library, one class after the other.
#include "engine/entities/ent_register.h"
#include "engine/entities/ent_edit.h"

void entRegisterClasses()
{
    entRegisterLine();
    entRegisterPoint();
    entRegisterXline();
    entRegisterPolyline();
    entRegisterRect();
    entRegisterArc();
    entRegisterCircle();
    entRegisterEllipse();
    entRegisterBarcode();
    entRegisterSpiral();
    entRegisterArrow();
    entRegisterFace();
    entRegisterText();
    entRegisterMText();
    entRegisterTextWin();
    entRegisterArcText();
    entRegisterAttrib();
    entRegisterShape();
    entRegisterEdits();
}
