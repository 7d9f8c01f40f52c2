// The registration of the entity classes with the drawing database: the factory, the restorers
// of undone properties and the explode pieces. It runs before any drawing is read.
#pragma once

// Registers every entity class of this library; running it again changes nothing.
void entRegisterClasses();

// The registration of each class.
void entRegisterLine();
void entRegisterPoint();
void entRegisterXline();
void entRegisterPolyline();
void entRegisterRect();
void entRegisterArc();
void entRegisterCircle();
void entRegisterEllipse();
void entRegisterBarcode();
void entRegisterSpiral();
void entRegisterArrow();
void entRegisterFace();
void entRegisterText();
void entRegisterMText();
void entRegisterTextWin();
void entRegisterArcText();
void entRegisterAttrib();
void entRegisterShape();
