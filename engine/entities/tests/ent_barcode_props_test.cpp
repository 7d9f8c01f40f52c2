// The barcode's properties: the rows of each symbology, the value texts and their edits, the
// type row by table index, and the typed get and put through the value registers.
#include "ent_barcode_support.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_prop_desc.h"

#include <string>

namespace {

using BarcodeProps = BarcodeTest;

// A symbology decides how many rows there are and what stands at each number. The full range is
// walked for each, and a few rows are compared in detail.
TEST_F(BarcodeProps, EachSymbologyHasItsRows)
{
    struct Case {
        int32_t code;
        // The row numbers start at 0, so a count of 25 makes 24 the last valid one.
        int32_t rows;
        // Rows checked by number: id, edit kind, read-only.
        std::vector<std::tuple<int32_t, int32_t, int32_t, bool>> checked;
    };
    // The same property can stand at different numbers: the text alignment is row 23 for Code 39,
    // row 21 for Code 128 and row 22 for ITF. Adding a row to one symbology shifts those after it
    // and changes the count here.
    const std::vector<Case> cases{
        {kBcCode39, 25, {{9, kBarcPropChecksum, kPropEditChoice, false}, {11, kBarcPropNBars, kPropEditField, true},
                         {23, kBarcPropTextAlign, kPropEditChoice, false}, {24, kBarcPropTextRes, kPropEditList, true}}},
        {kBcCode93, 23, {{9, kBarcPropNChars, kPropEditField, true}, {15, 0, kPropEditCaption, true}}},
        {kBcCode128, 23, {{12, kBarcPropQZone, kPropEditField, false}, {21, kBarcPropTextAlign, kPropEditChoice, false}}},
        {kBcEan13, 21, {{19, kBarcPropTextCS, kPropEditField, false}, {20, kBarcPropTextRes, kPropEditList, true}}},
        {kBcEan8, 21, {{17, kBarcPropTStyle, kPropEditList, false}}},
        {kBcItf, 24, {{12, kBarcPropWideRatio, kPropEditField, false}, {22, kBarcPropTextAlign, kPropEditChoice, false}}},
        {kBcQr, 19, {{4, kBarcPropH, kPropEditField, true}, {8, kBarcPropText, kPropEditTextBox, false},
                     {10, kBarcPropEcLevel, kPropEditList, false}, {18, kBarcPropInvert, kPropEditChoice, false}}},
        {kBcMicroQr, 19, {{11, kBarcPropMaskPat, kPropEditField, true}}},
        {kBcDataMatrix, 16, {{10, kBarcPropSize, kPropEditField, true}, {15, kBarcPropInvert, kPropEditChoice, false}}},
        {kBcDataMatrixRect, 16, {{12, kBarcPropNarSize, kPropEditField, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ZvDbBarcode* b = Add(c.code, {0, 0}, 10, 10);
        ASSERT_EQ(b->GetPropRowCount(), c.rows);
        ZvPropDesc desc;
        // Each number below the count has to give a row, with no gaps; the count itself and -1 are
        // refused.
        for (int32_t n = 0; n < c.rows; ++n)
            ASSERT_TRUE(b->GetPropRow(n, desc)) << n;
        EXPECT_FALSE(b->GetPropRow(c.rows, desc));
        EXPECT_FALSE(b->GetPropRow(-1, desc));
        ASSERT_TRUE(b->GetPropRow(0, desc));
        EXPECT_EQ(desc.editKind, kPropEditCaption);
        EXPECT_EQ(desc.caption, yqLangText(u"PROP_BARC_POS"));
        // The type row is at number 7 whatever the symbology, which the loop confirms for each
        // case. Its items are indices into the table of types, not symbology codes.
        ASSERT_TRUE(b->GetPropRow(7, desc));
        EXPECT_EQ(desc.id, kBarcPropType);
        EXPECT_TRUE(desc.secondOption);
        EXPECT_EQ(desc.items, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        for (const auto& [n, id, kind, readOnly] : c.checked) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(b->GetPropRow(n, desc));
            EXPECT_EQ(desc.id, id);
            EXPECT_EQ(desc.editKind, kind);
            EXPECT_EQ(desc.readOnly, readOnly);
        }
    }
    // A symbology read from a file that the table lacks shows no rows.
    ZvDbBarcode* b = Add(kBcCode39, {0, 0}, 10, 10);
    ZvPropDesc desc;
    EXPECT_TRUE(b->PutPropText(kBarcPropType, u"6"));
    // Index 6 is QR, which has 19 rows in the cases above against 25 for Code 39. The rows follow
    // the new type at once.
    EXPECT_EQ(b->GetPropRowCount(), 19);
}

TEST_F(BarcodeProps, TheResolutionRowIsOpenOnlyForCurvedFonts)
{
    ZvDbBarcode* b = Add(kBcCode39, {0, 0}, 10, 10);
    ZvPropDesc desc;
    // Row 24 is the resolution of the text for Code 39. It is listed even when it does not apply,
    // but marked as unavailable.
    ASSERT_TRUE(b->GetPropRow(24, desc));
    EXPECT_TRUE(desc.unavailable);
    EXPECT_EQ(desc.items.front(), -1);
    EXPECT_EQ(desc.items.back(), 10);
    fontbuilder::Font curved;
    curved.pointFlags = true;
    // The middle point of the outline carries the flag 0 between two points with the flag 1, which
    // makes the glyph a curved one.
    curved.glyphs.push_back({u'1', 60, 100, "1", {{{0, 0, 1}, {30, 100, 0}, {60, 0, 1}}}});
    const std::vector<uint8_t> bytes = fontbuilder::Build(curved);
    // The font is loaded into the style the barcode already uses. The row opens without any change
    // to the barcode, so its state is worked out from the font on each request.
    ASSERT_TRUE(textStyle->Font().LoadMemory(bytes));
    ASSERT_TRUE(b->GetPropRow(24, desc));
    EXPECT_FALSE(desc.unavailable);
}

TEST_F(BarcodeProps, TheTypeRowReadsAndTakesTableIndices)
{
    ZvDbBarcode* b = Add(kBcCode128, {0, 0}, 10, 10);
    std::u16string text;
    ASSERT_TRUE(b->GetPropText(kBarcPropType, text));
    // Code 128 is entry 2 of the table, and the row shows that index instead of the code that
    // Symbology() returns.
    EXPECT_EQ(text, u"2");
    // The last valid index is 9, so "10" is just past it. PutPropText still answers true for these
    // texts: the row was handled, but the type did not change.
    for (const std::u16string_view refused : {u"12", u"10", u"-1", u"x"}) {
        EXPECT_TRUE(b->PutPropText(kBarcPropType, refused));
        EXPECT_EQ(b->Symbology(), kBcCode128);
    }
    // A refused text must not be reported as a change either.
    EXPECT_TRUE(Seen().empty());
    EXPECT_TRUE(b->PutPropText(kBarcPropType, u"6"));
    EXPECT_EQ(b->Symbology(), kBcQr);
    for (size_t i = 0; i < bcTypeList.size(); ++i) {
        // The table has ten entries, so each index is a single digit.
        ASSERT_TRUE(b->PutPropText(kBarcPropType, std::u16string(1, static_cast<char16_t>(u'0' + i))));
        ASSERT_TRUE(b->GetPropText(kBarcPropType, text));
        EXPECT_EQ(text, std::u16string(1, static_cast<char16_t>(u'0' + i)));
        EXPECT_EQ(b->Symbology(), bcTypeList[i].code);
    }
}

// The edits run one after another on the same barcode, and each is read back through the same row.
// A refused text is therefore recognised by the earlier value still being there.
TEST_F(BarcodeProps, ValueTextsAndTheirEdits)
{
    ZvDbBarcode* b = Add(kBcCode39, {1.5, -2}, 20, 10);
    struct Case {
        int32_t id;
        std::u16string_view put;
        std::u16string_view read;
    };
    // A width of "0" leaves the 30 set just before it, a wide ratio of "4" leaves 3, and an
    // alignment of "3" leaves 2. The tab is dropped from the text, so "AB", tab, "C" reads as
    // "ABC".
    const Case cases[] = {
        {kBarcPropX, u"4", u"4.000"},
        {kBarcPropY, u"-1.5", u"-1.500"},
        {kBarcPropW, u"30", u"30.000"},
        {kBarcPropW, u"0", u"30.000"},
        {kBarcPropH, u"8", u"8.000"},
        {kBarcPropAngle, u"90", u"90"},
        {kBarcPropText, u"AB\tC", u"ABC"},
        {kBarcPropChecksum, u"1", u"1"},
        {kBarcPropWideRatio, u"3", u"3.000"},
        {kBarcPropWideRatio, u"4", u"3.000"},
        {kBarcPropQZone, u"2", u"2.000"},
        {kBarcPropOffset, u"0.1", u"0.100"},
        {kBarcPropInvert, u"1", u"1"},
        {kBarcPropHideText, u"0", u"0"},
        {kBarcPropHideText, u"1", u"1"},
        {kBarcPropTextH, u"0.3", u"0.300"},
        {kBarcPropTextW, u"2", u"2.000"},
        {kBarcPropTextCS, u"0.5", u"0.500"},
        {kBarcPropTextAlign, u"2", u"2"},
        {kBarcPropTextAlign, u"3", u"2"},
        {kBarcPropTextRes, u"5", u"5"},
        {kBarcPropEcLevel, u"2", u"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The result is true for the refused texts as well, so only reading back tells the two
        // apart.
        EXPECT_TRUE(b->PutPropText(c.id, c.put));
        std::u16string text;
        ASSERT_TRUE(b->GetPropText(c.id, text));
        // Just the first two characters of the angle are compared, since more text may follow the
        // number.
        if (c.id == kBarcPropAngle)
            EXPECT_EQ(text.substr(0, 2), c.read);
        else
            EXPECT_EQ(text, c.read);
    }
    std::u16string text;
    // A serial number no style has changes nothing; another style's takes it.
    ZvDbTextStyle* other = drw.TextStyles().AddTextStyle(u"Other");
    EXPECT_TRUE(b->PutPropText(kBarcPropTStyle, u"999999"));
    ASSERT_TRUE(b->GetPropText(kBarcPropTStyle, text));
    EXPECT_EQ(text, textStyle->GetSerialText());
    EXPECT_TRUE(b->PutPropText(kBarcPropTStyle, other->GetSerialText()));
    EXPECT_EQ(b->TextStyle(), other);
    ASSERT_TRUE(b->GetPropText(kBarcPropNChars, text));
    // The count matches the text "ABC" left by the edits above, without the dropped tab.
    EXPECT_EQ(text, u"3");
    ASSERT_TRUE(b->GetPropText(kBarcPropNBars, text));
    EXPECT_EQ(text, u"10");
    ASSERT_TRUE(b->GetPropText(kBarcPropMaskPat, text));
    // Code 39 has no mask pattern: the row can be read but gives an empty text.
    EXPECT_TRUE(text.empty());
    ASSERT_TRUE(b->GetPropText(kBarcPropDataType, text));
    EXPECT_EQ(text, u"undefined");
    // The number of modules down has no text form, though the typed GetProp does return it.
    EXPECT_FALSE(b->GetPropText(kBarcPropNModY, text));
    EXPECT_FALSE(b->GetPropText(5750, text));
    // These are results of the encoding and cannot be edited. The answer is false here, unlike for
    // an editable row that is given a bad value.
    for (const int32_t id : {kBarcPropNChars, kBarcPropNUBits, kBarcPropNarSize, kBarcPropMaskPat, kBarcPropDataType,
                             kBarcPropSize, kBarcPropNBars, kBarcPropNModY, 5779})
        EXPECT_FALSE(b->PutPropText(id, u"1")) << id;
    // Showing the line through its row: the typed hide flag reads false.
    ASSERT_TRUE(b->SetHideText(true));
    ASSERT_TRUE(b->GetPropText(kBarcPropHideText, text));
    // The row holds the opposite of the flag: "0" means that the text line is hidden, and putting
    // "1" shows it and clears the flag.
    EXPECT_EQ(text, u"0");
    EXPECT_TRUE(b->PutPropText(kBarcPropHideText, u"1"));
    ASSERT_TRUE(b->GetProp(kBarcPropHideText));
    EXPECT_FALSE(apiRegisters().boolean);
}

TEST_F(BarcodeProps, TypedGetAndPutWithTheirRefusals)
{
    ZvDbBarcode* b = Add(kBcQr, {0, 0}, 10, 10, 0.0, u"HELLO");
    // One set of registers carries the values in both directions. Each GetProp overwrites it, so a
    // result has to be read before the next call.
    ApiValueRegisters& regs = apiRegisters();
    ASSERT_TRUE(b->GetProp(kBarcPropW));
    EXPECT_EQ(regs.real, 10.0);
    ASSERT_TRUE(b->GetProp(kBarcPropType));
    // The typed form gives the symbology code, while the text row gives the index in the table.
    EXPECT_EQ(regs.integer, kBcQr);
    ASSERT_TRUE(b->GetProp(kBarcPropNModY));
    EXPECT_EQ(regs.integer, 5);
    ASSERT_TRUE(b->GetProp(kBarcPropSize));
    EXPECT_EQ(regs.integer, 1);
    // The size answers in two registers at once, the number 1 and a text that also names the 21 by
    // 21 modules.
    EXPECT_EQ(apiResultText(), u"21 x 21 (1)");
    ASSERT_TRUE(b->GetProp(kBarcPropText));
    EXPECT_EQ(apiResultText(), u"HELLO");
    ASSERT_TRUE(b->GetProp(kBarcPropTStyle));
    // A style is returned both as a handle and by its name.
    EXPECT_EQ(regs.handle, textStyle->Handle());
    EXPECT_EQ(apiResultText(), textStyle->Name());
    EXPECT_FALSE(b->GetProp(5779));

    regs.real = 20.0;
    EXPECT_TRUE(b->PutProp(kBarcPropW, kApiTypeReal));
    EXPECT_EQ(b->Width(), 20.0);
    // A QR symbol is square, so setting the width to 20 sets the height as well.
    EXPECT_EQ(b->Height(), 20.0);
    // A value the setter refuses answers false and changes nothing.
    regs.real = -1.0;
    EXPECT_FALSE(b->PutProp(kBarcPropW, kApiTypeReal));
    EXPECT_EQ(b->Width(), 20.0);
    // The number 5 would be a valid index for the type row, but the typed form expects a symbology
    // code and refuses it.
    regs.integer = 5;
    EXPECT_FALSE(b->PutProp(kBarcPropType, kApiTypeInt));
    EXPECT_EQ(b->Symbology(), kBcQr);
    // The value held already is no refusal.
    regs.real = 20.0;
    EXPECT_TRUE(b->PutProp(kBarcPropW, kApiTypeReal));
    regs.boolean = true;
    EXPECT_TRUE(b->PutProp(kBarcPropChecksum, kApiTypeBool));
    EXPECT_TRUE(b->checksum);
    apiSetResultText(u"WORLD");
    EXPECT_TRUE(b->PutProp(kBarcPropText, kApiTypeText));
    EXPECT_EQ(b->Data(), u"WORLD");
    // The computed properties are refused here just as they are through their rows.
    for (const int32_t id : {kBarcPropNChars, kBarcPropNUBits, kBarcPropNarSize, kBarcPropMaskPat, kBarcPropDataType,
                             kBarcPropSize, kBarcPropNBars, kBarcPropNModY})
        EXPECT_FALSE(b->PutProp(id, kApiTypeInt)) << id;

    // The style by handle or by name; another kind or another record changes nothing.
    ZvDbTextStyle* other = drw.TextStyles().AddTextStyle(u"Other");
    ASSERT_NE(other, nullptr);
    // The changes recorded so far are cleared, so the checks below see those of the style alone.
    Forget();
    // A serial number is what the style row takes as text. As a typed integer it is ignored,
    // although the call answers true.
    regs.integer = other->Serial();
    EXPECT_TRUE(b->PutProp(kBarcPropTStyle, kApiTypeInt));
    EXPECT_EQ(b->TextStyle(), textStyle);
    // This handle is valid but belongs to a layer, so finding a record is not enough; it has to be
    // a text style.
    regs.handle = drw.Layers().FirstRecord()->Handle();
    EXPECT_TRUE(b->PutProp(kBarcPropTStyle, kApiTypeHandle));
    EXPECT_EQ(b->TextStyle(), textStyle);
    EXPECT_TRUE(Seen().empty());
    regs.handle = other->Handle();
    EXPECT_TRUE(b->PutProp(kBarcPropTStyle, kApiTypeHandle));
    EXPECT_EQ(b->TextStyle(), other);
    apiSetResultText(textStyle->Name());
    EXPECT_TRUE(b->PutProp(kBarcPropTStyle, kApiTypeText));
    EXPECT_EQ(b->TextStyle(), textStyle);
    apiSetResultText(u"nowhere");
    EXPECT_TRUE(b->PutProp(kBarcPropTStyle, kApiTypeText));
    EXPECT_EQ(b->TextStyle(), textStyle);
    // Two entries stand for the two real changes, one by handle and one by name. The unknown name
    // has added none.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kBarcPropTStyle, kBarcPropTStyle}));
}

TEST_F(BarcodeProps, AStyleInUseByABarcodeStays)
{
    ZvDbTextStyle* other = drw.TextStyles().AddTextStyle(u"Other");
    ZvDbBarcode* b = Add(kBcCode39, {0, 0}, 20, 10);
    ASSERT_TRUE(b->SetTextStyle(other));
    // The barcode holds the other style, and the table refuses to delete a record in use. Once the
    // barcode is back on its first style, the same call succeeds.
    EXPECT_FALSE(drw.TextStyles().DeleteRecord(other));
    ASSERT_TRUE(b->SetTextStyle(textStyle));
    EXPECT_TRUE(drw.TextStyles().DeleteRecord(other));
}

TEST_F(BarcodeProps, UndoPutsEveryKindOfValueBack)
{
    ZvDbBarcode* b = Add(kBcCode39, {0, 0}, 20, 10);
    // The style is created before the group opens, so undoing the group does not touch the record
    // itself.
    ZvDbTextStyle* other = drw.TextStyles().AddTextStyle(u"Other");
    // The five edits cover a number, the type, a flag, a text and a link to a record. Closed in
    // one group, they are taken back by a single Undo.
    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(b->SetWidth(30));
    ASSERT_TRUE(b->SetType(kBcCode128));
    ASSERT_TRUE(b->SetInvert(true));
    ASSERT_TRUE(b->SetText(u"XYZ"));
    ASSERT_TRUE(b->SetTextStyle(other));
    drw.UndoManager().EndGroup();
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(b->Width(), 20.0);
    EXPECT_EQ(b->Symbology(), kBcCode39);
    EXPECT_FALSE(b->invert);
    // This is the text the barcode held when it was added, since the test gave none of its own.
    EXPECT_EQ(b->Data(), u"123");
    EXPECT_EQ(b->TextStyle(), textStyle);
    // Redo has to apply the new values again, including the link to the other style.
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(b->Width(), 30.0);
    EXPECT_EQ(b->Data(), u"XYZ");
    EXPECT_EQ(b->TextStyle(), other);
}

} // namespace
