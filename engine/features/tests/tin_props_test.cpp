// Terrain properties through their handlers: the ends of every range, refused writes, wrong
// handles and the read-only identifiers.
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_props.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

namespace {

// Drives the property handlers for the terrain model, its points and its triangles through the
// shared API registers. A write loads the register or result text first and then calls the handler
// with true; a read clears the registers, calls with false and picks up the value. The handler's
// answer says whether the call was accepted, which is not the same as stored: some values out of
// range are ignored yet answered true. The tests share the one model that tinModel() returns, so
// it is cleared before and after each.
class TinPropsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m.Clear();
        // The tests count on these values: one colour in use makes index 1 the first one beyond,
        // and a step of 1.0 is what must survive a write of zero.
        m.pointColourCount = 1;
        m.isoBold = 5;
        m.isoStep = 1.0;
    }
    void TearDown() override { m.Clear(); }

    // The model handler is the default and is called with handle 0; points and triangles pass
    // their own handler and handle.
    bool PutInt(ApiHandle h, int32_t id, int32_t v, bool (*f)(ApiHandle, int32_t, int32_t, bool) = tinModelProp)
    {
        apiRegisters().integer = v;
        return f(h, id, kApiTypeInt, true);
    }
    bool PutReal(ApiHandle h, int32_t id, double v, bool (*f)(ApiHandle, int32_t, int32_t, bool) = tinModelProp)
    {
        apiRegisters().real = v;
        return f(h, id, kApiTypeReal, true);
    }
    bool PutText(ApiHandle h, int32_t id, std::u16string_view v, bool (*f)(ApiHandle, int32_t, int32_t, bool))
    {
        apiSetResultText(v);
        return f(h, id, kApiTypeText, true);
    }
    int32_t GetInt(ApiHandle h, int32_t id, bool (*f)(ApiHandle, int32_t, int32_t, bool) = tinModelProp)
    {
        // Cleared first, so that a handler that answers without setting the register cannot pass
        // on the value of an earlier write.
        apiClearValueRegisters();
        EXPECT_TRUE(f(h, id, kApiTypeInt, false)) << id;
        return apiRegisters().integer;
    }
    double GetReal(ApiHandle h, int32_t id, bool (*f)(ApiHandle, int32_t, int32_t, bool))
    {
        apiClearValueRegisters();
        EXPECT_TRUE(f(h, id, kApiTypeReal, false)) << id;
        return apiRegisters().real;
    }
    std::u16string GetText(ApiHandle h, int32_t id, bool (*f)(ApiHandle, int32_t, int32_t, bool))
    {
        apiClearValueRegisters();
        EXPECT_TRUE(f(h, id, kApiTypeText, false)) << id;
        // Copied out, because the result text is shared and the next text write replaces it.
        return std::u16string(apiResultText());
    }

    CTinModel& m = tinModel();
};

} // namespace

TEST_F(TinPropsFixture, ModelRangesAcceptTheirEndsAndRefuseBeyond)
{
    struct Case {
        int32_t id;
        int32_t value;
        bool answer;
        int32_t reads;
    };
    // The rows run in order on one model, and each reads what earlier rows left: 31 is refused, so
    // the count still reads 30. ISOBOLD differs, as 11 and 1 are answered true but the value stays
    // 10. The last ICOLPNT row leaves slot 0 current for the colour checks below.
    const Case cases[] = {
        {CAD_PROP_TIN_NCOLPNT, 0, true, 0},   {CAD_PROP_TIN_NCOLPNT, 30, true, 30},
        {CAD_PROP_TIN_NCOLPNT, 31, false, 30}, {CAD_PROP_TIN_NCOLPNT, -1, false, 30},
        {CAD_PROP_TIN_ICOLPNT, 29, true, 29},  {CAD_PROP_TIN_ICOLPNT, 30, false, 29},
        {CAD_PROP_TIN_ICOLPNT, 0, true, 0},    {CAD_PROP_TIN_ISOBOLD, 2, true, 2},
        {CAD_PROP_TIN_ISOBOLD, 10, true, 10},  {CAD_PROP_TIN_ISOBOLD, 11, true, 10},
        {CAD_PROP_TIN_ISOBOLD, 1, true, 10},   {CAD_PROP_TIN_COLTR, 0x123456, true, 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.value);
        EXPECT_EQ(PutInt(0, c.id, c.value), c.answer);
        EXPECT_EQ(GetInt(0, c.id), c.reads);
    }
    // The current slot's colour: stored while the slot is in use, the unknown colour otherwise.
    EXPECT_TRUE(PutInt(0, CAD_PROP_TIN_COLPNT, 0x010203));
    EXPECT_EQ(GetInt(0, CAD_PROP_TIN_COLPNT), 0x010203);
    // With no slot in use, the write below is answered true but dropped: once the count is 1
    // again, slot 0 still holds 0x010203 and not 0x0A0A0A.
    EXPECT_TRUE(PutInt(0, CAD_PROP_TIN_NCOLPNT, 0));
    EXPECT_EQ(GetInt(0, CAD_PROP_TIN_COLPNT), 0x0000FF);
    EXPECT_TRUE(PutInt(0, CAD_PROP_TIN_COLPNT, 0x0A0A0A));
    EXPECT_TRUE(PutInt(0, CAD_PROP_TIN_NCOLPNT, 1));
    EXPECT_EQ(GetInt(0, CAD_PROP_TIN_COLPNT), 0x010203);

    // A step of zero is ignored without an error, and the old 1.0 remains.
    EXPECT_TRUE(PutReal(0, CAD_PROP_TIN_ISOSTEP, 0.0));
    EXPECT_EQ(GetReal(0, CAD_PROP_TIN_ISOSTEP, tinModelProp), 1.0);
    EXPECT_TRUE(PutReal(0, CAD_PROP_TIN_ISOSTEP, 0.5));
    EXPECT_EQ(GetReal(0, CAD_PROP_TIN_ISOSTEP, tinModelProp), 0.5);
    // Readings below the display switches are not writable; 1802 has no handler.
    EXPECT_FALSE(PutInt(0, CAD_PROP_TIN_NPOINTS, 5));
    EXPECT_FALSE(tinModelProp(0, CAD_PROP_TIN_EMBEDDED, kApiTypeInt, false));
    EXPECT_FALSE(tinModelProp(0, 1860, kApiTypeInt, false));
    // An image folder that is too long is cut to the kept length, whereas a point name that is too
    // long is emptied.
    EXPECT_TRUE(PutText(0, CAD_PROP_TIN_IMGDIR, std::u16string(200, u'f'), tinModelProp));
    EXPECT_EQ(GetText(0, CAD_PROP_TIN_IMGDIR, tinModelProp).size(), kTinImageFolderKept);
    apiRegisters().boolean = false;
    EXPECT_TRUE(tinModelProp(0, CAD_PROP_TIN_VIEWISO, kApiTypeBool, true));
    EXPECT_FALSE(m.view[kTinViewIsolines]);
}

TEST_F(TinPropsFixture, PointAndTrianglePropertiesNeedTheirOwnHandles)
{
    CTinPoint* a = m.AddPoint(0, 0, 1);
    CTinPoint* b = m.AddPoint(0, 2, 2);
    CTinPoint* c = m.AddPoint(2, 0, 3);
    CTinTrian* t = m.AddTriangle(a, b, c, true);
    // Taken while both objects exist, so that the same handles can be tried again after the
    // deletion.
    const ApiHandle hp = a->Handle();
    const ApiHandle ht = t->Handle();
    EXPECT_EQ(GetInt(hp, CAD_PROP_TIN_PNT_I, tinPointProp), 0);
    EXPECT_FALSE(PutInt(hp, CAD_PROP_TIN_PNT_I, 5, tinPointProp));
    EXPECT_TRUE(PutReal(hp, CAD_PROP_TIN_PNT_X, 0.5, tinPointProp));
    EXPECT_EQ(a->x, 0.5);
    // Coordinates must be finite; the write is refused.
    EXPECT_FALSE(PutReal(hp, CAD_PROP_TIN_PNT_X, std::numeric_limits<double>::infinity(), tinPointProp));
    // A colour index is stored only below the colours in use; beyond, ignored but answered true.
    EXPECT_TRUE(PutInt(hp, CAD_PROP_TIN_PNT_ICOLOR, 0, tinPointProp));
    EXPECT_TRUE(PutInt(hp, CAD_PROP_TIN_PNT_ICOLOR, 1, tinPointProp));
    EXPECT_EQ(a->colourIndex, 0);
    EXPECT_TRUE(PutText(hp, CAD_PROP_TIN_PNT_ATTR, u"zero", tinPointProp));
    EXPECT_TRUE(PutText(hp, CAD_PROP_TIN_PNT_ATTR9, u"nine", tinPointProp));
    EXPECT_FALSE(PutText(hp, CAD_PROP_TIN_PNT_ATTR5, std::u16string(32, u'x'), tinPointProp));
    EXPECT_EQ(GetText(hp, CAD_PROP_TIN_PNT_ATTR9, tinPointProp), u"nine");
    EXPECT_EQ(GetText(hp, CAD_PROP_TIN_PNT_ATTR, tinPointProp), u"zero");
    m.SetImageFolder(u"C:\\pics");
    a->SetImageFile(u"a.jpg");
    // The folder has no closing backslash, so the handler puts one between it and the file name.
    EXPECT_EQ(GetText(hp, CAD_PROP_TIN_PNT_IMGFILE2, tinPointProp), u"C:\\pics\\a.jpg");
    EXPECT_FALSE(tinPointProp(hp, 720, kApiTypeInt, false));

    EXPECT_EQ(GetInt(ht, CAD_PROP_TIN_TR_I, tinTrianProp), 0);
    apiClearValueRegisters();
    // PT2 is the third corner counted from zero, so it answers with the handle of c.
    ASSERT_TRUE(tinTrianProp(ht, CAD_PROP_TIN_TR_PT2, kApiTypeHandle, false));
    EXPECT_EQ(apiRegisters().handle, c->Handle());
    EXPECT_EQ(GetReal(ht, CAD_PROP_TIN_TR_PT2Z, tinTrianProp), 3.0);
    // The triangle reads its corners live: a was moved to x = 0.5 after the triangle was made.
    EXPECT_EQ(GetReal(ht, CAD_PROP_TIN_TR_PT0X, tinTrianProp), 0.5);
    EXPECT_EQ(GetReal(ht, CAD_PROP_TIN_TR_DY, tinTrianProp), 2.0);
    // The 0x100 bit is dropped on the way in, so 0x103 is stored as 3. MARK is the lowest bit, and
    // clearing it turns 3 into 2 without touching the other flag.
    EXPECT_TRUE(PutInt(ht, CAD_PROP_TIN_TR_FLAGS, 0x103, tinTrianProp));
    EXPECT_EQ(t->flags, 3);
    apiRegisters().boolean = false;
    EXPECT_TRUE(tinTrianProp(ht, CAD_PROP_TIN_TR_MARK, kApiTypeBool, true));
    EXPECT_EQ(t->flags, 2);
    EXPECT_FALSE(PutReal(ht, CAD_PROP_TIN_TR_XC, 1.0, tinTrianProp));
    EXPECT_FALSE(tinTrianProp(ht, 762, kApiTypeInt, false));
    // Each kind refuses the other's handle, and a deleted point's handle.
    EXPECT_FALSE(tinPointProp(ht, CAD_PROP_TIN_PNT_X, kApiTypeReal, false));
    EXPECT_FALSE(tinTrianProp(hp, CAD_PROP_TIN_TR_I, kApiTypeInt, false));
    // Deleting a corner also removes the triangle that uses it, so both handles stop answering.
    EXPECT_TRUE(m.DeletePoint(a));
    EXPECT_FALSE(tinPointProp(hp, CAD_PROP_TIN_PNT_X, kApiTypeReal, false));
    EXPECT_FALSE(tinTrianProp(ht, CAD_PROP_TIN_TR_I, kApiTypeInt, false));
}
