// Drawings through the interface, table records: every zvDrwAdd* export, and the block imports
// from files and from other drawings by the overwrite rules.
#include "engine/api/api_drawing.h"

#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_linetype_library.h"
#include "engine/database/db_state.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_measure.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

namespace {

// Adds named records to a drawing for the host and returns their handles, or 0 when refused. An
// export finds the drawing, checks the arguments it cannot pass on, lets the matching table make
// the record, and then completes it where needed, as with a font, base point or paper. The imports
// from files and other drawings share one path: ImportTarget, a DbBlockImportRun, the copying,
// then Imported. Quiet resolves the handles of other records; its cast relies on the kind passed,
// so Record and kind must always be changed together.
template <class Record>
Record* Quiet(ApiHandle handle, uint16_t kind)
{
    return static_cast<Record*>(apiFindRecord(handle, kind));
}

// The owner of an overwrite question: the parent when it is a window of the system.
YqWindowRef QuestionOwner(uintptr_t parent)
{
    return apiIsSystemWindow(parent) ? parent : apiActiveWindow();
}

// The drawing an import may refill a block of: not while an event of it is delivered. Each
// import is a run of its own (DbBlockImportRun): blocks copied by an earlier one may be
// overwritten again, and a to-all answer holds for its own import only.
ZvDbDrawing* ImportTarget(ApiHandle hDrw, bool report)
{
    // The flag chooses between two lookups. The import from another drawing passes false for its
    // target and uses apiCheckDrawing for the source instead.
    ZvDbDrawing* drawing = report ? apiCheckDrawing(hDrw) : apiFindDrawing(hDrw);
    // Refilling a block would pull its entities from under whoever is still working on the
    // drawing. The callers turn this null into handle 0.
    if (!drawing || apiDrawingInUse(*drawing))
        return nullptr;
    return drawing;
}

// The result of an import; a block it made or refilled marks the drawing modified.
ApiHandle Imported(ZvDbDrawing& drawing, const ZvDbBlock* block)
{
    // The whole chain is read, not just the block returned, because one import may bring in
    // several blocks. It also runs when the block is null, so changes made before a failure still
    // mark the drawing.
    for (const ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock())
        if (b->flags & (kBlockFlagCopied | kBlockFlagChanged))
            drawing.modified = true;
    return apiRecordHandle(block);
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddLayer(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szColor,
                                                ZVHANDLE hLtype, int32_t Lwidth)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        uint32_t color = kLayerDefaultColor;
        // Text that cannot be read as a colour does not fail the call. The default is assigned
        // again because the parser receives the variable by reference and may have changed it.
        if (!apiText(szColor).empty() && !dbColorFromText(color, apiText(szColor), false))
            color = kLayerDefaultColor;
        // A handle that names no linetype reaches AddLayer as null; the layer is not refused for
        // it.
        auto* linetype = Quiet<ZvDbLinetype>(hLtype, kDbKindLinetype);
        ZvDbLayerTable& layers = drawing->Layers();
        ZvDbLayer* layer = layers.AddLayer(apiText(szName), color, linetype, Lwidth);
        if (!layer)
            return ZVHANDLE{0};
        // The index is rebuilt before the change is announced, so whoever reacts to it finds the
        // new layer already sorted in.
        layers.BuildSortedIndex();
        layers.FireLayersChanged();
        return apiRecordHandle(layer);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddLinetype(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szDefinition)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        // AddLinetype takes a plain pointer, so the text is copied into a string that is
        // terminated and lives until the call returns.
        const std::u16string definition(apiText(szDefinition));
        return apiRecordHandle(drawing->Linetypes().AddLinetype(apiText(szName), definition.c_str(), u""));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddLinetypeF(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName,
                                                    const ZVCHAR* szLtypeName)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        // An empty name or one already taken is refused before the file is opened, so an existing
        // linetype is not touched.
        if (!drawing || apiText(szName).empty() || drawing->Linetypes().FindByName(apiText(szName)))
            return ZVHANDLE{0};
        DbLtFileEntry entry;
        // Two names are in play: szLtypeName is looked up in the file, szName is what the drawing
        // stores. A definition found as DASHED can thus be added as MYDASH.
        if (!dbLtFindInFile(apiText(szFileName), apiText(szLtypeName), entry))
            return ZVHANDLE{0};
        return apiRecordHandle(
            drawing->Linetypes().AddLinetype(apiText(szName), entry.definition.c_str(), entry.description.c_str()));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddTextStyle(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFontName,
                                                    int32_t bWinFont)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        ZvDbTextStyle* style = drawing->TextStyles().AddTextStyle(
            apiText(szName), apiText(szFontName), bWinFont ? kTStyleKindTrueType : kTStyleKindVector);
        if (!style)
            return ZVHANDLE{0};
        // The font is bound before the measuring below, which only a style with a Windows font
        // gets.
        style->BindFont();
        if (bWinFont)
            wndMeasureTtfStyle(*style);
        return apiRecordHandle(style);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddDimStyle(ZVHANDLE hDrw, const ZVCHAR* szName)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        return drawing ? apiRecordHandle(drawing->DimStyles().AddDimStyle(apiText(szName))) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddPntStyle(ZVHANDLE hDrw, const ZVCHAR* szName, ZVHANDLE hBlock,
                                                   double BlockScale, ZVHANDLE hTStyle, double TextHeight,
                                                   double TextWidth)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        // A NaN or an infinity in any of the sizes ends the call before a record is made.
        if (!drawing || !apiAllFinite({BlockScale, TextHeight, TextWidth}))
            return ZVHANDLE{0};
        auto* block = Quiet<ZvDbBlock>(hBlock, kDbKindBlock);
        auto* style = Quiet<ZvDbTextStyle>(hTStyle, kDbKindTextStyle);
        // Handle 0 is allowed and means no block or no text style. A handle other than 0 that
        // finds nothing is an error, so a stale handle is not quietly taken for "none".
        if ((hBlock != 0 && !block) || (hTStyle != 0 && !style))
            return ZVHANDLE{0};
        // The lookup by handle is not tied to hDrw, so the owners are compared here. Without this
        // a point style could refer to a block or text style of another drawing, which may be
        // deleted separately.
        if ((block && &block->Drawing() != drawing) || (style && &style->Drawing() != drawing))
            return ZVHANDLE{0};
        return apiRecordHandle(
            drawing->PntStyles().AddPntStyle(apiText(szName), block, style, BlockScale, TextHeight, TextWidth));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddFilling(ZVHANDLE hDrw, const ZVCHAR* szName)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        ZvDbFilling* filling = drawing->Fillings().Add(apiText(szName), kFillLines);
        if (!filling)
            return ZVHANDLE{0};
        filling->SetLine(apiDrawingState().fillLineIndex, 1.0, 0.0, 0.0);
        return apiRecordHandle(filling);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddImage(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        return drawing ? apiRecordHandle(drawing->Images().AddFromFile(apiText(szName), apiText(szFileName))) : ZVHANDLE{0};
    });
}

// A blank record of that size and depth; a size or depth the record cannot make gives 0.
extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddImage2(ZVHANDLE hDrw, const ZVCHAR* szName, int32_t Width, int32_t Height,
                                                 int32_t nBits)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        // The image stays outside the table until it is complete. If InitBlank fails, the pointer
        // destroys it and the drawing is unchanged.
        auto image = std::make_unique<ZvDbImage>(*drawing);
        if (!image->InitBlank(Width, Height, nBits))
            return ZVHANDLE{0};
        return apiRecordHandle(drawing->Images().AddImage(std::move(image), apiText(szName)));
    });
}

// A bitmap in memory of the length given: a short or damaged one fails with CAD_ERR_FILELOAD.
extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddImage3(ZVHANDLE hDrw, const ZVCHAR* szName, const void* pMem, intptr_t MemSize)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        // Missing memory gives 0 without an error code; only data that was passed and could not be
        // used sets one below.
        if (!drawing || !pMem)
            return ZVHANDLE{0};
        auto image = std::make_unique<ZvDbImage>(*drawing);
        // The size is tested first because the cast to size_t would turn -1 into an enormous
        // length. The || keeps InitFromData from running in that case.
        if (MemSize <= 0 ||
            !image->InitFromData({static_cast<const uint8_t*>(pMem), static_cast<size_t>(MemSize)})) {
            apiState().errorCode = CAD_ERR_FILELOAD;
            return ZVHANDLE{0};
        }
        // Ownership moves into AddImage here; image is empty afterwards and must not be used
        // again.
        return apiRecordHandle(drawing->Images().AddImage(std::move(image), apiText(szName)));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddBlock(ZVHANDLE hDrw, const ZVCHAR* szName, double X, double Y)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || !apiAllFinite({X, Y}))
            return ZVHANDLE{0};
        bool existed = false;
        ZvDbBlock* block = drawing->Blocks().AddBlock(apiText(szName), &existed);
        // AddBlock also returns a block when the name is taken, and reports that through existed.
        // Stopping here keeps the base point of that older block from being overwritten below.
        if (!block || existed)
            return ZVHANDLE{0};
        block->SetBasePoint({X, Y});
        return apiRecordHandle(block);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockFromFile(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName,
                                                        int32_t Overwrite, uintptr_t hwParent)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = ImportTarget(hDrw, true);
        if (!drawing)
            return ZVHANDLE{0};
        // Must be a named variable declared before the import. It then lives until the return
        // expression is finished, so the copying and the flag check in Imported both happen within
        // the run; an unnamed temporary would end at the semicolon.
        const DbBlockImportRun run(*drawing);
        return Imported(*drawing, drawing->Blocks().AddBlocksFromFile(QuestionOwner(hwParent), apiText(szName),
                                                                      apiText(szFileName), Overwrite));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockFromDrw(ZVHANDLE hDrw, const ZVCHAR* szName, ZVHANDLE hDrw2,
                                                       int32_t Overwrite, uintptr_t hwParent)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbDrawing* source = apiCheckDrawing(hDrw2);
        // The target is looked up only once the source is known to be valid, and refused while in
        // use. The source is only read, so it gets no such check.
        ZvDbDrawing* drawing = source ? ImportTarget(hDrw, false) : nullptr;
        if (!drawing)
            return ZVHANDLE{0};
        const DbBlockImportRun run(*drawing);
        return Imported(*drawing, drawing->Blocks().AddBlocksFromDrawing(*source, apiText(szName), Overwrite,
                                                                         QuestionOwner(hwParent)));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockFile(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName,
                                                    int32_t Overwrite, uintptr_t hwParent)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = ImportTarget(hDrw, true);
        if (!drawing)
            return ZVHANDLE{0};
        const DbBlockImportRun run(*drawing);
        // Same steps as zvDrwAddBlockFromFile, except that the block table is asked through
        // AddBlockFromFile instead of AddBlocksFromFile.
        return Imported(*drawing, drawing->Blocks().AddBlockFromFile(QuestionOwner(hwParent), apiText(szName),
                                                                     apiText(szFileName), Overwrite));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockPaper(ZVHANDLE hDrw, const ZVCHAR* szName, int32_t PaperSize,
                                                     int32_t Orient, double Width, double Height)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || !apiAllFinite({Width, Height}))
            return ZVHANDLE{0};
        ZvDbBlock* layout = drawing->Blocks().AddLayout(apiText(szName));
        if (!layout)
            return ZVHANDLE{0};
        // Any Orient other than 0 counts as true. The order changes on the way: orientation comes
        // before the sizes in the export but last in SetPaper.
        layout->SetPaper(PaperSize, Width, Height, Orient != 0);
        return apiRecordHandle(layout);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockCopy(ZVHANDLE hDrw, const ZVCHAR* szName, ZVHANDLE hSrcBlock)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        // The source block is found by its handle alone and its owner is not compared with hDrw,
        // so it may belong to another drawing.
        const auto* source = Quiet<ZvDbBlock>(hSrcBlock, kDbKindBlock);
        if (!drawing || !source)
            return ZVHANDLE{0};
        return apiRecordHandle(drawing->Blocks().AddBlockCopy(apiText(szName), *source));
    });
}

// Multiline styles are not added through the interface.
extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwAddMlineStyle(ZVHANDLE, const ZVCHAR*)
{
    // Answers 0 to every call; neither argument is read and no drawing is looked up.
    return apiGuard(ZVHANDLE{0}, [] { return ZVHANDLE{0}; });
}
