// ZvDbXref's property table: the grid rows, the typed get and put of 5841 to 5848, the texts and
// the undo restorer, one descriptor per property.
#include "engine/database/db_xref.h"

#include "engine/base/yqpath.h"
#include "engine/database/db_prop_table.h"

#include <array>

namespace {

template <bool (ZvDbXref::*set)(double)>
bool XrefPut(ZvDbXref& x, const DbPropValue& v)
{
    return (x.*set)(dbReal(v));
}

constexpr std::array<DbProp<ZvDbXref>, 9> kXrefProps{{
    // The caption row is not marked read-only, as hosts have always seen it.
    {.key = u"PROP_XREF", .edit = kPropEditCaption,
     .row = [](const ZvDbXref&, ZvPropDesc& d) { d.readOnly = false; }},
    // The file's full name has no row; its name and folder have rows but no put.
    {.id = kXrefPropFileName, .get = [](const ZvDbXref& x) -> DbPropValue { return x.FileName(); }},
    {.id = kXrefPropFName, .key = u"PROP_XREF_FNAME",
     .get = [](const ZvDbXref& x) -> DbPropValue { return std::u16string(yqFileName(x.FileName(), true)); }},
    {.id = kXrefPropPath, .key = u"PROP_XREF_PATH",
     .get = [](const ZvDbXref& x) -> DbPropValue { return std::u16string(yqFileDir(x.FileName(), true)); }},
    {.id = kXrefPropX, .key = u"PROP_POSX", .get = [](const ZvDbXref& x) -> DbPropValue { return x.Position().x; },
     .put = XrefPut<&ZvDbXref::SetX>, .kind = DbPropKind::Strict},
    {.id = kXrefPropY, .key = u"PROP_POSY", .get = [](const ZvDbXref& x) -> DbPropValue { return x.Position().y; },
     .put = XrefPut<&ZvDbXref::SetY>, .kind = DbPropKind::Strict},
    {.id = kXrefPropScaleX, .key = u"PROP_BLKREF_SCX", .get = [](const ZvDbXref& x) -> DbPropValue { return x.ScaleX(); },
     .put = XrefPut<&ZvDbXref::SetScaleX>, .kind = DbPropKind::Strict},
    {.id = kXrefPropScaleY, .key = u"PROP_BLKREF_SCY", .get = [](const ZvDbXref& x) -> DbPropValue { return x.ScaleY(); },
     .put = XrefPut<&ZvDbXref::SetScaleY>, .kind = DbPropKind::Strict},
    {.id = kXrefPropAngle, .key = u"PROP_ROTATION", .get = [](const ZvDbXref& x) -> DbPropValue { return x.Angle(); },
     .put = XrefPut<&ZvDbXref::SetAngle>, .form = DbPropForm::Angle, .kind = DbPropKind::Strict},
}};

const DbPropTable kXrefTable{kXrefProps};

} // namespace

const DbPropClass* ZvDbXref::PropClass() const
{
    return &kXrefTable;
}
