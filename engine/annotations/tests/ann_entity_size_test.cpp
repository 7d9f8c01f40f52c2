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
// The comparison is made while compiling, so a class over its limit stops the build at the
// assertion that names it, and no test has to run. The limit is an upper bound, not an exact size:
// a class that shrinks still passes, and its number then leaves room for later growth to go
// unnoticed until it is lowered by hand.
template <class T, size_t Bytes>
inline constexpr bool annSizeAtMost = sizeof(T) <= Bytes;
} // namespace

// The common part.
static_assert(annSizeAtMost<ZvDbEntity, 112>);

// Each class, its common part included.
static_assert(annSizeAtMost<ZvDbLine, 144>);
// Each limit includes the common part, so a field added to ZvDbEntity uses up room in every class
// that contains it. With the common part at its full 112 bytes, 160 leaves 48 for the arc's own
// data.
static_assert(annSizeAtMost<ZvDbArc, 160>);
static_assert(annSizeAtMost<ZvDbCircle, 152>);
static_assert(annSizeAtMost<ZvDbEllipse, 176>);
static_assert(annSizeAtMost<ZvDbPoint, 216>);
static_assert(annSizeAtMost<ZvDbXline, 144>);
static_assert(annSizeAtMost<ZvDbPolyline, 224>);
static_assert(annSizeAtMost<ZvDbRect, 168>);
static_assert(annSizeAtMost<ZvDbSpiral, 184>);
static_assert(annSizeAtMost<ZvDbArrow, 176>);
static_assert(annSizeAtMost<ZvDbFace, 224>);
static_assert(annSizeAtMost<ZvDbShape, 184>);
// sizeof counts only the object itself. Whatever a member such as a string or vector keeps on the
// heap comes on top, so these limits bound the fixed cost of an entity and not the memory of its
// contents.
static_assert(annSizeAtMost<ZvDbText, 264>);
static_assert(annSizeAtMost<ZvDbTextWin, 296>);
static_assert(annSizeAtMost<ZvDbMText, 320>);
static_assert(annSizeAtMost<ZvDbArcText, 224>);
static_assert(annSizeAtMost<ZvDbAttrib, 344>);
// The largest limit of the list. A size is always a multiple of the class's alignment, so with
// 8-byte alignment a small new field either fits into existing padding and costs nothing or adds a
// full 8 bytes.
static_assert(annSizeAtMost<ZvDbBarcode, 552>);
static_assert(annSizeAtMost<ZvDbBlockRef, 304>);
static_assert(annSizeAtMost<ZvDbXref, 192>);
static_assert(annSizeAtMost<ZvDbCustom, 136>);
static_assert(annSizeAtMost<ZvDbDim, 168>);
static_assert(annSizeAtMost<ZvDbDimLin, 272>);
static_assert(annSizeAtMost<ZvDbDimAli, 272>);
static_assert(annSizeAtMost<ZvDbDimOrd, 200>);
static_assert(annSizeAtMost<ZvDbDimRad, 224>);
static_assert(annSizeAtMost<ZvDbDimDia, 224>);
static_assert(annSizeAtMost<ZvDbDimAng, 416>);
static_assert(annSizeAtMost<ZvDbLeader, 464>);
static_assert(annSizeAtMost<ZvDbHatch, 448>);
static_assert(annSizeAtMost<ZvDbImageRef, 264>);
static_assert(annSizeAtMost<ZvDbECW, 304>);
static_assert(annSizeAtMost<ZvDbCamera, 144>);
static_assert(annSizeAtMost<ZvDbClipRect, 192>);
static_assert(annSizeAtMost<ZvDbViewport, 224>);
static_assert(annSizeAtMost<ZvDbPtArray, 232>);
// A new entity class is not picked up by itself: it needs its header included above and a line of
// its own here.
static_assert(annSizeAtMost<ZvDbRPlan, 200>);

// The entity arena hands out memory at pointer alignment: no class asks for more.
static_assert(alignof(ZvDbLine) <= alignof(void*) && alignof(ZvDbBarcode) <= alignof(void*) &&
              alignof(ZvDbHatch) <= alignof(void*) && alignof(ZvDbMText) <= alignof(void*));
