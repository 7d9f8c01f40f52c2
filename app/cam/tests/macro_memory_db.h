// The macros of the look-up tests, in place of the sample macro: Plate (id 5) and Ring (id 9), each
// with fields of every kind, the tables read again with Plate current.
#pragma once

#include "app/cam/fdm_main.h"

inline void mmInsertTestMacros(TfrmdmMain& dm)
{
    dm.FDConnection1.ExecuteScript(
        u"DELETE FROM MacroFields; DELETE FROM Macros;"
        u"INSERT INTO Macros (id, Name, Description, Script) VALUES"
        u" (5, 'Plate', 'A plate', 'begin end.'), (9, 'Ring', 'A ring', 'begin end.');"
        u"INSERT INTO MacroFields (MacroID, FieldName, FieldValue) VALUES"
        u" (5, 'Width', '120.5'), (5, 'Count', '7'), (5, 'Big', '9000000000'), (5, 'Label', 'Hello'),"
        u" (5, 'When', '45658.5'), (5, 'Nothing', NULL), (5, 'Bad', 'twelve'), (5, 'width', '1'),"
        u" (9, 'Width', '30'), (9, 'Label', 'Ring label');");
    dm.tblMacros.Refresh();
    dm.tblMacros.First();
    dm.tblMacroFields.Refresh();
}
