// Engine numbers the program uses that the interface header does not name yet: property
// identifiers, command identifiers, entity kinds, object-snap bits and the placeholder texts'
// keys. Each carries the number the engine expects; a name the header gains later keeps its value.
#pragma once

#include "include/zorvik.h"

#include <cstdint>
#include <string_view>

#ifndef CAD_PROP_G_SAVECFG
#define CAD_PROP_G_SAVECFG 18
#endif
#ifndef CAD_PROP_DRW_FILENAME
#define CAD_PROP_DRW_FILENAME 3002
#endif
#ifndef CAD_PROP_DRW_DIRTY
#define CAD_PROP_DRW_DIRTY 3005
#endif
#ifndef CAD_PROP_DRW_EXPPLINELA
#define CAD_PROP_DRW_EXPPLINELA 3132
#define CAD_PROP_DRW_EXPSIMPLINE 3133
#endif
#ifndef CAD_PROP_BLOCK_XMIN
#define CAD_PROP_BLOCK_XMIN 4831
#define CAD_PROP_BLOCK_YMIN 4832
#define CAD_PROP_BLOCK_XMAX 4833
#define CAD_PROP_BLOCK_YMAX 4834
#endif
#ifndef CAD_PROP_LAYER_LOCKED
#define CAD_PROP_LAYER_LOCKED 4113
#endif
#ifndef CAD_PROP_LAYER_NODLG
#define CAD_PROP_LAYER_NODLG 4117
#endif
#ifndef CAD_PROP_ENT_LAYER
#define CAD_PROP_ENT_LAYER 5020
#endif
#ifndef CAD_PROP_ENT_BLOCK
#define CAD_PROP_ENT_BLOCK 5024
#endif
#ifndef CAD_PROP_ENT_TYPE
#define CAD_PROP_ENT_TYPE 5030
#endif
#ifndef CAD_PROP_ENT_DELETED
#define CAD_PROP_ENT_DELETED 5031
#endif
#ifndef CAD_PROP_ENT_XCEN
#define CAD_PROP_ENT_XCEN 5056
#define CAD_PROP_ENT_YCEN 5057
#endif
#ifndef CAD_PROP_LINE_X0
#define CAD_PROP_LINE_X0 5131
#define CAD_PROP_LINE_Y0 5132
#define CAD_PROP_LINE_X1 5134
#define CAD_PROP_LINE_Y1 5135
#endif
#ifndef CAD_PROP_CIRCLE_X
#define CAD_PROP_CIRCLE_X 5201
#define CAD_PROP_CIRCLE_Y 5202
#define CAD_PROP_CIRCLE_R 5204
#define CAD_PROP_CIRCLE_ANG0 5208
#define CAD_PROP_CIRCLE_DIRCW 5209
#endif
#ifndef CAD_PROP_ARC_X
#define CAD_PROP_ARC_X 5231
#define CAD_PROP_ARC_Y 5232
#define CAD_PROP_ARC_R 5234
#define CAD_PROP_ARC_X0 5238
#define CAD_PROP_ARC_Y0 5239
#define CAD_PROP_ARC_XEND 5243
#define CAD_PROP_ARC_YEND 5244
#define CAD_PROP_ARC_CCW 5248
#endif
#ifndef CAD_PROP_ELL_CCW
#define CAD_PROP_ELL_CCW 5279
#endif
#ifndef CAD_PROP_RECT_DIRCW
#define CAD_PROP_RECT_DIRCW 5379
#endif
#ifndef CAD_OSNAP_NODE
#define CAD_OSNAP_NODE 1
#define CAD_OSNAP_ENDPOINT 2
#define CAD_OSNAP_MIDPOINT 4
#define CAD_OSNAP_CENTER 8
#define CAD_OSNAP_NEAREST 16
#define CAD_OSNAP_INTER 32
#define CAD_OSNAP_PERPEND 64
#define CAD_OSNAP_TANGENT 128
#define CAD_OSNAP_QUADRANT 256
#define CAD_OSNAP_INSERT 512
#endif

// The language-table keys of the texts the program takes from the engine.
inline constexpr std::u16string_view kKsKeyNoname = u"APP_NONAME";
inline constexpr std::u16string_view kKsKeySaveChanges = u"APP_SAVECHANGES";
