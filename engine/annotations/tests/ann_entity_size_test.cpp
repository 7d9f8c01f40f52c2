// The memory of every entity class: a drawing holds millions of them, so none grows past the size
// recorded here unnoticed. Both compilers of the engine lay the classes out alike.
#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_dim.h"
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_ecw.h"
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_leader.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_custom.h"
#include "engine/database/db_xref.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_attrib.h"
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_mtext.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shape.h"
#include "engine/entities/ent_spiral.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/entities/ent_xline.h"

#include <cstddef>

namespace {
template <class T, size_t Bytes>
inline constexpr bool annSizeAtMost = sizeof(T) <= Bytes;
} // namespace

// The common part.
static_assert(annSizeAtMost<ZvDbEntity, 192>);

// Each class, its common part included.
static_assert(annSizeAtMost<ZvDbLine, 272>);
static_assert(annSizeAtMost<ZvDbArc, 240>);
static_assert(annSizeAtMost<ZvDbCircle, 232>);
static_assert(annSizeAtMost<ZvDbEllipse, 256>);
static_assert(annSizeAtMost<ZvDbPoint, 296>);
static_assert(annSizeAtMost<ZvDbXline, 224>);
static_assert(annSizeAtMost<ZvDbPolyline, 304>);
static_assert(annSizeAtMost<ZvDbRect, 248>);
static_assert(annSizeAtMost<ZvDbSpiral, 264>);
static_assert(annSizeAtMost<ZvDbArrow, 256>);
static_assert(annSizeAtMost<ZvDbFace, 296>);
static_assert(annSizeAtMost<ZvDbShape, 264>);
static_assert(annSizeAtMost<ZvDbText, 344>);
static_assert(annSizeAtMost<ZvDbTextWin, 376>);
static_assert(annSizeAtMost<ZvDbMText, 400>);
static_assert(annSizeAtMost<ZvDbArcText, 304>);
static_assert(annSizeAtMost<ZvDbAttrib, 416>);
static_assert(annSizeAtMost<ZvDbBarcode, 616>);
static_assert(annSizeAtMost<ZvDbBlockRef, 384>);
static_assert(annSizeAtMost<ZvDbXref, 272>);
static_assert(annSizeAtMost<ZvDbCustom, 216>);
static_assert(annSizeAtMost<ZvDbDim, 240>);
static_assert(annSizeAtMost<ZvDbDimLin, 344>);
static_assert(annSizeAtMost<ZvDbDimAli, 344>);
static_assert(annSizeAtMost<ZvDbDimOrd, 272>);
static_assert(annSizeAtMost<ZvDbDimRad, 296>);
static_assert(annSizeAtMost<ZvDbDimDia, 296>);
static_assert(annSizeAtMost<ZvDbDimAng, 488>);
static_assert(annSizeAtMost<ZvDbLeader, 536>);
static_assert(annSizeAtMost<ZvDbHatch, 528>);
static_assert(annSizeAtMost<ZvDbImageRef, 344>);
static_assert(annSizeAtMost<ZvDbECW, 384>);
static_assert(annSizeAtMost<ZvDbCamera, 224>);
static_assert(annSizeAtMost<ZvDbClipRect, 272>);
static_assert(annSizeAtMost<ZvDbViewport, 296>);
static_assert(annSizeAtMost<ZvDbPtArray, 312>);
static_assert(annSizeAtMost<ZvDbRPlan, 272>);

// The entity arena hands out memory at pointer alignment: no class asks for more.
static_assert(alignof(ZvDbLine) <= alignof(void*) && alignof(ZvDbBarcode) <= alignof(void*) &&
              alignof(ZvDbHatch) <= alignof(void*) && alignof(ZvDbMText) <= alignof(void*));
