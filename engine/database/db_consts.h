// Stable numbers of the drawing database: record kinds, the record family, common record flags,
// name and data limits and the common record property identifiers.
#pragma once

#include <cstddef>
#include <cstdint>

// Record kinds; the interface names them CAD_OBJ_*.
inline constexpr uint16_t kDbKindLayer = 1;
inline constexpr uint16_t kDbKindLinetype = 2;
inline constexpr uint16_t kDbKindTextStyle = 3;
inline constexpr uint16_t kDbKindDimStyle = 4;
inline constexpr uint16_t kDbKindPntStyle = 5;
inline constexpr uint16_t kDbKindImage = 6;
inline constexpr uint16_t kDbKindMlineStyle = 8;
inline constexpr uint16_t kDbKindFilling = 9;
inline constexpr uint16_t kDbKindBlock = 10;

// Family code in the object header of every table record, and the validity word of a drawing.
inline constexpr uint16_t kDbRecordFamily = 2009;
inline constexpr int32_t kDbDrawingValidity = 20090213;

// Common record flags; the other bits belong to the kind.
inline constexpr uint32_t kRecFlagDeleted = 0x80000000u;
inline constexpr uint32_t kRecFlagXData = 0x40000000u;
inline constexpr uint32_t kRecFlagXDataText = 0x20000000u;
inline constexpr uint32_t kRecFlagStandard = 0x80u;
inline constexpr uint32_t kLtypeKindMask = 0x3u; // linetypes: 1 Continuous, 2 ByBlock, 3 ByLayer
inline constexpr uint32_t kMlineFlagStandard = 0x1000u;
// Image records: found on disk (or taken from memory), holding its picture, with a bitmap owned by
// someone else, kept inside the drawing file, made blank by size and depth, changed since read.
inline constexpr uint32_t kImageFlagFound = 0x01u;
inline constexpr uint32_t kImageFlagLoaded = 0x02u;
inline constexpr uint32_t kImageFlagExternal = 0x04u;
inline constexpr uint32_t kImageFlagEmbedded = 0x10u;
inline constexpr uint32_t kImageFlagBlank = 0x20u;
inline constexpr uint32_t kImageFlagChanged = 0x80u;

inline constexpr size_t kRecordNameMax = 159;
inline constexpr size_t kRecordDescriptionMax = 1023;
inline constexpr int32_t kXDataMaxBytes = 255999999;

// The fifth user integer of a record that a host gave an identifier of its own (CAD_TABLE_IDSET).
inline constexpr int32_t kTableIdSetMarker = 349000349;

// Common record properties (4001 to 4005 are named per kind: CAD_PROP_BLOCK_ID and its twins).
inline constexpr int32_t kRecPropId = 4001;
inline constexpr int32_t kRecPropName = 4002;
inline constexpr int32_t kRecPropDescription = 4003;
inline constexpr int32_t kRecPropDrawing = 4004;
inline constexpr int32_t kRecPropDeleted = 4005;
inline constexpr int32_t kRecPropHandle = 4010;
inline constexpr int32_t kRecPropKind = 4011;
inline constexpr int32_t kRecPropPriority = 4012;
inline constexpr int32_t kRecPropUsage = 4013;
inline constexpr int32_t kRecPropXDataSize = 4051;
inline constexpr int32_t kRecPropXDataAddress = 4052;
inline constexpr int32_t kRecPropXDataText = 4053;
inline constexpr int32_t kRecPropUserInt0 = 4060; // to 4064
inline constexpr int32_t kRecPropUserReal0 = 4070; // to 4074
inline constexpr int32_t kRecPropCommonEnd = 4100; // ids below belong to the common handler
inline constexpr int kRecordUserValues = 5;

// Block kinds.
inline constexpr uint8_t kBlockModelSpace = 1;
inline constexpr uint8_t kBlockPaperLayout = 2;
inline constexpr uint8_t kBlockOrdinary = 3;
