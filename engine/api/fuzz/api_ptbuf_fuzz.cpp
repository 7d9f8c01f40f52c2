// libFuzzer target of the point-buffer and multipolygon exports: a host calls them in any order
// with any values on two buffers and two multipolygons, deleting and making them anew. No call may
// crash; a failed adding call reports 0 points; every walk reads exactly the buffer's points.
//
// Input: steps of 67 bytes: the call, which objects, a small value, then eight reals of 8 bytes.
#include "engine/api/api_ptbuf.h"
#include "include/zorvik.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Three bytes of choices and 8 reals of 8 bytes: 3 + 64.
constexpr size_t kPtbufFuzzStep = 67;
// Appending a buffer to itself doubles it: such calls stop here.
constexpr int32_t kPtbufFuzzPointsMax = 20000;
// Hatches denser than this many lines are left to the unit tests.
constexpr double kPtbufFuzzHatchLines = 20000.0;

void PtbufFuzzCheck(bool ok)
{
    if (!ok)
        std::abort();
}

// Each slot holds a live handle from the start of an input to its end: the calls that delete an
// object put a new one in the same slot at once.
struct PtbufFuzzObjects {
    std::array<ZVHANDLE, 2> buffers{};
    std::array<ZVHANDLE, 2> mpgons{};
};

int32_t PtbufFuzzCount(ZVHANDLE h)
{
    const CPtsBuffer* b = apiPtbuf(h);
    return b ? b->Points().Count() : 0;
}

// One adding call: its result, then the count it reported.
int32_t PtbufFuzzAdd(ZVHANDLE h, int32_t call, int32_t small, const double* v)
{
    // The small value is a signed byte, so the resolution runs from -640 to 635 and includes zero
    // and negative values.
    const int32_t resol = small * 5;
    const int32_t flag = small & 1;
    switch (call) {
    case 0: return zvPaint_PtbufAddPoint(h, v[0], v[1], v[2], v[3], small);
    case 1: return zvPaint_PtbufAddPoint2(h, v[0], v[1]);
    case 2: return zvPaint_PtbufAddPointP(h, v[0], v[1]);
    case 3: return zvPaint_PtbufAddLine(h, v[0], v[1], v[2], v[3]);
    case 4: return zvPaint_PtbufAddLineP(h, v[0], v[1], v[2], v[3]);
    case 5: return zvPaint_PtbufAddCircle(h, v[0], v[1], v[2], resol);
    case 6: return zvPaint_PtbufAddCircle2(h, v[0], v[1], v[2], v[3], resol);
    case 7: return zvPaint_PtbufAddCircle3(h, v[0], v[1], v[2], v[3], v[4], v[5], flag, resol);
    case 8: return zvPaint_PtbufAddArc(h, v[0], v[1], v[2], v[3], v[4], resol);
    case 9: return zvPaint_PtbufAddArc3p(h, v[0], v[1], v[2], v[3], v[4], v[5], resol);
    case 10: return zvPaint_PtbufAddArcSDE(h, v[0], v[1], v[2], v[3], v[4], resol);
    case 11: return zvPaint_PtbufAddArcSDAR(h, v[0], v[1], v[2], v[3], v[4], resol);
    case 12: return zvPaint_PtbufAddArcSER(h, v[0], v[1], v[2], v[3], v[4], flag, resol);
    case 13: return zvPaint_PtbufAddArcSEL(h, v[0], v[1], v[2], v[3], v[4], flag, resol);
    case 14: return zvPaint_PtbufAddArcSEA(h, v[0], v[1], v[2], v[3], v[4], resol);
    case 15: return zvPaint_PtbufAddArcSEB(h, v[0], v[1], v[2], v[3], v[4], resol);
    case 16: return zvPaint_PtbufAddArcCSE(h, v[0], v[1], v[2], v[3], v[4], v[5], flag, resol);
    case 17: return zvPaint_PtbufAddArcCSA(h, v[0], v[1], v[2], v[3], v[4], resol);
    case 18: return zvPaint_PtbufAddArcCSL(h, v[0], v[1], v[2], v[3], v[4], flag, resol);
    case 19: return zvPaint_PtbufAddArcCRAA(h, v[0], v[1], v[2], v[3], v[4], flag, resol);
    case 20: return zvPaint_PtbufAddEllipse(h, v[0], v[1], v[2], v[3], v[4], v[5], v[6], resol);
    case 21: return zvPaint_PtbufAddEllipse2(h, v[0], v[1], v[2], v[3], resol);
    case 22: return zvPaint_PtbufAddRect(h, v[0], v[1], v[2], v[3], v[4], v[5], resol);
    case 23: return zvPaint_PtbufAddRect2(h, v[0], v[1], v[2], v[3], v[4], resol);
    case 24: return zvPaint_PtbufAddRect3(h, v[0], v[1], v[2], v[3], v[4], small, v[5], resol);
    // The remainder keeps the sign, giving -3 to 3, and the flag arrives as 0 or 4 rather than 0
    // or 1.
    case 25: return zvPaint_PtbufAddWline(h, v[0], v[1], v[2], v[3], v[4], small % 4, small & 4, resol);
    // Not reached while kPtbufFuzzAdds matches the cases above. If the constant grew without a new
    // case, the -1 would fail the caller's check that a result is 0 or 1.
    default: return -1;
    }
}
// Call numbers below this go to PtbufFuzzAdd, the rest to PtbufFuzzOther with this subtracted.
constexpr int32_t kPtbufFuzzAdds = 26;

// The other calls; false for a call number they do not have.
bool PtbufFuzzOther(PtbufFuzzObjects& o, int32_t call, uint8_t which, int32_t small, const double* v)
{
    // The low four bits pick one object each. With 6 (binary 0110) they are buffer 0, buffer 1,
    // multipolygon 1 and multipolygon 0. Both picks of a kind may name the same object, so calls
    // also run with one object as both arguments.
    const ZVHANDLE b = o.buffers[which & 1];
    const ZVHANDLE b2 = o.buffers[(which >> 1) & 1];
    const ZVHANDLE m = o.mpgons[(which >> 2) & 1];
    const ZVHANDLE m2 = o.mpgons[(which >> 3) & 1];
    double x = 0.0, y = 0.0, p1 = 0.0, p2 = 0.0;
    int32_t n = 0;
    switch (call) {
    case 0:
        // The sum is the size after the append, also when both are the same buffer: 9,000 points
        // appended to themselves give 18,000 and are let through, 12,000 would give 24,000 and are
        // not.
        if (PtbufFuzzCount(b) + PtbufFuzzCount(b2) < kPtbufFuzzPointsMax)
            zvPaint_PtbufAddPtbuf(b, b2);
        return true;
    case 1: zvPaint_PtbufGetPoint(b, small, &x, &y); return true;
    case 2: zvPaint_PtbufGetPoint2(b, small, &x, &y, &p1, &p2, &n); return true;
    case 3:
        // Bit 4 of the choice byte decides whether the second buffer or handle 0 is passed.
        if (PtbufFuzzCount(b) < 2000)
            zvPaint_PtbufInterpolate(b, small & 1, (which & 16) ? b2 : 0, small >> 1, small);
        return true;
    case 4: zvPaint_PtbufMove(b, v[0], v[1]); return true;
    case 5: zvPaint_PtbufRotate(b, v[0], v[1], v[2]); return true;
    case 6: zvPaint_PtbufScale(b, v[0], v[1], v[2], v[3]); return true;
    case 7: zvPaint_PtbufMirror(b, v[0], v[1], v[2], v[3]); return true;
    case 8: zvPaint_PtbufCopy(b, b2); return true;
    case 9: zvPaint_PtbufClear(b); return true;
    case 10:
        zvPaint_DeletePtbuf(b);
        // The new handle replaces the deleted one straight away; the walks after this step and the
        // deletions at the end both require a live buffer.
        o.buffers[which & 1] = zvPaint_CreatePtbuf();
        return true;
    case 11: zvPaint_MpgonAddPgon(m, b); return true;
    case 12: zvPaint_MpgonMove(m, v[0], v[1]); return true;
    case 13: zvPaint_MpgonRotate(m, v[0], v[1], v[2]); return true;
    case 14: zvPaint_MpgonScale(m, v[0], v[1], v[2], v[3]); return true;
    case 15: zvPaint_MpgonMirror(m, v[0], v[1], v[2], v[3]); return true;
    case 16: zvPaint_MpgonCopy(m, m2); return true;
    case 17: zvPaint_MpgonClear(m); return true;
    case 18: {
        const CGeRect box = apiMpgon(m) ? apiMpgon(m)->Box() : CGeRect{};
        // The box's diagonal over the spacing estimates the number of hatch lines: a diagonal of
        // 100 at spacing 0.01 gives 10,000 and runs, at 0.001 it gives 100,000 and is skipped. The
        // negated comparison matters: a NaN spacing compares false, so it still reaches the
        // export, as a negative one does. The target's polygon count is limited too, since
        // repeated hatches may fill it.
        const double span = std::hypot(box.right - box.left, box.top - box.bottom);
        if (!(span / v[0] > kPtbufFuzzHatchLines) && apiMpgon(m2) && apiMpgon(m2)->Polygons().Count() < 20000)
            zvPaint_HatchGen(m, m2, v[0], v[1], v[2]);
        return true;
    }
    case 19: {
        // One digit, then any code unit. A small value of 0 ends the text after the digit, and -1
        // becomes the unit 0xFFFF.
        const char16_t text[] = {static_cast<char16_t>('0' + (which % 10)), static_cast<char16_t>(small), 0};
        zvPaint_MpgonAddBarcode(m, small, v[0], v[1], v[2], v[3], reinterpret_cast<const ZVCHAR*>(text));
        return true;
    }
    case 20:
        zvPropGetFloat(m, CAD_PROP_MPGON_XMIN + (small & 7));
        // A global setting that stays in force for the later steps of this input.
        zvPropPutBool(0, CAD_PROP_G_PTBUFCLR, small & 1);
        return true;
    case 21:
        zvPaint_DeleteMpgon(m);
        o.mpgons[(which >> 2) & 1] = zvPaint_CreateMpgon();
        return true;
    default: return false;
    }
}

// Every walk reads the buffer's points in order, both ways.
void PtbufFuzzWalk(ZVHANDLE h)
{
    const CPtsBuffer* buffer = apiPtbuf(h);
    PtbufFuzzCheck(buffer != nullptr);
    int32_t forward = 0;
    double x = 0.0, y = 0.0;
    // Mode 0 starts at the first point and 1 goes on; below, 2 starts at the last and 3 goes back.
    // An empty buffer ends both walks at once with a count of 0.
    for (int32_t ok = zvPaint_PtbufGetPoint(h, 0, &x, &y); ok; ok = zvPaint_PtbufGetPoint(h, 1, &x, &y))
        ++forward;
    int32_t backward = 0;
    // Null is passed for the outputs that are not wanted, so the export is also tried without
    // them.
    for (int32_t ok = zvPaint_PtbufGetPoint2(h, 2, &x, &y, nullptr, nullptr, nullptr); ok;
         ok = zvPaint_PtbufGetPoint2(h, 3, &x, &y, nullptr, nullptr, nullptr))
        ++backward;
    PtbufFuzzCheck(forward == buffer->Points().Count() && backward == forward);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PtbufFuzzObjects o;
    for (ZVHANDLE& b : o.buffers)
        b = zvPaint_CreatePtbuf();
    for (ZVHANDLE& m : o.mpgons)
        m = zvPaint_CreateMpgon();
    for (size_t at = 0; at + kPtbufFuzzStep <= size; at += kPtbufFuzzStep) {
        const uint8_t* step = data + at;
        // 26 adding calls and the 22 cases of PtbufFuzzOther make 48 numbers: byte 50 gives call
        // 2, an add, and byte 40 gives other call 14, the scaling of a multipolygon. The 22 must
        // follow that switch, as a number beyond its cases returns false and aborts.
        const int32_t call = step[0] % (kPtbufFuzzAdds + 22);
        const uint8_t which = step[1];
        const int32_t small = static_cast<int8_t>(step[2]);
        // The reals are raw input bits, so NaN, infinities and huge values occur.
        double v[8];
        std::memcpy(v, step + 3, sizeof(v));
        if (call < kPtbufFuzzAdds) {
            const ZVHANDLE b = o.buffers[which & 1];
            const int32_t before = PtbufFuzzCount(b);
            const int32_t result = PtbufFuzzAdd(b, call, small, v);
            // Read right after the add, before another call can change this global count.
            const int32_t added = zvPropGetInt(0, CAD_PROP_G_PTBUFNEWPTS);
            PtbufFuzzCheck(result == 0 || result == 1);
            PtbufFuzzCheck(result == 1 ? added >= 0 : added == 0);
            // Only an upper bound: the buffer may end with fewer points than the old count plus
            // the reported one.
            PtbufFuzzCheck(PtbufFuzzCount(b) <= before + added);
        } else {
            PtbufFuzzCheck(PtbufFuzzOther(o, call - kPtbufFuzzAdds, which, small, v));
        }
        // Both buffers are walked after every step, so a call that damages the one it was not
        // given is noticed too.
        for (const ZVHANDLE b : o.buffers)
            PtbufFuzzWalk(b);
    }
    // Each deletion must answer 1, which also proves that no step lost or deleted an object behind
    // its slot.
    for (const ZVHANDLE b : o.buffers)
        PtbufFuzzCheck(zvPaint_DeletePtbuf(b) == 1);
    for (const ZVHANDLE m : o.mpgons)
        PtbufFuzzCheck(zvPaint_DeleteMpgon(m) == 1);
    // The setting outlives this input; it is put to 0 so that the next one does not inherit what
    // case 20 stored.
    zvPropPutBool(0, CAD_PROP_G_PTBUFCLR, 0);
    return 0;
}
