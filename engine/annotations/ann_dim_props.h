// The property rows every dimension kind shares, for any class E derived from ZvDbDim: the
// category and style rows before the kind's own, the measurement and override rows after them,
// and the elevation row of the kinds that show it among their own.
#pragma once

#include "engine/annotations/ann_dim.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_table.h"

#include <array>

template <class E>
constexpr std::array<DbProp<E>, 2> annDimHeadProps()
{
    return {{
        {.key = u"PROP_DIM", .edit = kPropEditCaption},
        {.id = kDimPropStyle, .key = u"PROP_DIMSTYLE", .edit = kPropEditList,
         .get = [](const E& d) -> DbPropValue { return static_cast<ZvDbTableRecord*>(d.Style()); },
         .put = [](E& d, const DbPropValue& v) {
             return d.SetStyle(static_cast<ZvDbDimStyle*>(std::get<ZvDbTableRecord*>(v)));
         },
         .recordKind = kDbKindDimStyle},
    }};
}

// measText: the measurement's text where it is not the length format (the text as drawn).
template <class E>
constexpr std::array<DbProp<E>, 2> annDimTailProps(std::u16string (*measText)(const E&) = nullptr)
{
    return {{
        {.id = kDimPropMeas, .key = u"PROP_DIM_MEAS",
         .get = [](const E& d) -> DbPropValue { return d.Measurement(); }, .flags = kPropFlagReadOnly,
         .text = measText},
        {.id = kDimPropText, .key = u"PROP_DIM_TEXT",
         .get = [](const E& d) -> DbPropValue { return d.Override().substr(0, kDimOverridePropMax); },
         .put = [](E& d, const DbPropValue& v) { return d.SetText(std::get<std::u16string>(v)); }},
    }};
}

// The entity's elevation as a row of the kind, set by text through the common reporting setter.
template <class E>
constexpr DbProp<E> annDimElevationProp()
{
    return {.id = kEntPropZ, .key = u"PROP_ENT_Z",
            .get = [](const E& d) -> DbPropValue { return d.Elevation(); },
            .putText = [](E& d, std::u16string_view text) {
                double z = 0.0;
                if (dbParseNumber(text, z))
                    d.SetElevation(z);
                return true;
            },
            .kind = DbPropKind::TextOnly};
}
