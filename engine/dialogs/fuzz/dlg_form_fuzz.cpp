// libFuzzer target of the text dialogs' typed fields: any texts are applied to a single-line, a
// window and an arc text as OK applies them, and read as a point in a coordinates mode. Each
// string is the typed one within its entity's bound, cut only at a character boundary; every value the
// entities keep and the point read are finite. The first byte chooses the drawing's angle unit and
// direction and the coordinates mode; the rest are UTF-16 units, the fields split at unit 0.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool DlgFuzzPairAt(const std::u16string& text, size_t i)
{
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

// The kept string is the typed one without control characters, whole or cut at the bound; a cut
// that would split a pair leaves the pair out.
void DlgFuzzCheckString(const std::u16string& typed, const std::u16string& kept, size_t bound)
{
    std::u16string filtered;
    for (const char16_t c : typed)
        if (c >= 32)
            filtered.push_back(c);
    if (kept.size() > bound || filtered.compare(0, kept.size(), kept) != 0)
        std::abort();
    if (kept.size() == filtered.size())
        return;
    const bool wholeBound = kept.size() == bound && !DlgFuzzPairAt(filtered, bound - 1);
    const bool pairLeftOut = kept.size() + 1 == bound && DlgFuzzPairAt(filtered, bound - 1);
    if (!wholeBound && !pairLeftOut)
        std::abort();
}

void DlgFuzzCheckFinite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const bool classes = (annRegisterClasses(), true);
    (void)classes;
    ZvDrwSettings settings;
    settings.angleUnit = data[0] & 7;
    settings.clockwise = (data[0] >> 3) & 1;
    std::vector<std::u16string> fields(1);
    for (size_t i = 1; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0)
            fields.emplace_back();
        else
            fields.back().push_back(unit);
    }
    fields.resize(9);
    const DlgTextForm form{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                           fields[7], fields[8], (data[0] & 0x10) != 0, (data[0] & 0x20) != 0, (data[0] & 0x40) != 0};

    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock& model = *drw.Blocks().FirstBlock();
    auto* text = dynamic_cast<ZvDbText*>(model.NewEntity(kEntTypeText, true));
    auto* win = dynamic_cast<ZvDbTextWin*>(model.NewEntity(kEntTypeTextWin, true));
    auto* arc = dynamic_cast<ZvDbArcText*>(model.NewEntity(kEntTypeArcText, true));
    if (!text || !win || !arc)
        std::abort();
    dlgTextApply(form, *text, settings);
    dlgTextApply(form, *win, settings);
    dlgTextApply(form, *arc, settings);
    DlgFuzzCheckString(form.text, text->Text(), kTextStringMax);
    DlgFuzzCheckString(form.text, win->Text(), kEntTextStoredMax);
    DlgFuzzCheckString(form.text, arc->Text(), kATextStringMax);
    DlgFuzzCheckFinite({text->Position().x, text->Position().y, text->Height(), text->Angle(), text->Oblique(),
                        win->Position().x, win->Angle(), arc->Center().x, arc->Radius(), arc->Angle()});

    const DlgCoordsForm coords{(data[0] >> 6) & 3, fields[1], fields[2], fields[6], fields[4]};
    CGePoint point;
    if (dlgCoordsRead(coords, {1, 2}, settings, point))
        DlgFuzzCheckFinite({point.x, point.y});
    return 0;
}
