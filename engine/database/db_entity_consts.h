// Stable numbers of the entity base: the entity family (with the type-code table), the
// common flag bits, extended-data kinds, snap modes, limits and the common property identifiers.
#pragma once

#include "engine/database/db_factory_codes.h"

#include <cstddef>
#include <cstdint>

// Family code in the object header of every entity.
inline constexpr uint16_t kDbEntityFamily = 15349;

// Entity flags used by the base and the database; the classes use further bits of their own.
inline constexpr uint32_t kEntFlagDeleted = 0x1;
inline constexpr uint32_t kEntFlagWork1 = 0x4;
inline constexpr uint32_t kEntFlagSelected = 0x8;
inline constexpr uint32_t kEntFlagClosed = 0x10;
inline constexpr uint32_t kEntFlagOldDropped = 0x20; // files before version 100: an int32 follows
inline constexpr uint32_t kEntFlagHidden = 0x80;
inline constexpr uint32_t kEntFlagMarked = 0x200;
inline constexpr uint32_t kEntFlagClipboard = 0x400; // copied to the clipboard; its paste is selected
inline constexpr uint32_t kEntFlagImmortal = 0x800;
inline constexpr uint32_t kEntFlagOld16Bytes = 0x1000; // files of version 51: 16 bytes follow
inline constexpr uint32_t kEntFlagWork2 = 0x4000;
inline constexpr uint32_t kEntFlagText = 0x10000;
inline constexpr uint32_t kEntFlagOldBit17 = 0x20000;
inline constexpr uint32_t kEntFlagHatchBoundary = 0x40000;
inline constexpr uint32_t kEntFlagXData = 0x80000;
// Drawn with a continuous line whatever the linetype.
inline constexpr uint32_t kEntFlagContinuous = 0x100000;
// Set by the order-sequence command on the entities it has put in order.
inline constexpr uint32_t kEntFlagSequenced = 0x200000;

// Layer flags the state tests read.
inline constexpr uint32_t kLayerFlagLocked = 0x2;
inline constexpr uint32_t kLayerFlagOff = 0x8;

// Filling types (CAD_FILL_*) the base tells apart.
inline constexpr int32_t kFillTypeSolid = 0;
inline constexpr int32_t kFillTypeNone = 100;

// Extended-data kinds of the engine itself; every other kind belongs to the host.
inline constexpr uint16_t kXDataKindText = 10001;
inline constexpr uint16_t kXDataKindOldRaw = 10002;
inline constexpr uint16_t kXDataKindNeedle = 10901;
inline constexpr uint16_t kXDataKindPointBlocks = 10902;
// The needle table: 10 bars x 100 needles of 12-byte items (x float, y float, state byte, 3 zeros).
inline constexpr int32_t kNeedleItemBytes = 12;
inline constexpr int32_t kNeedleStateOffset = 8;
inline constexpr int32_t kNeedleBarBytes = 100 * kNeedleItemBytes;
inline constexpr int32_t kNeedleTableBytes = 10 * kNeedleBarBytes;
inline constexpr uint16_t kXDataOldPointMark = 349; // first value of old point-entity data
inline constexpr int32_t kXDataReservedBytes = 8;   // at least this many bytes are held

// Snap modes (CAD_OSNAP_*).
inline constexpr int32_t kOsnapNode = 1;
inline constexpr int32_t kOsnapEndpoint = 2;
inline constexpr int32_t kOsnapMidpoint = 4;
inline constexpr int32_t kOsnapCenter = 8;
inline constexpr int32_t kOsnapNearest = 16;
inline constexpr int32_t kOsnapInter = 32;
inline constexpr int32_t kOsnapPerpend = 64;
inline constexpr int32_t kOsnapTangent = 128;
inline constexpr int32_t kOsnapQuadrant = 256;
inline constexpr int32_t kOsnapInsert = 512;

// Limits of the common values.
inline constexpr double kEntLtScaleMin = 0.001;
inline constexpr double kEntLtScaleMax = 1000.0;
inline constexpr int32_t kEntLineweightMin = -3; // -3 default, -2 by block, -1 by layer
inline constexpr int32_t kEntLineweightMax = 32500;
inline constexpr double kEntLineweightRealMax = 32.5; // millimetres
inline constexpr double kEntLineweightCodeTol = 0.01;
inline constexpr uint32_t kEntWipeoutFill = 0x80000103u; // CAD_COLOR_WIPEOUT
inline constexpr uint32_t kEntWipeoutOffFill = 0x80000007u;
inline constexpr int32_t kEntEndMark = 123456789;
inline constexpr size_t kEntXStrMaxUnits = 8190;

// Common entity properties (CAD_PROP_ENT_*).
inline constexpr int32_t kEntPropId = 5001;
inline constexpr int32_t kEntPropKey = 5002;
inline constexpr int32_t kEntPropColor = 5003;
inline constexpr int32_t kEntPropColorIndex = 5004;
inline constexpr int32_t kEntPropColorRgb = 5005;
inline constexpr int32_t kEntPropColorByLayer = 5006;
inline constexpr int32_t kEntPropColorByBlock = 5007;
inline constexpr int32_t kEntPropFilling = 5008;
inline constexpr int32_t kEntPropFilled = 5009;
inline constexpr int32_t kEntPropSolidFill = 5010;
inline constexpr int32_t kEntPropWipeout = 5011;
inline constexpr int32_t kEntPropFillColor = 5012;
inline constexpr int32_t kEntPropFillColorIndex = 5013;
inline constexpr int32_t kEntPropFillColorRgb = 5014;
inline constexpr int32_t kEntPropFillColorByLayer = 5015;
inline constexpr int32_t kEntPropFillColorByBlock = 5016;
inline constexpr int32_t kEntPropFillAlpha = 5017;
inline constexpr int32_t kEntPropNeedle = 5018;
inline constexpr int32_t kEntPropLayer = 5020;
inline constexpr int32_t kEntPropLinetype = 5021;
inline constexpr int32_t kEntPropLtScale = 5022;
inline constexpr int32_t kEntPropLineweight = 5023;
inline constexpr int32_t kEntPropBlock = 5024;
inline constexpr int32_t kEntPropDrawing = 5025;
inline constexpr int32_t kEntPropLocked = 5026;
inline constexpr int32_t kEntPropVisible = 5027;
inline constexpr int32_t kEntPropHidden = 5028;
inline constexpr int32_t kEntPropBlink = 5029;
inline constexpr int32_t kEntPropType = 5030;
inline constexpr int32_t kEntPropDeleted = 5031;
inline constexpr int32_t kEntPropImmortal = 5032;
inline constexpr int32_t kEntPropSelected = 5033;
inline constexpr int32_t kEntPropPriority = 5040;
inline constexpr int32_t kEntPropXDataKind = 5041;
inline constexpr int32_t kEntPropXDataFlags = 5042;
inline constexpr int32_t kEntPropXDataSize = 5043;
inline constexpr int32_t kEntPropXData = 5044;
inline constexpr int32_t kEntPropXStr = 5045;
inline constexpr int32_t kEntPropZ = 5051;
inline constexpr int32_t kEntPropXMin = 5052;
inline constexpr int32_t kEntPropYMin = 5053;
inline constexpr int32_t kEntPropXMax = 5054;
inline constexpr int32_t kEntPropYMax = 5055;
inline constexpr int32_t kEntPropXCen = 5056;
inline constexpr int32_t kEntPropYCen = 5057;
inline constexpr int32_t kEntPropDx = 5058;
inline constexpr int32_t kEntPropDy = 5059;
inline constexpr int32_t kEntPropCommonEnd = 5100; // ids below belong to the common handler
