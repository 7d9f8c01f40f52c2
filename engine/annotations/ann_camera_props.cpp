// ZvDbCamera's property table: the caption and the four rows of the frame, the typed get and
// put, the texts and the undo restorer.
#include "engine/annotations/ann_camera.h"

#include "engine/database/db_prop_table.h"

#include <array>

namespace {

constexpr std::array<DbProp<ZvDbCamera>, 5> kCameraProps{{
    // The built-in texts have none for this key, so the key itself is shown.
    {.key = u"PROP_CAMERA", .edit = kPropEditCaption},
    {.id = kCameraPropX, .key = u"PROP_LEFT", .get = [](const ZvDbCamera& c) -> DbPropValue { return c.Frame().left; },
     .put = [](ZvDbCamera& c, const DbPropValue& v) { c.SetLeft(dbReal(v)); return true; }},
    {.id = kCameraPropY, .key = u"PROP_BOTTOM", .get = [](const ZvDbCamera& c) -> DbPropValue { return c.Frame().bottom; },
     .put = [](ZvDbCamera& c, const DbPropValue& v) { c.SetBottom(dbReal(v)); return true; }},
    {.id = kCameraPropW, .key = u"PROP_WIDTH", .get = [](const ZvDbCamera& c) -> DbPropValue { return c.Width(); },
     .put = [](ZvDbCamera& c, const DbPropValue& v) { return c.SetWidth(dbReal(v)); }},
    {.id = kCameraPropH, .key = u"PROP_HEIGHT", .get = [](const ZvDbCamera& c) -> DbPropValue { return c.Height(); },
     .put = [](ZvDbCamera& c, const DbPropValue& v) { return c.SetHeight(dbReal(v)); }},
}};

const DbPropTable kCameraTable{kCameraProps};

} // namespace

const DbPropClass* ZvDbCamera::PropClass() const
{
    return &kCameraTable;
}
