// Adding texts to a block through the interface: single-line texts with their alignments, window
// texts, multi-line texts and texts along an arc; each reported once, whole.
#include "engine/api/api_block.h"

#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_attrib.h"
#include "engine/entities/ent_mtext.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"

namespace {

// A new entity of the text class with the drawing's current text style; unreported.
template <class T> T* NewStyled(ZvDbBlock& block, uint16_t typeCode)
{
    // The block itself makes the entity and owns it from here on; typed is only a second view of
    // the same object. The cast is checked because typeCode and T are passed separately, and
    // nothing at compile time ties one to the other.
    ZvDbEntity* made = block.NewEntity(typeCode, true);
    T* typed = dynamic_cast<T*>(made);
    // An entity of another class than T must not stay behind in the block, as the caller gets null
    // and could never fill it in. The removal takes whatever is last, so nothing may be added to
    // the block between NewEntity and this line.
    if (made && !typed)
        block.RemoveLastEntity();
    // Null means either that the block made no entity or that the one made was of the wrong class
    // and has been taken out again.
    return typed;
}

// The drawing's current text style, else the first of its table.
const ZvDbTextStyle* StyleOf(ZvDbBlock& block)
{
    ZvDbTextStyleTable& styles = block.Drawing().TextStyles();
    const ZvDbTableRecord* current = styles.CurrentRecord();
    // The result is null when there is neither a current record nor a first one, so callers test
    // it before reading a field. The static cast relies on the text style table holding nothing
    // but text styles.
    return static_cast<const ZvDbTextStyle*>(current ? current : styles.FirstRecord());
}

// The height of the style that StyleOf picks, or 0.0 without any style, which spares PlaceText a
// null test.
double StyleHeight(ZvDbBlock& block)
{
    const ZvDbTextStyle* style = StyleOf(block);
    return style ? style->height : 0.0;
}

// zvBlockAddText's text: the style's height, the text, the position.
void PlaceText(ZvDbText& text, ZvDbBlock& block, std::u16string_view value, const CGePoint& at)
{
    // This height is only a starting value for the longer calls: zvBlockAddText2 replaces it with
    // H, and zvBlockAddText3 replaces it for the fit alignment but keeps it for the aligned one.
    text.SetHeight(StyleHeight(block));
    text.SetText(value);
    text.SetPos(at);
}

// Shared by both window text calls, which differ only in where the values come from:
// zvBlockAddTextWin reads them from the style, zvBlockAddTextWin2 from its arguments. No style
// value is read here.
ZvDbTextWin* AddTextWin(ZvDbBlock& block, std::u16string_view value, const CGePoint& at, int32_t align, double height,
                        double widthScale, double angle)
{
    // The first lambda makes the entity and the second fills it in. Both capture this function's
    // parameters by reference, so they may run only during this call and must not be kept.
    return apiAddEntity<ZvDbTextWin>(
        block, [&] { return NewStyled<ZvDbTextWin>(block, kEntTypeTextWin); },
        [&](ZvDbTextWin& text) {
            text.SetHeight(height);
            text.StoreWidthScale(widthScale);
            text.StoreAngle(angle);
            text.StoreAlign(align);
            text.StorePos(at);
            text.StoreText(value);
        },
        true);
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddText(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y)
{
    // Handle 0 is the value given to the guard as the result of a failed call, and no handle of a
    // new text can be confused with it.
    return apiGuard(ZVHANDLE{0}, [&] {
        // The braces list the real arguments, which are refused when one is not finite. A real
        // parameter added to the signature has to be added to this list too, or it reaches the
        // entity untested.
        return apiAddTo(hBlock, {X, Y}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbText>(
                block, [&] { return NewStyled<ZvDbText>(block, kEntTypeText); },
                [&](ZvDbText& text) { PlaceText(text, block, apiText(szText), {X, Y}); }, true);
        });
    });
}

// The alignments between two points are zvBlockAddText3's.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddText2(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y,
                                                 int32_t Align, double H, double WScale, double RotAngle,
                                                 double Oblique)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // The return type is spelled out because the lambda returns both nullptr and an entity
        // pointer, from which the compiler could not deduce a single type.
        return apiAddTo(hBlock, {X, Y, H, WScale, RotAngle, Oblique}, [&](ZvDbBlock& block) -> ZvDbText* {
            // The aligned and fit alignments need a second point, for which this call has no
            // parameter. The test stands before the entity is made, so a refused alignment leaves
            // the block as it was.
            if (!dbTextAlignValid(Align) || Align == kTextAlignAligned || Align == kTextAlignFit)
                return nullptr;
            return apiAddEntity<ZvDbText>(
                block, [&] { return NewStyled<ZvDbText>(block, kEntTypeText); },
                [&](ZvDbText& text) {
                    // PlaceText has to run before SetHeight, since it sets the style's height.
                    // With a style height of 2.5 and an H of 4, the text is first given 2.5 and
                    // then 4; in the other order it would end with 2.5.
                    PlaceText(text, block, apiText(szText), {X, Y});
                    text.SetAlign(Align);
                    text.SetHeight(H);
                    text.SetWidthScale(WScale);
                    text.SetAngle(RotAngle);
                    text.SetOblique(Oblique);
                },
                true);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddText3(ZVHANDLE hBlock, const ZVCHAR* szText, double X1, double Y1, double X2,
                                                 double Y2, int32_t Align, double HW, double Oblique)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X1, Y1, X2, Y2, HW, Oblique}, [&](ZvDbBlock& block) -> ZvDbText* {
            // The reverse of the test in zvBlockAddText2: just the two alignments that use a
            // second point pass, and again nothing has been made yet when the others are turned
            // away.
            if (Align != kTextAlignAligned && Align != kTextAlignFit)
                return nullptr;
            return apiAddEntity<ZvDbText>(
                block, [&] { return NewStyled<ZvDbText>(block, kEntTypeText); },
                [&](ZvDbText& text) {
                    PlaceText(text, block, apiText(szText), {X1, Y1});
                    text.SetOblique(Oblique);
                    text.SetFitPoint({X2, Y2});
                    // HW has two meanings, chosen by the alignment. An HW of 0.8 becomes the width
                    // scale of an aligned text, whose height was set from the style by PlaceText;
                    // for a fit text 0.8 becomes the height, and no width scale is set here.
                    if (Align == kTextAlignAligned)
                        text.SetWidthScale(HW);
                    else
                        text.SetHeight(HW);
                    text.SetAlign(Align);
                },
                true);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddTextWin(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y}, [&](ZvDbBlock& block) -> ZvDbTextWin* {
            const ZvDbTextStyle* style = StyleOf(block);
            // Without any style the text gets alignment 0, height 0.0 and angle 0.0, but a width
            // scale of 1.0, because the scale is a factor and 1.0 leaves widths unchanged.
            if (!style)
                return AddTextWin(block, apiText(szText), {X, Y}, 0, 0.0, 1.0, 0.0);
            return AddTextWin(block, apiText(szText), {X, Y}, style->alignment, style->height, style->widthScale,
                              style->rotation);
        });
    });
}

// The oblique angle is taken and not used: window texts have none (it is refused all the same when
// it is not finite, as every real argument).
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddTextWin2(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y,
                                                    int32_t Align, double H, double WScale, double RotAngle,
                                                    double Oblique)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, H, WScale, RotAngle, Oblique}, [&](ZvDbBlock& block) {
            // The alignment, height, width scale and angle all come from the caller, so the
            // current style's values for them are not consulted as they are in zvBlockAddTextWin.
            return AddTextWin(block, apiText(szText), {X, Y}, Align, H, WScale, RotAngle);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddMText(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y,
                                                 double WrapWidth, int32_t Align, double RotAngle, double H,
                                                 double WScale)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, WrapWidth, RotAngle, H, WScale}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbMText>(
                block, [&] { return NewStyled<ZvDbMText>(block, kEntTypeMText); },
                [&](ZvDbMText& text) {
                    // The text is set after the position, wrap width, alignment, angle, height and
                    // width scale, so anything SetText works out from them meets their final
                    // values. Keep it last when adding a property.
                    text.SetPos({X, Y});
                    text.SetWrapWidth(WrapWidth);
                    text.SetAlign(Align);
                    text.SetAngle(RotAngle);
                    text.SetHeight(H);
                    text.SetWidthScale(WScale);
                    text.SetText(apiText(szText));
                },
                true);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddArcText(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y,
                                                   double Radius, double StartAngle, int32_t bClockwise, double H,
                                                   double WScale, int32_t Align)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Radius, StartAngle, H, WScale}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbArcText>(
                block, [&] { return NewStyled<ZvDbArcText>(block, kEntTypeArcText); },
                [&](ZvDbArcText& text) {
                    // X and Y are the centre of the arc, not the place where the text begins; that
                    // follows from the centre together with Radius and StartAngle.
                    text.SetCenter({X, Y});
                    text.SetRadius(Radius);
                    text.SetAngle(StartAngle);
                    // Any value other than 0 counts as clockwise, so 1 and -1 mean the same.
                    text.SetClockwise(bClockwise != 0);
                    text.SetHeight(H);
                    text.SetWidthScale(WScale);
                    text.SetAlign(Align);
                    text.SetText(apiText(szText));
                },
                true);
        });
    });
}

// A definition of the attributes that references of the block carry; the block is marked as
// holding them.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddAttDef(ZVHANDLE hBlock, int32_t Flags, const ZVCHAR* szTag,
                                                  const ZVCHAR* szPrompt, const ZVCHAR* szDefValue, double X,
                                                  double Y, int32_t Align, double H, double WScale, double Angle,
                                                  double Oblique)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, H, WScale, Angle, Oblique}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbAttrib>(
                block, [&] { return NewStyled<ZvDbAttrib>(block, kEntTypeAttrib); },
                [&](ZvDbAttrib& def) {
                    def.StoreMode(Flags);
                    def.StoreTag(apiText(szTag));
                    def.StorePrompt(apiText(szPrompt));
                    // A definition is held in the same entity class as an attribute, so its
                    // default text is stored as the entity's value.
                    def.StoreValue(apiText(szDefValue));
                    def.StorePos({X, Y});
                    def.StoreAlign(Align);
                    // Height, width scale, angle and oblique angle are the caller's; unlike
                    // PlaceText, this call takes no height from the style.
                    def.StoreHeight(H);
                    def.StoreWidthScale(WScale);
                    def.StoreAngle(Angle);
                    def.StoreOblique(Oblique);
                },
                false);
        });
    });
}
