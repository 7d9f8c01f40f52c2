// The layer record and the layer states in the drawing file: round trips by file version, the
// colours a file may not give a layer, unknown linetypes, damaged counts and cut records.
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/tests/db_file_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The file version under which the tests read back bytes exactly as the engine writes them now.
constexpr int32_t kLayerFileVersion = 147;

// Runs the writer over a 64 KiB buffer and returns just the bytes written. The error check comes
// before Close, so a writer that runs out of room is reported here and not as a puzzling load
// failure.
Bytes Write(const std::function<void(CYqStream&)>& writer)
{
    Bytes bytes(1 << 16);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    writer(out);
    EXPECT_FALSE(out.Error());
    bytes.resize(out.Close());
    return bytes;
}

// The bytes are taken by value because the stream wants writable memory. The version must be set
// before the reader runs, since it decides which fields are expected.
bool Read(Bytes bytes, int32_t version, const std::function<bool(CYqStream&)>& reader)
{
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    in.SetFileVersion(version);
    return reader(in);
}

// The layer's values all differ from each other, so two fields read in the wrong order are
// noticed. Both reserved numbers are exact in binary, which allows comparing them with plain
// equality after a round trip.
class DbLayerFile : public ::testing::Test {
protected:
    DbLayerFile()
    {
        dashed = drw.Linetypes().AddLinetype(u"Dashed");
        layer = drw.Layers().AddLayer(u"Cut", 0x00123456u, dashed, 50);
        layer->SetFillColor(0x80000003u);
        layer->reserved1 = 1.5;
        layer->reserved2 = -2.25;
        layer->SetLocked(true);
    }

    Bytes WriteLayer() const
    {
        return Write([this](CYqStream& s) { EXPECT_TRUE(layer->Save(s)); });
    }

    ZvDbDrawing drw;
    ZvDbLinetype* dashed = nullptr;
    ZvDbLayer* layer = nullptr;
};

} // namespace

TEST_F(DbLayerFile, RecordRoundTripsByVersion)
{
    const Bytes current = WriteLayer();
    // The size of the common part tells where the layer's own fields begin: the colour takes the
    // four bytes at commonSize and the fill colour the next four.
    const size_t commonSize = Write([this](CYqStream& s) { layer->SaveCommon(s); }).size();
    // A file older than 109 has no fill colour after the colour.
    Bytes old = current;
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(commonSize + 4),
              old.begin() + static_cast<std::ptrdiff_t>(commonSize + 8));

    struct Case {
        int32_t version;
        const Bytes* bytes;
        uint32_t fillColor;
    };
    // Version 109 is the first with a stored fill colour and 108 the last without. For 108 the
    // fill colour is expected to equal the layer colour 0x00123456.
    for (const Case& c : {Case{kLayerFileVersion, &current, 0x80000003u}, Case{109, &current, 0x80000003u},
                          Case{108, &old, 0x00123456u}}) {
        // Resetting the counter shows at the end of the pass that Load itself raised it to the
        // identifier it read, so that later identifiers do not collide.
        drw.readCounter = 0;
        ZvDbLayer loaded(drw);
        ASSERT_TRUE(Read(*c.bytes, c.version, [&](CYqStream& s) { return loaded.Load(s); })) << c.version;
        EXPECT_EQ(loaded.Name(), u"Cut");
        EXPECT_EQ(loaded.id, layer->id);
        EXPECT_EQ(loaded.Color(), 0x00123456u);
        EXPECT_EQ(loaded.FillColor(), c.fillColor) << c.version;
        EXPECT_EQ(loaded.Linetype(), dashed);
        EXPECT_EQ(loaded.Lineweight(), 50);
        EXPECT_EQ(loaded.reserved1, 1.5);
        EXPECT_EQ(loaded.reserved2, -2.25);
        EXPECT_TRUE(loaded.IsLocked());
        EXPECT_EQ(drw.readCounter, layer->id);
    }
}

TEST_F(DbLayerFile, ReaderRecordTakesNegativeLineweightAndTheReservedMark)
{
    layer->SetLineweight(-3);
    // The name "0" is what makes the record read back as reserved.
    ASSERT_TRUE(drw.Layers().RenameLayer(layer, u"0"));
    const Bytes bytes = WriteLayer();
    ZvDbLayer* loaded = drw.Layers().ReadRecord();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(Read(bytes, kLayerFileVersion, [&](CYqStream& s) { return loaded->Load(s); }));
    EXPECT_EQ(loaded->Lineweight(), -3);
    EXPECT_TRUE(loaded->IsReserved());
    // The record being read carries the same identifier as the layer already in the table, yet the
    // lookup must go on finding the original.
    EXPECT_EQ(drw.Layers().FindById(layer->id), layer);
}

TEST_F(DbLayerFile, ByLayerOrByBlockColourFromAFileBecomesIndex7)
{
    const size_t commonSize = Write([this](CYqStream& s) { layer->SaveCommon(s); }).size();
    for (const uint32_t stored : {kDbColorByLayer, kDbColorByBlock}) {
        Bytes bytes = WriteLayer();
        // Writes the same four-byte value twice, low byte first, over the colour and then the fill
        // colour. For i = 5 the shift is 8, the second byte of the fill colour.
        for (size_t i = 0; i < 8; ++i)
            bytes[commonSize + i] = static_cast<uint8_t>(stored >> (8 * (i % 4)));
        ZvDbLayer loaded(drw);
        ASSERT_TRUE(Read(bytes, kLayerFileVersion, [&](CYqStream& s) { return loaded.Load(s); }));
        EXPECT_EQ(loaded.Color(), kLayerDefaultColor);
        EXPECT_NE(loaded.FillColor(), kDbColorByLayer);
    }
}

TEST_F(DbLayerFile, UnknownLinetypeAndCutRecordsFail)
{
    const Bytes bytes = WriteLayer();
    // This drawing has no linetype "Dashed", so the layer cannot be resolved there. The load must
    // fail and not fall back to another linetype.
    ZvDbDrawing other;
    ZvDbLayer stranger(other);
    EXPECT_FALSE(Read(bytes, kLayerFileVersion, [&](CYqStream& s) { return stranger.Load(s); }));

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ZvDbLayer loaded(drw);
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(Read(part, kLayerFileVersion, [&](CYqStream& s) { return loaded.Load(s); })) << cut;
    }
}

TEST_F(DbLayerFile, LayerStatesRoundTrip)
{
    ZvDbLayer* mark = drw.Layers().AddLayer(u"Mark");
    ZvLayStates* state = drw.Layers().NewLayerState();
    state->id = 77;
    state->SetName(u"Cutting only");
    // The three booleans are on, locked and printed, in that order. The two entries use opposite
    // values, so a mix-up of neighbours cannot pass.
    state->entries.push_back({layer->id, true, true, false, 0x80000001u, 35});
    state->entries.push_back({mark->id, false, false, true, 0x00ABCDEFu, -3});
    // A second state without entries checks that an empty list is written and read as well.
    drw.Layers().NewLayerState()->id = 78;

    const Bytes bytes = Write([&](CYqStream& s) { drw.Layers().SaveLayerStates(s); });
    ZvDbLayerTable& target = drw.Layers();
    // The states are read back into the drawing that wrote them, so the originals go first.
    // Otherwise the checks below could be looking at them.
    while (target.FirstState())
        target.LayerStates().DeleteLast();
    ASSERT_TRUE(Read(bytes, kLayerFileVersion, [&](CYqStream& s) { return target.LoadLayerStates(s); }));

    ASSERT_EQ(target.LayerStates().Count(), 2u);
    const ZvLayStates* read = target.FirstState();
    EXPECT_EQ(read->id, 77u);
    EXPECT_EQ(read->Name(), u"Cutting only");
    ASSERT_EQ(read->entries.size(), 2u);
    const ZvLayStateEntry& first = read->entries[0];
    EXPECT_EQ(first.layerId, layer->id);
    EXPECT_TRUE(first.on);
    EXPECT_TRUE(first.locked);
    EXPECT_FALSE(first.printed);
    EXPECT_EQ(first.color, 0x80000001u);
    EXPECT_EQ(first.lineweight, 35);
    EXPECT_EQ(read->entries[1].color, 0x00ABCDEFu);
    EXPECT_EQ(read->entries[1].lineweight, -3);
    EXPECT_TRUE(read->NextState()->entries.empty());
}

TEST_F(DbLayerFile, CleaningKeepsTheFirstOfEachIdentifierAndKnownLayersOnly)
{
    ZvDbLayerTable& layers = drw.Layers();
    // A fresh identifier from the drawing belongs to no layer, so it stands for a layer that has
    // been deleted.
    const uint64_t gone = drw.NextId();
    // Of the identifiers 5, 0, 5 and 6, cleaning drops the zero and the repeated 5 and leaves 5
    // and 6.
    for (const uint64_t stateId : {5u, 0u, 5u, 6u}) {
        ZvLayStates* s = layers.NewLayerState();
        s->id = stateId;
        // The new state is already counted here, so a count of 1 marks the first pass. The name
        // tells the two states with identifier 5 apart afterwards.
        s->SetName(stateId == 5 && layers.LayerStates().Count() == 1 ? u"first" : u"other");
        s->entries.push_back({gone, true, false, true, kLayerDefaultColor, -3});
        s->entries.push_back({layer->id, false, false, true, kLayerDefaultColor, -3});
    }
    layers.CleanLayerStates();
    ASSERT_EQ(layers.LayerStates().Count(), 2u);
    EXPECT_EQ(layers.FirstState()->Name(), u"first");
    EXPECT_EQ(layers.FirstState()->NextState()->id, 6u);
    for (const ZvLayStates* s = layers.FirstState(); s; s = s->NextState()) {
        ASSERT_EQ(s->entries.size(), 1u);
        EXPECT_EQ(s->entries[0].layerId, layer->id);
    }
}

TEST_F(DbLayerFile, DamagedLayerStatesFailAndAddNothing)
{
    ZvLayStates* state = drw.Layers().NewLayerState();
    state->id = 9;
    state->entries.push_back({layer->id, true, false, true, kLayerDefaultColor, -3});
    const Bytes good = Write([&](CYqStream& s) { drw.Layers().SaveLayerStates(s); });
    // The state just written stays in the table, so the count is not zero and a failed load that
    // cleared the table would be caught too.
    const size_t before = drw.Layers().LayerStates().Count();

    for (size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(Read(part, kLayerFileVersion, [&](CYqStream& s) { return drw.Layers().LoadLayerStates(s); }))
            << cut;
        EXPECT_EQ(drw.Layers().LayerStates().Count(), before);
    }

    // Negative counts, and an entry count far beyond the bytes, fail without allocating for it.
    const Bytes negativeStates = Write([](CYqStream& s) { s.WriteI32(-1); });
    EXPECT_FALSE(Read(negativeStates, kLayerFileVersion, [&](CYqStream& s) { return drw.Layers().LoadLayerStates(s); }));
    for (const int32_t entries : {-5, 0x7FFFFFFF}) {
        // A state is written by hand: one state, its identifier, its name and an entry count with
        // no entries behind it. Reserving memory for 0x7FFFFFFF entries before checking the bytes
        // left would ask for many gigabytes.
        const Bytes bytes = Write([entries](CYqStream& s) {
            s.WriteI32(1);
            s.WriteU64(3);
            s.WriteString(u"x");
            s.WriteI32(entries);
        });
        EXPECT_FALSE(Read(bytes, kLayerFileVersion, [&](CYqStream& s) { return drw.Layers().LoadLayerStates(s); }));
        EXPECT_EQ(drw.Layers().LayerStates().Count(), before);
    }
}

TEST(DbLayerStatesInFile, StatesTravelWithTheDrawingAndNeverOutliveAClear)
{
    ZvDbDrawing source;
    source.InitNew();
    ZvDbLayer* cut = source.Layers().AddLayer(u"Cut");
    ASSERT_NE(cut, nullptr);
    ZvLayStates* state = source.Layers().NewLayerState();
    state->id = source.NextId();
    state->SetName(u"Cutting only");
    state->entries.push_back({cut->id, false, true, true, 0x00112233u, 25});
    state->entries.push_back({source.Layers().FirstLayer()->id, true, false, false, 0x80000007u, -3});

    // The first call, with no buffer, only measures; the second writes into a buffer of that size
    // and must return the same length.
    Bytes bytes(source.MeasureStream(nullptr, 0));
    ASSERT_EQ(source.MeasureStream(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());

    // The target's own state belongs to the drawing it held before and goes with it.
    ZvDbDrawing target;
    target.InitNew();
    // This state must be gone after the load, so the expected count is 1 and not 2.
    target.Layers().NewLayerState()->id = target.NextId();
    ASSERT_TRUE(target.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_EQ(target.Layers().LayerStates().Count(), 1u);
    const ZvLayStates* read = target.Layers().FirstState();
    EXPECT_EQ(read->id, state->id);
    EXPECT_EQ(read->Name(), u"Cutting only");
    ASSERT_EQ(read->entries.size(), 2u);
    EXPECT_EQ(read->entries[0].layerId, cut->id);
    EXPECT_FALSE(read->entries[0].on);
    EXPECT_EQ(read->entries[0].lineweight, 25);

    // Starting a new drawing must also drop the states that came from the file.
    target.InitNew();
    EXPECT_EQ(target.Layers().LayerStates().Count(), 0u);
}

TEST(DbLayerStatesInFile, NewDrawingsLayerZeroIsWhiteContinuousAndDefaultWeight)
{
    ZvDbDrawing drw;
    drw.InitNew();
    const ZvDbLayer* zero = drw.Layers().FirstLayer();
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->Name(), u"0");
    EXPECT_EQ(zero->Color(), 0x80000007u);
    EXPECT_EQ(zero->Lineweight(), -3);
    ASSERT_NE(zero->Linetype(), nullptr);
    EXPECT_EQ(zero->Linetype()->Name(), u"Continuous");
}
