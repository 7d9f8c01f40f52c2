// Vertex Parameters on the frame: the position and the curve of a road-plan vertex, each a number
// field; OK names a field that does not read and stays open.
#include "engine/dialogs/dlg_menu_values.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <array>

namespace {

// Shows the five numbers of a vertex and writes them back only when all of them can be read.
// FieldsOf ties each control to its label, its length limit and a pointer into the data it is
// given, so fill and read walk one table: fill over the caller's data, read over a copy.
constexpr size_t kPositionChars = 13;
constexpr size_t kCurveChars = 11;

struct VertexField {
    int32_t id;
    std::u16string_view labelKey;
    size_t maxChars;
    // Points into the data passed to FieldsOf, which must outlive the table.
    double* value;
};

std::array<VertexField, 5> FieldsOf(DlgRPlanVertexData& data)
{
    return {{{kDlgRPlanXId, u"DG_RPVER_X", kPositionChars, &data.position.x},
             {kDlgRPlanYId, u"DG_RPVER_Y", kPositionChars, &data.position.y},
             {kDlgRPlanRadiusId, u"DG_RPVER_R", kCurveChars, &data.radius},
             {kDlgRPlanLength1Id, u"DG_RPVER_L1", kCurveChars, &data.length1},
             {kDlgRPlanLength2Id, u"DG_RPVER_L2", kCurveChars, &data.length2}}};
}

} // namespace

intptr_t dlgShowRPlanVertex(CBaseWnd& window, DlgRPlanVertexData& data)
{
    const ZvDrwSettings settings;
    DlgWindowPart part;
    part.fill = [&](HWND dialog) {
        for (const VertexField& f : FieldsOf(data)) {
            // The temporary string lives until the end of this call, long enough for the control
            // to copy it.
            SetDlgItemTextW(dialog, f.id, yqW(dlgNumberText(*f.value).c_str()));
            SendDlgItemMessageW(dialog, f.id, EM_LIMITTEXT, f.maxChars, 0);
        }
    };
    part.read = [&](HWND dialog) {
        // Read into a copy: if X reads but the radius does not, the caller's data keeps its old X
        // as well.
        DlgRPlanVertexData read = data;
        for (const VertexField& f : FieldsOf(read)) {
            const std::optional<double> value =
                dlgFieldRead(DlgFieldKind::Number, dlgItemText(dialog, f.id), f.maxChars, nullptr, settings);
            if (!value) {
                // Stops at the first refused field in table order, so one field is named at a
                // time.
                dlgNameRefusedField(dialog, f.id, f.labelKey);
                return false;
            }
            *f.value = *value;
        }
        data = read;
        return true;
    };
    return dlgShowFrame(kDlgRPlanVertexLayout, dlgOwnerOf(window), part) == kDlgIdOk ? 1 : 0;
}
