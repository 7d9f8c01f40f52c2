// The one table of entity type codes: each code with its interface constant and its class. The
// code is stored in every entity header and in the drawing file, so each number is written out.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// CAD_ENT_*.
inline constexpr uint16_t kEntTypeLine = 101;
inline constexpr uint16_t kEntTypePolyline = 102;
inline constexpr uint16_t kEntTypeCircle = 103;
inline constexpr uint16_t kEntTypeArc = 104;
inline constexpr uint16_t kEntTypeBlockRef = 105;
inline constexpr uint16_t kEntTypePoint = 107;
inline constexpr uint16_t kEntTypeXline = 108;
inline constexpr uint16_t kEntTypeEllipse = 109;
inline constexpr uint16_t kEntTypeText = 110;
inline constexpr uint16_t kEntTypeTextWin = 111;
inline constexpr uint16_t kEntTypeImageRef = 115;
inline constexpr uint16_t kEntTypeViewport = 116;
inline constexpr uint16_t kEntTypeClipRect = 117;
inline constexpr uint16_t kEntTypeRect = 118;
inline constexpr uint16_t kEntTypeAttrib = 120;
inline constexpr uint16_t kEntTypeEcw = 121;
inline constexpr uint16_t kEntTypeMText = 122;
inline constexpr uint16_t kEntTypeArcText = 123;
inline constexpr uint16_t kEntTypeHatch = 124;
inline constexpr uint16_t kEntTypeFace = 126;
inline constexpr uint16_t kEntTypeMline = 127; // named by the interface; no class makes it
inline constexpr uint16_t kEntTypeDimLin = 131; // also CAD_ENT_DIMROT
inline constexpr uint16_t kEntTypeDimAli = 132;
inline constexpr uint16_t kEntTypeDimOrd = 133;
inline constexpr uint16_t kEntTypeDimRad = 134;
inline constexpr uint16_t kEntTypeDimDia = 135;
inline constexpr uint16_t kEntTypeDimAng = 136;
inline constexpr uint16_t kEntTypeLeader = 137;
inline constexpr uint16_t kEntTypeRPlan = 141;
inline constexpr uint16_t kEntTypeBarcode = 150;
inline constexpr uint16_t kEntTypeShape = 160;
inline constexpr uint16_t kEntTypeXref = 199;
inline constexpr uint16_t kEntTypeArrow = 301;
inline constexpr uint16_t kEntTypeSpiral = 302;
inline constexpr uint16_t kEntTypeCamera = 303;
inline constexpr uint16_t kEntTypePtArray = 304;
// A host-defined entity; a code read from a file that no class claims keeps that code.
inline constexpr uint16_t kEntTypeCustom = 1000;
// A filter value meaning every type; no entity carries it.
inline constexpr uint16_t kEntTypeAll = 0x7FFF;

struct DbEntityTypeRow {
    uint16_t code;
    std::string_view constant;
    std::string_view className;
};

// Every code that belongs to an entity class of the engine. A code outside this table is a
// host-defined entity's.
inline constexpr std::array<DbEntityTypeRow, 35> kDbEntityTypes{{
    {kEntTypeLine, "CAD_ENT_LINE", "ZvDbLine"},
    {kEntTypePolyline, "CAD_ENT_POLYLINE", "ZvDbPolyline"},
    {kEntTypeCircle, "CAD_ENT_CIRCLE", "ZvDbCircle"},
    {kEntTypeArc, "CAD_ENT_ARC", "ZvDbArc"},
    {kEntTypeBlockRef, "CAD_ENT_BLOCKREF", "ZvDbBlockRef"},
    {kEntTypePoint, "CAD_ENT_POINT", "ZvDbPoint"},
    {kEntTypeXline, "CAD_ENT_XLINE", "ZvDbXline"},
    {kEntTypeEllipse, "CAD_ENT_ELLIPSE", "ZvDbEllipse"},
    {kEntTypeText, "CAD_ENT_TEXT", "ZvDbText"},
    {kEntTypeTextWin, "CAD_ENT_TEXTWIN", "ZvDbTextWin"},
    {kEntTypeImageRef, "CAD_ENT_IMAGEREF", "ZvDbImageRef"},
    {kEntTypeViewport, "CAD_ENT_VIEWPORT", "ZvDbViewport"},
    {kEntTypeClipRect, "CAD_ENT_CLIPRECT", "ZvDbClipRect"},
    {kEntTypeRect, "CAD_ENT_RECT", "ZvDbRect"},
    {kEntTypeAttrib, "CAD_ENT_ATTRIB", "ZvDbAttrib"},
    {kEntTypeEcw, "CAD_ENT_ECW", "ZvDbECW"},
    {kEntTypeMText, "CAD_ENT_MTEXT", "ZvDbMText"},
    {kEntTypeArcText, "CAD_ENT_ARCTEXT", "ZvDbArcText"},
    {kEntTypeHatch, "CAD_ENT_HATCH", "ZvDbHatch"},
    {kEntTypeFace, "CAD_ENT_FACE", "ZvDbFace"},
    {kEntTypeDimLin, "CAD_ENT_DIMLIN", "ZvDbDimLin"},
    {kEntTypeDimAli, "CAD_ENT_DIMALI", "ZvDbDimAli"},
    {kEntTypeDimOrd, "CAD_ENT_DIMORD", "ZvDbDimOrd"},
    {kEntTypeDimRad, "CAD_ENT_DIMRAD", "ZvDbDimRad"},
    {kEntTypeDimDia, "CAD_ENT_DIMDIA", "ZvDbDimDia"},
    {kEntTypeDimAng, "CAD_ENT_DIMANG", "ZvDbDimAng"},
    {kEntTypeLeader, "CAD_ENT_LEADER", "ZvDbLeader"},
    {kEntTypeRPlan, "CAD_ENT_RPLAN", "ZvDbRPlan"},
    {kEntTypeBarcode, "CAD_ENT_BARCODE", "ZvDbBarcode"},
    {kEntTypeShape, "CAD_ENT_SHAPE", "ZvDbShape"},
    {kEntTypeXref, "CAD_ENT_XREF", "ZvDbXref"},
    {kEntTypeArrow, "CAD_ENT_ARROW", "ZvDbArrow"},
    {kEntTypeSpiral, "CAD_ENT_SPIRAL", "ZvDbSpiral"},
    {kEntTypeCamera, "CAD_ENT_CAMERA", "ZvDbCamera"},
    {kEntTypePtArray, "CAD_ENT_PTARRAY", "ZvDbPtArray"},
}};

// The row of a code of the table, or null.
constexpr const DbEntityTypeRow* dbFindEntityType(uint16_t code)
{
    for (const DbEntityTypeRow& row : kDbEntityTypes)
        if (row.code == code)
            return &row;
    return nullptr;
}
