// The macros' look-ups on the machines database in memory (found and missing macros and fields of
// every kind, the current rows they move) and the drawing into a preview drawing of the engine.
#include "app/cam/macro_manager.h"

#include "app/cam/cad_figures.h"
#include "app/cam/tests/macro_memory_db.h"
#include "app/cam/tests/pp_memory_db.h"
#include "app/shell/ks_engine_attach.h"
#include "platform/scripter/scrtl.h"

#include <cmath>
#include <functional>

namespace {

// Plate (id 5) and Ring (id 9), each with fields of every kind; no other macro.
class MacroLookups : public PpMemoryDatabase {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the macros are inserted through dm, which comes from
        // it.
        PpMemoryDatabase::SetUp();
        mmInsertTestMacros(dm);
        // The look-ups take no data module as an argument, so they are pointed at the fixture's dm
        // here.
        mmSetDataModule(&dm);
    }
    void TearDown() override
    {
        // The look-ups let go of dm before the base fixture takes the database down, so they are
        // not left pointing at it.
        mmSetDataModule(nullptr);
        PpMemoryDatabase::TearDown();
    }
};

TEST_F(MacroLookups, MacrosAreFoundByIdAndByNameIgnoringCaseAndMissingOnesGiveTheSentinels)
{
    EXPECT_EQ(mmGetMacroName(9), u"Ring");
    EXPECT_EQ(mmGetMacroName(6), u"INVALID_STRING_VALUE");
    EXPECT_EQ(mmGetMacroID(u"pLATE"), 5);
    // An id that cannot be found is this large negative number, the same value a missing integer
    // field gives below.
    EXPECT_EQ(mmGetMacroID(u"Square"), -111111111111111LL);
    EXPECT_EQ(mmGetMacroID(u""), -111111111111111LL);
}

TEST_F(MacroLookups, FieldsOfEveryKindAnswerForTheirMacroAndMissingOnesGiveTheirOwnValues)
{
    // Taken before the first look-up: a missing date-time field answers with the current time,
    // which can then be checked to lie between this moment and a later one.
    const double before = ScNowDateTime();
    struct Case {
        int32_t id;
        const char16_t* field;
        double number;       // float, integer (as double) and date-time look-ups
        const char16_t* text; // string look-up
    };
    // Plate holds 'Width' = 120.5 and, inserted later, 'width' = 1, so a look-up that took the
    // last match would give 1. 'Nothing' exists with a NULL value and reads as 0 or empty text,
    // not as a missing field.
    const Case cases[] = {
        {5, u"Width", 120.5, u"120.5"},
        {5, u"WIDTH", 120.5, u"120.5"}, // the first row of that name wins
        {9, u"width", 30, u"30"},
        {5, u"When", 45658.5, u"45658.5"},
        {5, u"Nothing", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DsToUtf8(c.field));
        EXPECT_DOUBLE_EQ(mmGetFloatFieldValue(c.id, c.field), c.number);
        EXPECT_DOUBLE_EQ(mmGetDateTimeFieldValue(c.id, c.field), c.number);
        EXPECT_EQ(mmGetStringFieldValue(c.id, c.field), c.text);
    }
    EXPECT_EQ(mmGetIntegerFieldValue(5, u"count"), 7);
    // Nine thousand million is beyond a 32-bit integer (at most 2147483647), so the value has to
    // stay 64 bits wide all the way.
    EXPECT_EQ(mmGetIntegerFieldValue(5, u"Big"), 9000000000LL);
    EXPECT_EQ(mmGetIntegerFieldValue(5, u"Nothing"), 0);

    // Missing macro (id 6) or missing field: each kind its own value.
    for (const int32_t id : {6, 5}) {
        SCOPED_TRACE(id);
        EXPECT_DOUBLE_EQ(mmGetFloatFieldValue(id, u"Depth"), -1e-13);
        EXPECT_EQ(mmGetIntegerFieldValue(id, u"Depth"), -111111111111111LL);
        EXPECT_EQ(mmGetStringFieldValue(id, u"Depth"), u"");
        const double now = mmGetDateTimeFieldValue(id, u"Depth");
        EXPECT_GE(now, before);
        EXPECT_LE(now, ScNowDateTime());
        // As a variant, a missing field is empty text, while a field that is there with NULL gives
        // a null value, as the last check of this test shows.
        EXPECT_EQ(mmGetVariantFieldValue(id, u"Depth"), TDsValue::Text(u""));
    }
    EXPECT_EQ(mmGetVariantFieldValue(5, u"Label"), TDsValue::Text(u"Hello"));
    EXPECT_TRUE(mmGetVariantFieldValue(5, u"Nothing").IsNull());
}

TEST_F(MacroLookups, AValueThatIsNoNumberIsADataErrorNamingTheField)
{
    // 'twelve' is no number at all, '120.5' is a number but not a whole one, so the integer
    // look-up must refuse it instead of rounding, and 'Hello' is no date.
    const std::function<void()> reads[] = {
        [] { mmGetFloatFieldValue(5, u"Bad"); },
        [] { mmGetIntegerFieldValue(5, u"Bad"); },
        [] { mmGetIntegerFieldValue(5, u"Width"); },
        [] { mmGetDateTimeFieldValue(5, u"Label"); },
    };
    for (const auto& read : reads) {
        try {
            read();
            // Records the failure without leaving the loop, so the remaining reads are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const EDsError& e) {
            EXPECT_NE(e.Text().find(u"\" of "), std::u16string::npos);
        }
    }
}

TEST_F(MacroLookups, AFoundMacroBecomesCurrentAndAMissingOneMovesNothing)
{
    // Plate is current at the start because mmInsertTestMacros puts the table on its first row.
    EXPECT_EQ(mmGetCurrMacroID(), 5);
    // Reading a field of Ring moves both tables: the macros to id 9 and the fields to the row that
    // was found.
    EXPECT_EQ(mmGetStringFieldValue(9, u"Label"), u"Ring label");
    EXPECT_EQ(mmGetCurrMacroID(), 9);
    EXPECT_EQ(mmGetCurrMacroName(), u"Ring");
    EXPECT_EQ(dm.tblMacroFields.FieldByName(u"FieldName").AsString(), u"Label");

    EXPECT_DOUBLE_EQ(mmGetFloatFieldValue(6, u"Width"), -1e-13);
    EXPECT_EQ(mmGetCurrMacroID(), 9);
    EXPECT_EQ(mmGetMacroName(6), u"INVALID_STRING_VALUE");
    EXPECT_EQ(mmGetCurrMacroID(), 9);
    // A missing field leaves its macro current.
    EXPECT_EQ(mmGetStringFieldValue(5, u"Depth"), u"");
    EXPECT_EQ(mmGetCurrMacroName(), u"Plate");
    // A look-up by name moves the current row too, here from Plate back to Ring.
    EXPECT_EQ(mmGetMacroID(u"ring"), 9);
    EXPECT_EQ(mmGetCurrMacroID(), 9);
}

TEST_F(MacroLookups, TheCurrentMacroOfAnEmptyTableIsNoneAndWithoutTablesTheLookUpsFail)
{
    dm.FDConnection1.ExecuteScript(u"DELETE FROM MacroFields; DELETE FROM Macros;");
    // The rows were deleted by SQL on the connection, so the table is read again before the
    // look-ups use it.
    dm.tblMacros.Refresh();
    // With no row to stand on the id is 0, not the negative sentinel of a failed search.
    EXPECT_EQ(mmGetCurrMacroID(), 0);
    EXPECT_EQ(mmGetCurrMacroName(), u"");
    EXPECT_EQ(mmGetMacroName(5), u"INVALID_STRING_VALUE");
    mmSetDataModule(nullptr);
    // The error is expected just when frmdmMain is not set either.
    if (!frmdmMain) {
        EXPECT_THROW(mmGetCurrMacroID(), ECamError);
    }
}

// A preview drawing (and window) of the engine that the drawing routines work on.
class MacroPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ksAttachEngine();
        zvInitialize();
    }
    void SetUp() override
    {
        drawing = zvCreateDrawing();
        // No window is needed to add entities, so it is 0 here; the zoom test sets its own.
        mmSetPreview(drawing, 0);
    }
    void TearDown() override
    {
        // The preview is cleared before its drawing is deleted, so the drawing routines keep no
        // handle to a deleted drawing.
        mmSetPreview(0, 0);
        zvDeleteDrawing(drawing);
    }
    ZVHANDLE drawing = 0;
};

TEST_F(MacroPreview, EntitiesAreAddedToThePreviewsFirstBlockAsGiven)
{
    const ZVHANDLE line = mmAddLine(0, 0, 10, 5);
    ASSERT_NE(line, 0u);
    // The drawing is still empty before this line, so the new entity must be the first one of the
    // block.
    EXPECT_EQ(zvBlockGetFirstEnt(zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK)), line);
    EXPECT_DOUBLE_EQ(CAD_GetFigureEP_X(line), 10);
    EXPECT_DOUBLE_EQ(CAD_GetFigureEP_Y(line), 5);

    const ZVHANDLE circle = mmAddCircle(3, 4, 2.5, 0);
    ASSERT_NE(circle, 0u);
    EXPECT_DOUBLE_EQ(CAD_GetFigureCP_X(circle), 3);
    EXPECT_DOUBLE_EQ(CAD_GetFigureRadius(circle), 2.5);

    // The arc cosine of 0 is a quarter turn in radians; going from 0 to minus that on radius 5
    // ends at Y = 5 * sin(-90°) = -5.
    const double quarter = std::acos(0.0);
    const ZVHANDLE arc = mmAddArc(0, 0, 5, 0, -quarter); // clockwise from (5, 0) to (0, -5)
    ASSERT_NE(arc, 0u);
    EXPECT_NEAR(CAD_GetFigureEP_Y(arc), -5, 1e-9);
    EXPECT_EQ(CAD_GetFigureDirection(arc), edCW);

    // The three points lie on the circle of radius 10 around the origin, which gives the radius
    // and centre expected below.
    const ZVHANDLE arc3 = mmAddArc3P(10, 0, 0, 10, -10, 0);
    ASSERT_NE(arc3, 0u);
    EXPECT_NEAR(CAD_GetFigureRadius(arc3), 10, 1e-9);
    EXPECT_NEAR(CAD_GetFigureCP_Y(arc3), 0, 1e-9);

    // The engine's refusals come back as 0.
    EXPECT_EQ(mmAddArc3P(0, 0, 1, 1, 2, 2), 0u);
    // Without a preview drawing an entity has nowhere to go, and the answer is 0 as well.
    mmSetPreview(0, 0);
    EXPECT_EQ(mmAddLine(0, 0, 1, 1), 0u);
}

// The centre of what the window shows.
double MacroViewCentre(ZVHANDLE window, int32_t low, int32_t high)
{
    return (zvPropGetFloat(window, low) + zvPropGetFloat(window, high)) / 2;
}

TEST_F(MacroPreview, ZoomRectShowsTheRectangleInThePreviewWindow)
{
#ifdef _WIN32
    GTEST_SKIP() << "a drawing window without a parent window has no view under Windows; the macro manager's "
                    "window test checks the zoom";
#endif
    // Just the address is used, as a parent that is not null; being static, it outlives the
    // window.
    static int parentTag = 0;
    const ZVHANDLE window = zvCreateWindow(&parentTag, CAD_WS_DEFAULT);
    ASSERT_NE(window, 0u);
    zvDrwNew(drawing, nullptr, window);
    mmSetPreview(drawing, window);
    mmAddLine(0, 0, 100, 80);
    // The rectangle runs from (0, 1) to (10, 10), so its centre is (5, 5.5).
    mmZoomRect(0, 1, 10, 10);
    EXPECT_NEAR(MacroViewCentre(window, CAD_PROP_WND_CURLEF, CAD_PROP_WND_CURRIG), 5.0, 1e-6);
    EXPECT_NEAR(MacroViewCentre(window, CAD_PROP_WND_CURBOT, CAD_PROP_WND_CURTOP), 5.5, 1e-6);
    EXPECT_LE(zvPropGetFloat(window, CAD_PROP_WND_CURTOP) - zvPropGetFloat(window, CAD_PROP_WND_CURBOT), 20.0);
    // The line spans X from 0 to 100, so the view's centre moves to 50.
    mmZoomRect(0, 0, 0, 0); // the extents
    EXPECT_NEAR(MacroViewCentre(window, CAD_PROP_WND_CURLEF, CAD_PROP_WND_CURRIG), 50.0, 1e-6);
    // The fixture deletes the drawing but knows nothing of this window, so the test deletes it
    // itself.
    zvDeleteWindow(window);
}

} // namespace
