/* The content of a drawing file another program saved, one line each, for the tests that check
   such a drawing: its layers ("layer NAME"), then the entities of its model space in their order:
   "line X0 Y0 X1 Y1", "circle X Y R", "arc X Y R", "polyline N" followed by its N vertices
   ("vertex X Y"), or "entity TYPE"; an erased entity's line ends in " erased". */
#include "include/zorvik.h"

#include <stdio.h>
#include <windows.h>

#define DESCRIBE_REC_NAME 4002
#define DESCRIBE_ENT_DELETED 5031
#define DESCRIBE_ENT_TYPE 5030
#define DESCRIBE_LINE_X0 5131
#define DESCRIBE_LINE_Y0 5132
#define DESCRIBE_LINE_X1 5134
#define DESCRIBE_LINE_Y1 5135
#define DESCRIBE_CIRCLE_X 5201
#define DESCRIBE_CIRCLE_Y 5202
#define DESCRIBE_CIRCLE_R 5204
#define DESCRIBE_ARC_X 5231
#define DESCRIBE_ARC_Y 5232
#define DESCRIBE_ARC_R 5234

static void DescribePrintText(const ZVCHAR* text)
{
    for (; text && *text; ++text)
        putchar(*text < 128 ? (char)*text : '?');
}

static void DescribeEntity(ZVHANDLE ent)
{
    const int type = zvPropGetInt(ent, DESCRIBE_ENT_TYPE);
    ZVHANDLE ver;
    int count = 0;
    if (type == CAD_ENT_LINE) {
        printf("line %.6g %.6g %.6g %.6g", zvPropGetFloat(ent, DESCRIBE_LINE_X0), zvPropGetFloat(ent, DESCRIBE_LINE_Y0),
               zvPropGetFloat(ent, DESCRIBE_LINE_X1), zvPropGetFloat(ent, DESCRIBE_LINE_Y1));
    } else if (type == CAD_ENT_CIRCLE) {
        printf("circle %.6g %.6g %.6g", zvPropGetFloat(ent, DESCRIBE_CIRCLE_X), zvPropGetFloat(ent, DESCRIBE_CIRCLE_Y),
               zvPropGetFloat(ent, DESCRIBE_CIRCLE_R));
    } else if (type == CAD_ENT_ARC) {
        printf("arc %.6g %.6g %.6g", zvPropGetFloat(ent, DESCRIBE_ARC_X), zvPropGetFloat(ent, DESCRIBE_ARC_Y),
               zvPropGetFloat(ent, DESCRIBE_ARC_R));
    } else if (type == CAD_ENT_POLYLINE) {
        for (ver = zvPlineGetFirstVer(ent); ver != 0; ver = zvPlineGetNextVer(ent, ver))
            ++count;
        printf("polyline %d", count);
    } else {
        printf("entity %d", type);
    }
    printf("%s\n", zvPropGetBool(ent, DESCRIBE_ENT_DELETED) > 0 ? " erased" : "");
    if (type == CAD_ENT_POLYLINE)
        for (ver = zvPlineGetFirstVer(ent); ver != 0; ver = zvPlineGetNextVer(ent, ver))
            printf("vertex %.6g %.6g\n", zvPropGetFloat(ver, CAD_PROP_VER_X), zvPropGetFloat(ver, CAD_PROP_VER_Y));
}

int HostDescribeDrawing(const char* file)
{
    WCHAR name[MAX_PATH];
    ZVHANDLE drawing;
    ZVHANDLE object;
    ZVHANDLE block;
    if (!MultiByteToWideChar(CP_ACP, 0, file, -1, name, MAX_PATH)) {
        printf("FAILED: the drawing's name is too long\n");
        return 1;
    }
    drawing = zvCreateDrawing();
    if (zvDrwLoad(drawing, (const ZVCHAR*)name, 0) < 1) {
        printf("FAILED: the drawing %s cannot be loaded\n", file);
        zvDeleteDrawing(drawing);
        return 1;
    }
    for (object = zvDrwGetFirstObject(drawing, CAD_OBJ_LAYER); object != 0; object = zvDrwGetNextObject(drawing, object)) {
        printf("layer ");
        DescribePrintText(zvPropGetStr(object, DESCRIBE_REC_NAME));
        printf("\n");
    }
    block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    for (object = zvBlockGetFirstEnt(block); object != 0; object = zvBlockGetNextEnt(block, object))
        DescribeEntity(object);
    zvDeleteDrawing(drawing);
    return 0;
}
