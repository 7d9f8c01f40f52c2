// The terrain dialogs' layouts in dialog units, and the check boxes of TIN Props with the flags
// they edit.
#include "engine/features/tin_dialog_layouts.h"

#include "engine/features/tin_dialogs.h"

namespace {

using K = DlgKind;

// Holds three constant control tables, one per terrain dialog, and binds each to its template
// number, title and size in a DlgLayout. A control's identifier is the link between a table and
// the code that works the dialog, so the numbers here must agree with the kTinDlg constants of the
// header. Identifiers are unique within one table only: 101 is an edit box in the first two
// dialogs and a group in TIN Props. Two lookups serve TIN Props: tinPropsChecks pairs its check
// boxes with view flags, and tinPropsDependents gives the boxes that hang on another box.
constexpr auto kPointControls = std::to_array<DlgControl>({
    {111, K::Label, 8, 9, 16, 10, u"X :"},
    {kTinDlgX, K::Edit, 26, 7, 90, 13, {}},
    {112, K::Label, 8, 25, 16, 10, u"Y :"},
    {kTinDlgY, K::Edit, 26, 23, 90, 13, {}},
    {113, K::Label, 8, 41, 16, 10, u"Z :"},
    {kTinDlgZ, K::Edit, 26, 39, 90, 13, {}},
    {kTinDlgFields, K::Button, 122, 39, 20, 13, u"..."},
    {kDlgIdOk, K::DefButton, 122, 7, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 122, 23, 50, 14, u"DG_CANCEL"},
});

// The ten line boxes must keep consecutive identifiers, because the header gives just the first,
// kTinDlgLineFirst: line index i is control 101 + i, its label 131 + i. Rows are 15 units apart,
// so index 9 has its edit at y = 7 + 9 * 15 = 142. The folder and image rows follow after a wider
// gap.
constexpr auto kFieldsControls = std::to_array<DlgControl>({
    {131, K::Label, 8, 9, 44, 10, u"Data 1 :"},
    {101, K::Edit, 54, 7, 140, 13, {}},
    {132, K::Label, 8, 24, 44, 10, u"Data 2 :"},
    {102, K::Edit, 54, 22, 140, 13, {}},
    {133, K::Label, 8, 39, 44, 10, u"Data 3 :"},
    {103, K::Edit, 54, 37, 140, 13, {}},
    {134, K::Label, 8, 54, 44, 10, u"Data 4 :"},
    {104, K::Edit, 54, 52, 140, 13, {}},
    {135, K::Label, 8, 69, 44, 10, u"Data 5 :"},
    {105, K::Edit, 54, 67, 140, 13, {}},
    {136, K::Label, 8, 84, 44, 10, u"Data 6 :"},
    {106, K::Edit, 54, 82, 140, 13, {}},
    {137, K::Label, 8, 99, 44, 10, u"Data 7 :"},
    {107, K::Edit, 54, 97, 140, 13, {}},
    {138, K::Label, 8, 114, 44, 10, u"Data 8 :"},
    {108, K::Edit, 54, 112, 140, 13, {}},
    {139, K::Label, 8, 129, 44, 10, u"Data 9 :"},
    {109, K::Edit, 54, 127, 140, 13, {}},
    {140, K::Label, 8, 144, 44, 10, u"Data 10 :"},
    {110, K::Edit, 54, 142, 140, 13, {}},
    {141, K::Label, 8, 164, 44, 10, u"Images Dir :"},
    {kTinDlgFolder, K::Edit, 54, 162, 140, 13, {}},
    {142, K::Label, 8, 179, 44, 10, u"Image File :"},
    {kTinDlgImage, K::Edit, 54, 177, 140, 13, {}},
    {kDlgIdOk, K::DefButton, 90, 198, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 144, 198, 50, 14, u"DG_CANCEL"},
});

// A colour row is three consecutive identifiers: swatch, "<" button, label. The swatches therefore
// step by 3, 122 to 137, as kTinDlgSwatches lists them. A box indented to x = 24 depends on the
// nearest box above it at x = 12, matching the dependents arrays below. The labels without a
// caption are the value labels of kTinDlgValueLabels; moving an identifier means changing that
// array too.
constexpr auto kPropsControls = std::to_array<DlgControl>({
    {101, K::Group, 6, 4, 130, 176, u"DG_TIN_VIEW"},
    {102, K::Check, 12, 16, 110, 10, u"DG_TIN_VIEWPT"},
    {103, K::Check, 24, 28, 100, 10, u"DG_TIN_VIEWPTN"},
    {104, K::Check, 24, 40, 100, 10, u"DG_TIN_VIEWPTI"},
    {105, K::Check, 24, 52, 100, 10, u"DG_TIN_VIEWPTZ"},
    {106, K::Check, 12, 66, 110, 10, u"DG_TIN_VIEWTR"},
    {107, K::Check, 24, 78, 100, 10, u"DG_TIN_VIEWTRF"},
    {108, K::Check, 24, 90, 100, 10, u"DG_TIN_VIEWTRI"},
    {109, K::Check, 24, 102, 100, 10, u"DG_TIN_VIEWTRV"},
    {110, K::Check, 12, 116, 110, 10, u"DG_TIN_VIEWBND"},
    {111, K::Check, 24, 128, 100, 10, u"DG_TIN_VIEWBNDI"},
    {112, K::Check, 12, 142, 110, 10, u"DG_TIN_VIEWISO"},
    {119, K::Check, 12, 162, 110, 10, u"DG_TIN_STEPTRA"},
    {121, K::Group, 142, 4, 150, 104, u"DG_TIN_COLORS"},
    {122, K::Swatch, 148, 16, 20, 12, {}},
    {123, K::Button, 170, 16, 12, 12, u"<"},
    {124, K::Label, 186, 18, 100, 10, u"DG_TIN_COLPT"},
    {125, K::Swatch, 148, 31, 20, 12, {}},
    {126, K::Button, 170, 31, 12, 12, u"<"},
    {127, K::Label, 186, 33, 100, 10, u"DG_TIN_COLTR"},
    {128, K::Swatch, 148, 46, 20, 12, {}},
    {129, K::Button, 170, 46, 12, 12, u"<"},
    {130, K::Label, 186, 48, 100, 10, u"DG_TIN_COLTRI"},
    {131, K::Swatch, 148, 61, 20, 12, {}},
    {132, K::Button, 170, 61, 12, 12, u"<"},
    {133, K::Label, 186, 63, 100, 10, u"DG_TIN_COLTRV"},
    {134, K::Swatch, 148, 76, 20, 12, {}},
    {135, K::Button, 170, 76, 12, 12, u"<"},
    {136, K::Label, 186, 78, 100, 10, u"DG_TIN_COLISO"},
    {137, K::Swatch, 148, 91, 20, 12, {}},
    {138, K::Button, 170, 91, 12, 12, u"<"},
    {139, K::Label, 186, 93, 100, 10, u"DG_TIN_COLISOB"},
    {151, K::Group, 142, 112, 150, 68, u"DG_TIN_ISO"},
    {152, K::Label, 148, 126, 60, 10, u"DG_TIN_ISOBASE"},
    {153, K::Edit, 212, 124, 72, 13, {}},
    {154, K::Label, 148, 143, 60, 10, u"DG_TIN_ISOSTEP"},
    {155, K::Edit, 212, 141, 72, 13, {}},
    {156, K::Label, 148, 160, 60, 10, u"DG_TIN_ISOBOLD"},
    {157, K::Edit, 212, 158, 72, 13, {}},
    {161, K::Label, 6, 188, 60, 10, u"DG_TIN_FILENAME"},
    {162, K::Edit, 70, 186, 222, 13, {}},
    {163, K::Label, 6, 204, 60, 10, u"DG_TIN_EXTMAX"},
    {164, K::Label, 70, 204, 222, 10, {}},
    {165, K::Label, 6, 216, 60, 10, u"DG_TIN_EXTMIN"},
    {166, K::Label, 70, 216, 222, 10, {}},
    {167, K::Label, 6, 228, 60, 10, u"DG_TIN_EXT"},
    {168, K::Label, 70, 228, 222, 10, {}},
    {170, K::Label, 6, 242, 80, 10, u"DG_TIN_NPT"},
    {171, K::Label, 90, 242, 50, 10, {}},
    {172, K::Label, 6, 254, 80, 10, u"DG_TIN_NTR"},
    {173, K::Label, 90, 254, 50, 10, {}},
    {174, K::Label, 6, 266, 80, 10, u"DG_TIN_NBND"},
    {175, K::Label, 90, 266, 50, 10, {}},
    {kDlgIdOk, K::DefButton, 188, 262, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 242, 262, 50, 14, u"DG_CANCEL"},
});

// kTinViewCount in the last row is a marker, not a flag: it is one past the end of the view array,
// so a loop over this table must test for it before indexing and use stepOption instead.
// kTinViewStored has no row, since no box edits it. Raising the size without adding a row compiles
// and leaves an entry of {0, 0}, which would point at flag 0.
constexpr std::array<TinPropsCheck, 12> kChecks{{{102, kTinViewPoints},
                                                 {103, kTinViewNames},
                                                 {104, kTinViewNumbers},
                                                 {105, kTinViewZ},
                                                 {106, kTinViewTriangles},
                                                 {107, kTinViewFill},
                                                 {108, kTinViewTriNumbers},
                                                 {109, kTinViewVectors},
                                                 {110, kTinViewBoundary},
                                                 {111, kTinViewBndNumbers},
                                                 {112, kTinViewIsolines},
                                                 {kTinDlgStepOption, kTinViewCount}}};

// Names, numbers and Z belong to the points box 102. These arrays have static storage because
// tinPropsDependents hands out spans into them.
constexpr std::array<int32_t, 3> kPointDependents{103, 104, 105};
// Fill, numbers and vectors, under the triangles box 106.
constexpr std::array<int32_t, 3> kTriangleDependents{107, 108, 109};
// The boundary numbers, under the boundary box 110.
constexpr std::array<int32_t, 1> kBoundaryDependents{111};

} // namespace

// A const object at namespace scope would be private to this file; the extern declaration in the
// included header is what makes the three layouts visible elsewhere.
const DlgLayout kTinPointLayout{kTinPointTemplate, u"DG_TIN_POINT", 0, 180, 60, kPointControls};
const DlgLayout kTinPointFieldsLayout{kTinPointFieldsTemplate, u"DG_TIN_POINT2", 0, 202, 218, kFieldsControls};
// The size has to enclose the outermost controls: the right edge is 142 + 150 = 292 and the lowest
// button ends at 262 + 14 = 276, which leaves 6 units on both sides.
const DlgLayout kTinPropsLayout{kTinPropsTemplate, u"DG_TIN_PROPS", 0, 298, 282, kPropsControls};

const std::array<TinPropsCheck, 12>& tinPropsChecks()
{
    return kChecks;
}

// The span refers to the constant arrays above and stays valid after the call, so a caller may
// keep it.
std::span<const int32_t> tinPropsDependents(int32_t id)
{
    switch (id) {
    case kTinDlgViewPoints:
        return kPointDependents;
    case kTinDlgViewTriangles:
        return kTriangleDependents;
    case kTinDlgViewBoundary:
        return kBoundaryDependents;
    // Isolines, the step option and the dependent boxes themselves land here; the empty span lets
    // a caller loop without a test.
    default:
        return {};
    }
}
