// The TIN file. Its settings are one table of fields, each with the first version that stores
// it and what older files give instead; the same table writes version 11 and reads every version.
#include "engine/features/tin_file.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_file_parts.h"
#include "engine/features/tin_polygon.h"
#include "engine/features/tin_ring_sides.h"
#include "support/files/zv_replace_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr uint32_t kFirstYqVersion = 5;
constexpr uint32_t kLastOldVersion = 4;
// Texts must be shorter than these, in units. Notes, descriptions, image files and attribute
// texts are taken at any length a text record holds, so whatever the model holds reads back.
constexpr size_t kOldNoteUnits = 255;
constexpr size_t kLongTextUnits = kStreamMaxTextUnits + 1;
constexpr size_t kNoteUnits = kLongTextUnits;
constexpr size_t kFolderUnits = 1024;
constexpr size_t kNameUnits = 510;
constexpr size_t kOldRecordTextUnits = 510;
// The fewest bytes of a record, to check counts against what the file still holds.
constexpr uint32_t kPointRecordMin = 30;
constexpr uint32_t kTrianRecordBytes = 16;
constexpr uint32_t kOldRecordMin = 23;
// Versions below this carry old records after the extents; below kPointColourVersion the point
// colour is an unused 32-bit value (below kPointIdVersion absent, with an identifier before).
constexpr uint32_t kOldRecordsVersion = 3;
constexpr uint32_t kPointIdVersion = 4;
constexpr uint32_t kPointColourVersion = 11;
constexpr uint32_t kPointFilesVersion = 10;
constexpr uint32_t kBoundaryVersion = 7;

// Reads or writes one value at a time, so that one function per field serves both directions.
class TinIo {
public:
    TinIo(CYqStream& s, bool write, uint32_t v) : stream(s), writing(write), version(v) {}

    void Flag(bool& v)
    {
        if (writing)
            stream.WriteU8(v ? 1 : 0);
        else
            v = stream.ReadU8() != 0;
    }
    void Byte(int32_t& v)
    {
        if (writing)
            stream.WriteU8(static_cast<uint8_t>(v & 0xFF));
        else
            v = stream.ReadU8();
    }
    void I32(int32_t& v)
    {
        if (writing)
            stream.WriteI32(v);
        else
            v = stream.ReadI32();
    }
    void U32(uint32_t& v)
    {
        if (writing)
            stream.WriteU32(v);
        else
            v = stream.ReadU32();
    }
    void F64(double& v)
    {
        if (writing)
            stream.WriteDouble(v);
        else
            v = stream.ReadDouble();
    }
    // An optional text: a presence byte (only 1 means present), then the text.
    void OptText(std::u16string& text, size_t capacity, bool alwaysWritten = false)
    {
        if (writing) {
            const bool present = alwaysWritten || !text.empty();
            stream.WriteU8(present ? 1 : 0);
            if (present)
                stream.WriteString(text);
            return;
        }
        text.clear();
        if (stream.ReadU8() == 1)
            stream.ReadString(text, capacity);
    }
    // Two values stored as given and read back as the smaller and the larger.
    void Ordered(double& low, double& high, double& low2, double& high2)
    {
        if (writing) {
            F64(low);
            F64(low2);
            F64(high);
            F64(high2);
            return;
        }
        const double a = stream.ReadDouble(), b = stream.ReadDouble();
        const double c = stream.ReadDouble(), d = stream.ReadDouble();
        low = std::min(a, c);
        high = std::max(a, c);
        low2 = std::min(b, d);
        high2 = std::max(b, d);
    }

    CYqStream& stream;
    bool writing;
    uint32_t version;
};

struct TinField {
    uint32_t since;
    void (*io)(TinIo& io, TinSettings& s);
    // What a file older than since gives; null keeps the model's value.
    void (*absent)(TinSettings& s);
};

template <size_t I> void ViewFlag(TinIo& io, TinSettings& s)
{
    bool v = s.view[I];
    io.Flag(v);
    s.view[I] = v;
}
template <size_t I> void Colour(TinIo& io, TinSettings& s)
{
    io.U32(s.colours[I]);
}

void PointColours(TinIo& io, TinSettings& s)
{
    int32_t n = static_cast<int32_t>(s.pointColourCount);
    io.Byte(n);
    // More colours than the model has slots for make the file unreadable as a whole.
    if (static_cast<size_t>(n) > kTinPointColours) {
        io.stream.SetError();
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        io.U32(s.pointColours[static_cast<size_t>(i)]);
    s.pointColourCount = static_cast<uint32_t>(n);
}

// The settings of the file in order, from note 2 to the extents.
const TinField kTinFields[] = {
    {0, [](TinIo& io, TinSettings& s) { io.OptText(s.note2, kNoteUnits); }, nullptr},
    {10,
     [](TinIo& io, TinSettings& s) {
         io.OptText(s.imageFolder, kFolderUnits, true);
         s.imageFolder.resize(std::min(s.imageFolder.size(), kTinImageFolderKept));
     },
     nullptr},
    {0, [](TinIo& io, TinSettings& s) { io.Ordered(s.storedRect[0], s.storedRect[2], s.storedRect[1], s.storedRect[3]); },
     nullptr},
    {0, ViewFlag<kTinViewPoints>, nullptr},
    {0, ViewFlag<kTinViewNames>, nullptr},
    {6, ViewFlag<kTinViewStored>, [](TinSettings& s) { s.view[kTinViewStored] = false; }},
    {0, ViewFlag<kTinViewNumbers>, nullptr},
    {0, ViewFlag<kTinViewZ>, nullptr},
    {0, ViewFlag<kTinViewTriangles>, nullptr},
    {0, ViewFlag<kTinViewTriNumbers>, nullptr},
    {0, ViewFlag<kTinViewFill>, nullptr},
    {0, ViewFlag<kTinViewVectors>, nullptr},
    {0, ViewFlag<kTinViewIsolines>, nullptr},
    {7, ViewFlag<kTinViewBoundary>, [](TinSettings& s) { s.view[kTinViewBoundary] = true; }},
    {9, ViewFlag<kTinViewBndNumbers>, [](TinSettings& s) { s.view[kTinViewBndNumbers] = true; }},
    {0, [](TinIo& io, TinSettings& s) { io.I32(s.storedInt); }, nullptr},
    {0, [](TinIo& io, TinSettings& s) { io.F64(s.vectorScale); }, nullptr},
    {0, [](TinIo& io, TinSettings& s) { io.F64(s.isoStep); }, nullptr},
    {8, [](TinIo& io, TinSettings& s) { io.F64(s.isoBase); }, [](TinSettings& s) { s.isoBase = 0.0; }},
    {8, [](TinIo& io, TinSettings& s) { io.Byte(s.isoBold); }, [](TinSettings& s) { s.isoBold = 5; }},
    {11, PointColours, nullptr},
    {0, Colour<kTinColTriangle>, nullptr},
    {7, Colour<kTinColFill>, [](TinSettings& s) { s.colours[kTinColFill] = 0x646464; }},
    {0, Colour<kTinColTriNumber>, nullptr},
    {0, Colour<kTinColVector>, nullptr},
    {0, Colour<kTinColIsoline>, nullptr},
    {8, Colour<kTinColIsoBold>, [](TinSettings& s) { s.colours[kTinColIsoBold] = s.colours[kTinColIsoline]; }},
    {7, Colour<kTinColBoundary>, [](TinSettings& s) { s.colours[kTinColBoundary] = 0x00FFFF; }},
    {9, Colour<kTinColBndNumber>, [](TinSettings& s) { s.colours[kTinColBndNumber] = s.colours[kTinColBoundary]; }},
    {11, Colour<kTinColStepFront>, nullptr},
    {11, Colour<kTinColStepSecond>, nullptr},
    {0,
     [](TinIo& io, TinSettings& s) {
         io.Ordered(s.xmin, s.xmax, s.ymin, s.ymax);
         io.F64(s.zmin);
         io.F64(s.zmax);
     },
     nullptr},
};

void Fields(TinIo& io, TinSettings& s)
{
    for (const TinField& f : kTinFields) {
        if (io.version >= f.since)
            f.io(io, s);
        else if (f.absent)
            f.absent(s);
    }
}

// One point record in either direction.
void PointRecord(TinIo& io, CTinPoint& p)
{
    if (io.version < kPointIdVersion)
        io.stream.ReadU64();
    io.I32(p.number);
    if (io.writing) {
        io.F64(p.x);
        io.F64(p.y);
        io.F64(p.z);
    } else {
        p.x = io.stream.ReadFinite();
        p.y = io.stream.ReadFinite();
        p.z = io.stream.ReadFinite();
    }
    if (io.version >= kPointColourVersion) {
        int32_t c = p.colourIndex;
        io.Byte(c);
        p.colourIndex = static_cast<uint8_t>(c);
    } else if (io.version >= kPointIdVersion) {
        io.stream.ReadI32();
    }
    std::u16string text = p.Name();
    io.OptText(text, kNameUnits);
    p.SetName(text);
    text = p.Description();
    io.OptText(text, kLongTextUnits);
    p.SetDescription(text);
    if (io.version >= kPointFilesVersion) {
        text = p.ImageFile();
        io.OptText(text, kLongTextUnits);
        p.SetImageFile(text);
        text = p.Attributes();
        io.OptText(text, kLongTextUnits);
        p.SetAttributeText(text);
    }
}

bool CountFits(CYqStream& stream, uint32_t count, uint32_t recordBytes)
{
    if (count > stream.Remaining() / recordBytes) {
        stream.SetError();
        return false;
    }
    return true;
}

bool ReadSignature(CYqStream& stream, uint32_t& version, bool& old)
{
    char sig[kSignatureBytes] = {};
    if (!stream.Read(sig, kSignatureBytes))
        return false;
    old = std::memcmp(sig, kTinOldSignature, 5) == 0;
    if (!old && std::memcmp(sig, kTinSignature, 5) != 0)
        return false;
    version = 0;
    for (size_t i = 5; i < kSignatureBytes; ++i) {
        if (sig[i] < '0' || sig[i] > '9')
            return false;
        version = version * 10 + static_cast<uint32_t>(sig[i] - '0');
    }
    return old ? version >= 1 && version <= kLastOldVersion
               : version >= kFirstYqVersion && version <= kTinFileVersion;
}

// The whole file into a model of its own; false on any fault.
bool ReadInto(CYqStream& stream, CTinModel& m)
{
    uint32_t v = 0;
    bool old = false;
    if (!ReadSignature(stream, v, old))
        return false;
    m.fileVersion = v;
    TinIo io(stream, false, v);
    if (old)
        stream.ReadString(m.note1, kOldNoteUnits);
    else
        io.OptText(m.note1, kNoteUnits);
    Fields(io, m);
    if (v < kOldRecordsVersion) {
        const uint32_t n = stream.ReadU32();
        if (!CountFits(stream, n, kOldRecordMin))
            return false;
        std::u16string text;
        for (uint32_t i = 0; i < n && !stream.Error(); ++i) {
            stream.ReadU64();
            stream.ReadString(text, kOldRecordTextUnits);
            io.OptText(text, kOldRecordTextUnits);
            stream.ReadI32();
            stream.ReadU16();
            stream.ReadU16();
            stream.ReadI32();
        }
    }
    const uint32_t pointCount = stream.ReadU32();
    if (stream.Error() || !CountFits(stream, pointCount, kPointRecordMin))
        return false;
    std::vector<CTinPoint*> byPosition;
    byPosition.reserve(pointCount);
    int64_t nextPoint = 0;
    for (uint32_t i = 0; i < pointCount && !stream.Error(); ++i) {
        auto p = std::make_unique<CTinPoint>();
        PointRecord(io, *p);
        nextPoint = std::max<int64_t>(nextPoint, int64_t{p->number} + 1);
        byPosition.push_back(m.AdoptPoint(std::move(p)));
    }
    m.nextPoint = static_cast<uint32_t>(nextPoint);

    const uint32_t trianCount = stream.ReadU32();
    if (stream.Error() || !CountFits(stream, trianCount, kTrianRecordBytes))
        return false;
    int64_t nextTriangle = 0;
    for (uint32_t i = 0; i < trianCount && !stream.Error(); ++i) {
        const int32_t number = stream.ReadI32();
        std::array<CTinPoint*, 3> p{};
        for (CTinPoint*& q : p) {
            const int32_t at = stream.ReadI32();
            // A triangle on a point the file does not hold makes the file unreadable.
            if (at < 0 || static_cast<size_t>(at) >= byPosition.size())
                return false;
            q = byPosition[static_cast<size_t>(at)];
        }
        if ((p[2]->y - p[0]->y) * p[1]->x + (p[1]->y - p[2]->y) * p[0]->x + (p[0]->y - p[1]->y) * p[2]->x > 0.0)
            std::swap(p[1], p[2]);
        CTinTrian* t = m.AddTriangle(p[0], p[1], p[2], false);
        if (!t)
            return false;
        t->number = number;
        nextTriangle = std::max<int64_t>(nextTriangle, int64_t{number} + 1);
    }
    m.nextTriangle = static_cast<uint32_t>(nextTriangle);

    std::vector<CTinPoint*> ring;
    double distance = m.bndDistance;
    if (v >= kBoundaryVersion) {
        distance = stream.ReadDouble();
        const uint32_t n = stream.ReadU32();
        // The count is a u32 of the format: the ring is as long as the bytes that follow hold.
        if (stream.Error() || !CountFits(stream, n, 4))
            return false;
        std::unordered_map<int32_t, CTinPoint*> byNumber;
        for (CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
            byNumber.try_emplace(p->number, p);
        for (uint32_t i = 0; i < n; ++i) {
            const auto it = byNumber.find(stream.ReadI32());
            // A boundary point the file does not hold makes the file unreadable.
            if (stream.Error() || it == byNumber.end())
                return false;
            ring.push_back(it->second);
        }
    }
    // The counts must account for the whole file: bytes left over mean a count that lies.
    if (stream.Error() || stream.Remaining() != 0)
        return false;
    const bool valid = !ring.empty();
    return m.StoreBoundary(std::move(ring), valid, distance) && !stream.Error();
}

// Reads into a model of its own and hands it over only when the whole file was sound; the file is
// let go before the model takes the content.
bool ReadWhole(CYqStream& stream, CTinModel& model, const std::u16string_view* fileName)
{
    CTinModel loaded;
    // Fields an older file does not store keep the model's values.
    static_cast<TinSettings&>(loaded) = static_cast<const TinSettings&>(model);
    const bool ok = ReadInto(stream, loaded) && !stream.Error();
    if (fileName)
        stream.Close();
    if (!ok)
        return false;
    if (fileName)
        loaded.fileName = *fileName;
    model.TakeLoaded(loaded);
    return true;
}

} // namespace

bool tinWriteModel(CYqStream& stream, CTinModel& model)
{
    model.NumberPointsByPosition();
    char sig[kSignatureBytes + 1] = {};
    std::snprintf(sig, sizeof sig, "YQTIN%03u", kTinFileVersion);
    stream.Write(sig, kSignatureBytes);
    TinSettings s = model;
    TinIo io(stream, true, kTinFileVersion);
    io.OptText(s.note1, kNoteUnits);
    Fields(io, s);
    stream.WriteU32(static_cast<uint32_t>(model.PointCount()));
    for (CTinPoint* p = model.FirstPoint(); p; p = p->NextPoint())
        PointRecord(io, *p);
    stream.WriteU32(static_cast<uint32_t>(model.TrianCount()));
    for (const CTinTrian* t = model.FirstTrian(); t; t = t->NextTrian()) {
        stream.WriteI32(t->number);
        for (const CTinPoint* p : t->pt)
            stream.WriteI32(p->number);
    }
    stream.WriteDouble(model.bndDistance);
    const bool withBoundary = model.BoundaryValid();
    stream.WriteU32(withBoundary ? static_cast<uint32_t>(model.Boundary().size()) : 0);
    if (withBoundary)
        for (const CTinPoint* p : model.Boundary())
            stream.WriteI32(p->number);
    return !stream.Error();
}

bool tinReadModel(CYqStream& stream, CTinModel& model)
{
    return ReadWhole(stream, model, nullptr);
}

bool tinLoadFile(std::u16string_view fileName, CTinModel& model)
{
    CYqStream stream;
    stream.Init();
    if (!stream.OpenFile(fileName, false))
        return false;
    if (!ReadWhole(stream, model, &fileName))
        return false;
    model.UpdateExtents();
    return true;
}

bool tinSaveFile(CTinModel& model, std::u16string_view fileName, bool part)
{
    std::unique_ptr<CTinModel> copy;
    if (part) {
        copy = std::make_unique<CTinModel>();
        if (!CTinModel::CopyPart(*copy, model))
            return false;
    }
    TZvReplacement written{std::filesystem::path(std::u16string(fileName))};
    CYqStream stream;
    stream.Init();
    if (!written.Release() || !stream.OpenFile(written.Temporary().u16string(), true))
        return false;
    bool ok = tinWriteModel(stream, copy ? *copy : model);
    stream.Close();
    return ok && !stream.Error() && written.Commit();
}

bool CTinModel::CopyPart(CTinModel& target, const CTinModel& source)
{
    target.Clear();
    if (!source.bndValid || source.boundary.size() < 3)
        return false;
    const TinPolygon polygon(source);
    const std::unordered_set<const CTinPoint*> onBoundary(source.boundary.begin(), source.boundary.end());
    // The points along the boundary's sides are in its triangles: they go with the part.
    std::vector<CGePoint> corners;
    for (const CTinPoint* b : source.boundary)
        if (corners.empty() || corners.back().x != b->x || corners.back().y != b->y)
            corners.push_back({b->x, b->y});
    const TinRingSides sides(std::move(corners));
    std::unordered_map<const CTinPoint*, CTinPoint*> copies;
    for (const CTinPoint* p = source.FirstPoint(); p; p = p->NextPoint()) {
        size_t side = 0;
        double along = 0.0;
        if (!onBoundary.count(p) && !(polygon.InBox(p->x, p->y) && polygon.Contains(p->x, p->y) == kGeInside) &&
            sides.Find(p->x, p->y, side, along) != TinRingSides::Place::kSide)
            continue;
        CTinPoint* q = target.AddPoint(p->x, p->y, p->z);
        q->CopyFrom(*p);
        copies[p] = q;
    }
    for (const CTinTrian* t = source.FirstTrian(); t; t = t->NextTrian()) {
        const auto a = copies.find(t->pt[0]), b = copies.find(t->pt[1]), c = copies.find(t->pt[2]);
        if (a != copies.end() && b != copies.end() && c != copies.end())
            target.AddTriangle(a->second, b->second, c->second, false);
    }
    target.UpdateAll();
    target.view = source.view;
    target.storedInt = source.storedInt;
    target.vectorScale = source.vectorScale;
    target.isoStep = source.isoStep;
    for (const size_t i : {kTinColTriangle, kTinColFill, kTinColTriNumber, kTinColVector, kTinColIsoline,
                           kTinColBoundary, kTinColBndNumber})
        target.colours[i] = source.colours[i];
    std::vector<CTinPoint*> ring;
    for (const CTinPoint* p : source.boundary)
        ring.push_back(copies.at(p));
    return target.StoreBoundary(std::move(ring), source.bndValid, source.bndDistance);
}
