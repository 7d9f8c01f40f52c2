// The job's contours as they are cut: the copies chained by the walk's rule, closed contours that
// run against their CAM layer's direction turned so that the layer's kerf side lies in the scrap,
// the leads of each contour with a kerf, and the notes that tell the user what was not cut as drawn.
#include "app/cam/cpost_processor.h"

#include "app/cam/cad_figures.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "platform/scripter/scnumfmt.h"

#include <algorithm>

#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// The cut an entity of the job makes, as the lead geometry reads it.
KsLeadCut CutOf(ZVHANDLE e)
{
    // A line sets only its two ends and leaves the centre and sweep as KsLeadCut starts them.
    KsLeadCut cut;
    cut.s = {CAD_GetFigureSP_X(e), CAD_GetFigureSP_Y(e)};
    cut.e = {CAD_GetFigureEP_X(e), CAD_GetFigureEP_Y(e)};
    switch (zvPropGetInt(e, CAD_PROP_ENT_TYPE)) {
    case CAD_ENT_ARC:
        cut.c = {CAD_GetFigureCP_X(e), CAD_GetFigureCP_Y(e)};
        cut.sweep = zvPropGetFloat(e, CAD_PROP_ARC_ANGARC);
        break;
    case CAD_ENT_CIRCLE:
        cut.c = {CAD_GetFigureCP_X(e), CAD_GetFigureCP_Y(e)};
        // A full circle starts and ends at the same point, so only the sweep tells that it goes
        // round and which way: negative is clockwise.
        cut.sweep = CAD_GetFigureDirection(e) == edCW ? -kFullTurn : kFullTurn;
        break;
    default:
        break;
    }
    return cut;
}

std::vector<KsLeadCut> CutsOf(const TPpJobContour& contour)
{
    std::vector<KsLeadCut> cuts;
    cuts.reserve(contour.entities.size());
    for (const ZVHANDLE e : contour.entities) cuts.push_back(CutOf(e));
    return cuts;
}

// The copy made to run the other way: a line's ends exchanged, an arc started at its end and
// swept back, a circle's direction flag flipped.
void Reverse(ZVHANDLE e)
{
    switch (zvPropGetInt(e, CAD_PROP_ENT_TYPE)) {
    case CAD_ENT_LINE: {
        // All four values are read before the first is written, since each write destroys a value
        // the other end needs.
        const double x0 = zvPropGetFloat(e, CAD_PROP_LINE_X0), y0 = zvPropGetFloat(e, CAD_PROP_LINE_Y0);
        const double x1 = zvPropGetFloat(e, CAD_PROP_LINE_X1), y1 = zvPropGetFloat(e, CAD_PROP_LINE_Y1);
        zvPropPutFloat(e, CAD_PROP_LINE_X0, x1);
        zvPropPutFloat(e, CAD_PROP_LINE_Y0, y1);
        zvPropPutFloat(e, CAD_PROP_LINE_X1, x0);
        zvPropPutFloat(e, CAD_PROP_LINE_Y1, y0);
        break;
    }
    case CAD_ENT_ARC: {
        const double start = zvPropGetFloat(e, CAD_PROP_ARC_ANG0), sweep = zvPropGetFloat(e, CAD_PROP_ARC_ANGARC);
        // In degrees, an arc from 30 with a sweep of 60 becomes one from 90 with a sweep of -60,
        // which ends at 30 again. The new start angle is not brought back into one turn.
        zvPropPutFloat(e, CAD_PROP_ARC_ANG0, start + sweep);
        zvPropPutFloat(e, CAD_PROP_ARC_ANGARC, -sweep);
        break;
    }
    case CAD_ENT_CIRCLE:
        zvPropPutBool(e, CAD_PROP_CIRCLE_DIRCW, zvPropGetBool(e, CAD_PROP_CIRCLE_DIRCW) > 0 ? 0 : 1);
        break;
    default:
        break;
    }
}

// The first entity's layer stands for the whole contour. The result can be null, so callers test
// it before use.
const KsCamLayer* LayerOf(const TPpJobContour& contour)
{
    return contour.entities.empty() ? nullptr : CAM_FindCamLayer(contour.entities.front());
}

// Where the scrap lies for a contour on the layer: inside a hole, outside a part; beside an open
// contour's path on the side its layer names.
KsScrapSide ScrapOf(const KsCamLayer& layer, bool closed)
{
    // ktNone would fall through to outside or left here, so FindLeads passes over layers without a
    // kerf before it asks.
    const bool inner = layer.kerf == ktInsRight || layer.kerf == ktInsLeft;
    if (closed) return inner ? KsScrapSide::inside : KsScrapSide::outside;
    return layer.kerf == ktInsRight || layer.kerf == ktOutsLeft ? KsScrapSide::right : KsScrapSide::left;
}

struct TPpKindName {
    int32_t type;
    std::u16string_view one, many, wayOut;
};

constexpr std::u16string_view kExplodeToPolyline = u"explode * into a polyline";
constexpr std::u16string_view kExplode = u"explode * into lines and arcs";
constexpr std::u16string_view kNotACut = u"only lines, arcs, circles and polylines are cut";

// Searched by type in NotTakenNote; a kind without an entry here still gets a note, with its type
// number in place of a name.
constexpr TPpKindName kKindNames[] = {
    {CAD_ENT_POLYLINE, u"curve-fitted polyline", u"curve-fitted polylines", kExplode},
    {CAD_ENT_BLOCKREF, u"block reference", u"block references", kExplode},
    {CAD_ENT_POINT, u"point", u"points", kNotACut},
    {CAD_ENT_XLINE, u"construction line", u"construction lines", kNotACut},
    {CAD_ENT_ELLIPSE, u"ellipse", u"ellipses", kExplodeToPolyline},
    {CAD_ENT_TEXT, u"text", u"texts", kExplode},
    {CAD_ENT_TEXTWIN, u"text window", u"text windows", kNotACut},
    {CAD_ENT_CLIPRECT, u"clipping rectangle", u"clipping rectangles", kNotACut},
    {CAD_ENT_RECT, u"rectangle", u"rectangles", kExplodeToPolyline},
    {CAD_ENT_MTEXT, u"paragraph text", u"paragraph texts", kExplode},
    {CAD_ENT_ARCTEXT, u"arc text", u"arc texts", kExplode},
    {CAD_ENT_HATCH, u"hatch", u"hatches", kNotACut},
    {CAD_ENT_FACE, u"face", u"faces", kExplode},
    {CAD_ENT_MLINE, u"multiline", u"multilines", kExplode},
    {CAD_ENT_BARCODE, u"barcode", u"barcodes", kNotACut},
    {CAD_ENT_SHAPE, u"shape", u"shapes", kExplode},
    {CAD_ENT_IMAGEREF, u"image", u"images", kNotACut},
};

std::u16string LengthText(double value) { return ScFormatFloat(u"0.###", value); }

std::u16string Counted(int32_t count, std::u16string_view one, std::u16string_view many)
{
    return cuIntToStr(count) + u" " + std::u16string(count == 1 ? one : many);
}

// The way out, with "it" or "them" where it has a star.
std::u16string WayOut(std::u16string_view text, int32_t count)
{
    std::u16string way(text);
    // Only the first star is replaced, and a text without one passes unchanged, as kNotACut does.
    if (const size_t star = way.find(u'*'); star != std::u16string::npos) way.replace(star, 1, count == 1 ? u"it" : u"them");
    return way;
}

// Two ellipses give "2 ellipses on", the layer's name, then "were not cut: explode them into a
// polyline."; the count decides the noun, the verb and the pronoun together.
std::u16string NotTakenNote(int32_t type, std::u16string_view layer, int32_t count)
{
    for (const TPpKindName& kind : kKindNames) {
        if (kind.type == type)
            return Counted(count, kind.one, kind.many) + u" on " + std::u16string(layer) +
                   (count == 1 ? u" was" : u" were") + u" not cut: " + WayOut(kind.wayOut, count) + u".";
    }
    return Counted(count, u"entity", u"entities") + u" of type " + cuIntToStr(type) + u" on " + std::u16string(layer) +
           (count == 1 ? u" was" : u" were") + u" not cut: " + std::u16string(kNotACut) + u".";
}

} // namespace

void TPostProcessor::MakeJobContours()
{
    // Turning rewrites the copies in the job drawing but not their order in the block, so a second
    // pass would chain reversed entities in the old order. After this, the cutting order is that
    // of fContours and not that of the block.
    if (contoursMade) return;
    contoursMade = true;
    fContours.clear();
    turnedCount = 0;
    const double tolerance = fMinEntityDistance;
    for (ZVHANDLE e = fCADBlock ? zvBlockGetFirstEnt(fCADBlock) : 0; e != 0; e = zvBlockGetNextEnt(fCADBlock, e)) {
        // The first entity opens a contour whatever the test says, so back() is valid and no
        // contour is ever empty; the calls of front() and back() below rely on that.
        if (fContours.empty() || CAD_IsCounturStart(e, tolerance)) fContours.emplace_back();
        fContours.back().entities.push_back(e);
    }
    for (TPpJobContour& contour : fContours) {
        const ZVHANDLE first = contour.entities.front(), last = contour.entities.back();
        // Closed means that the end of the last entity meets the start of the first within the
        // machine's tolerance; a lone circle meets itself.
        contour.closed = CAD_PointsMeet(CAD_GetFigureEP_X(last), CAD_GetFigureEP_Y(last), CAD_GetFigureSP_X(first),
                                        CAD_GetFigureSP_Y(first), tolerance);
        const KsCamLayer* layer = LayerOf(contour);
        if (!contour.closed || !layer || layer->direction == edNone) continue;
        const double area = camContourArea(CutsOf(contour));
        // A positive area means counter-clockwise. A 10 by 10 square drawn clockwise has the area
        // -100: on a layer with edCCW the two sides of the comparison differ and it is turned, on
        // one with edCW it stays. A zero area shows no direction and is left alone.
        if (area == 0 || (area > 0) == (layer->direction == edCCW)) continue;
        // Both steps are needed to keep the chain joined: A to B, B to C, C to A becomes A to C, C
        // to B, B to A. Reversing only the order or only the entities would leave ends that do not
        // meet the next start.
        std::reverse(contour.entities.begin(), contour.entities.end());
        for (const ZVHANDLE e : contour.entities) Reverse(e);
        contour.turned = true;
        ++turnedCount;
    }
}

double TPostProcessor::LeadLength() const
{
    const std::optional<TDsValue> stored = ppMachineField(dm, fID, u"LeadInLength");
    double length = 0;
    if (stored && !stored->IsNull()) {
        try {
            length = ppAsDouble(*stored, u"LeadInLength");
        } catch (const EDsError&) {
            length = 0;
        }
    }
    // A value that is missing, null, not readable as a number, zero, negative or not finite ends
    // here as the default length, so a bad option does not stop the run.
    return length > 0 && std::isfinite(length) ? length : kPpDefaultLeadLength;
}

void TPostProcessor::FindLeads()
{
    KsLeadRequest request;
    request.length = LeadLength();
    // The kerf value is a full width, so a kerf of 2 gives a radius of 1; a value that is not
    // positive and finite counts as no width.
    request.kerfRadius = fKerfValue > 0 && std::isfinite(fKerfValue) ? fKerfValue / 2 : 0;
    for (TPpJobContour& contour : fContours) {
        const KsCamLayer* layer = LayerOf(contour);
        // Both flags are cleared before the layer is tested, so a contour passed over for want of
        // a layer or a kerf keeps no result of an earlier call.
        contour.hasLeads = contour.tooSmall = false;
        if (!layer || layer->kerf == ktNone) continue;
        request.scrap = ScrapOf(*layer, contour.closed);
        request.closed = contour.closed;
        // The cuts are read from the copies as they now stand, so MakeJobContours must have turned
        // them first; otherwise the leads would be placed for the wrong direction.
        const KsLeads leads = camFindLeads(CutsOf(contour), request);
        if (!leads.found) {
            contour.tooSmall = true;
            // The start named in the note is that of the contour as it is cut, after any turning.
            const ZVHANDLE first = contour.entities.front();
            runNotes.push_back(u"The contour on " + std::u16string(layer->name) + u" that starts at " +
                               LengthText(CAD_GetFigureSP_X(first)) + u", " + LengthText(CAD_GetFigureSP_Y(first)) +
                               u" was not cut: it has no room for a lead-in and a lead-out " +
                               LengthText(camLeadClearance(request)) + u" away from the part (the kerf radius and a margin).");
            continue;
        }
        contour.hasLeads = true;
        contour.leadIn = leads.in;
        contour.leadOut = leads.out;
    }
}

std::vector<std::u16string> TPostProcessor::JobNotes() const
{
    std::vector<std::u16string> notes;
    for (const TPpNotTaken& seen : notTaken) notes.push_back(NotTakenNote(seen.type, seen.layer, seen.count));
    // The verb is passed along with the noun so that both follow the count: "1 contour was" but "3
    // contours were". The count stays 0 until the contours have been made, so before the first run
    // only the notes on entities not taken can appear from this job's set-up.
    if (turnedCount > 0)
        notes.push_back(Counted(turnedCount, u"contour was", u"contours were") +
                        u" drawn against the direction of its CAM layer and cut the other way round, so that the kerf "
                        u"lies in the scrap.");
    notes.insert(notes.end(), runNotes.begin(), runNotes.end());
    return notes;
}
