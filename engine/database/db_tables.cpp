// The add operations of the nine symbol tables.
#include "engine/database/db_tables.h"

#include "engine/base/yqpath.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_names.h"
#include "engine/database/db_record_walk.h"


namespace {
// Creates, finds and copies the records of the individual symbol tables and decides which of them
// the drawing still needs. Additions mostly run through AddNamed of the base table, which settles
// name, identifier and current record, after which the kind's own settings are filled in. The
// InUse overrides are what the base table asks before deleting or purging, so each must know the
// holders of its records. Copies between drawings go by name: a record already here wins over the
// source. The casts are unchecked and rely on a table holding only its own kind.
template <class T> T* As(ZvDbTableRecord* record)
{
    return static_cast<T*>(record);
}
// The type argument has to carry the const itself, as in As<const ZvDbDimStyle>, because
// static_cast cannot remove it.
template <class T> T* As(const ZvDbTableRecord* record)
{
    return static_cast<T*>(record);
}
} // namespace

ZvDbLinetype* ZvDbLinetypeTable::AddLinetype(std::u16string_view text, const char16_t* definition,
                                             const char16_t* description)
{
    // Refused before a record is built. Linetypes have no generated names, so an empty name cannot
    // be replaced by one.
    if (text.empty() || FindByName(dbCutName(text)))
        return nullptr;
    auto* linetype = As<ZvDbLinetype>(AddNamed(std::make_unique<ZvDbLinetype>(Drawing()), text));
    if (!linetype)
        return nullptr;
    if (definition)
        linetype->SetDefinition(definition);
    if (description)
        linetype->SetDescription(description);
    return linetype;
}

bool ZvDbLinetypeTable::RenameLinetype(const char16_t* text, ZvDbLinetype& linetype)
{
    // The null test has to come first, since a string view cannot be made from a null pointer. An
    // empty text is refused by SetNameIfFree, whereas RenameRecord accepts it as no change.
    if (!text || linetype.IsReserved() || !Contains(&linetype))
        return false;
    return SetNameIfFree(text, linetype);
}

ZvDbLinetype* ZvDbLinetypeTable::FindContinuous() const
{
    // Goes by the kind and not by the name, so a linetype called something else is found as well.
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        if (As<ZvDbLinetype>(r)->LinetypeKind() == 1)
            return As<ZvDbLinetype>(r);
    return nullptr;
}

ZvDbLinetype* ZvDbLinetypeTable::FindOrCopy(const ZvDbLinetype& source)
{
    // The name alone decides: a linetype here with the same name is returned unchanged, even if
    // its definition differs from the source's.
    if (ZvDbTableRecord* found = FindByName(source.Name()))
        return As<ZvDbLinetype>(found);
    ZvDbLinetype* made = AddLinetype(source.Name());
    if (made) {
        source.CopyDefinition(*made);
        made->BindComplex();
    }
    return made;
}

// One holder among layers, entities and multiline styles is enough. These hold plain pointers, so
// a new kind of holder has to be added here, or deletion would leave it dangling.
bool ZvDbLinetypeTable::InUse(const ZvDbTableRecord& record) const
{
    ZvDbDrawing& drw = Drawing();
    for (const ZvDbLayer* l = drw.Layers().FirstLayer(); l; l = static_cast<const ZvDbLayer*>(l->NextRecord()))
        if (l->Linetype() == &record)
            return true;
    if (dbAnyEntityNamesRecord(drw, record))
        return true;
    for (const ZvDbTableRecord* r = drw.MlineStyles().FirstRecord(); r; r = r->NextRecord())
        if (As<const ZvDbMlineStyle>(r)->UsesLinetype(static_cast<const ZvDbLinetype*>(&record)))
            return true;
    return false;
}

ZvDbTextStyle* ZvDbTextStyleTable::AddTextStyle(std::u16string_view text, std::u16string_view fontName,
                                                uint8_t fontKind)
{
    return As<ZvDbTextStyle>(AddNamed(std::make_unique<ZvDbTextStyle>(Drawing(), fontName, fontKind), text));
}

ZvDbTextStyle* ZvDbTextStyleTable::FindOrCopy(const ZvDbTextStyle* source)
{
    if (!source)
        return nullptr;
    // An existing style of that name is used as it is; its font and settings are not compared with
    // the source.
    if (ZvDbTableRecord* found = FindByName(source->Name()))
        return As<ZvDbTextStyle>(found);
    ZvDbTextStyle* made = AddTextStyle(source->Name(), source->FontName(), source->FontKind());
    if (made)
        made->CopyFrom(*source);
    return made;
}

// Besides the dimension and point styles, entities that name the style directly keep it too.
bool ZvDbTextStyleTable::InUse(const ZvDbTableRecord& record) const
{
    ZvDbDrawing& drw = Drawing();
    for (const ZvDbTableRecord* r = drw.DimStyles().FirstRecord(); r; r = r->NextRecord())
        if (As<const ZvDbDimStyle>(r)->TextStyle() == &record)
            return true;
    for (const ZvDbTableRecord* r = drw.PntStyles().FirstRecord(); r; r = r->NextRecord())
        if (As<const ZvDbPntStyle>(r)->TextStyle() == &record)
            return true;
    return dbAnyEntityNamesRecord(drw, record);
}

// Only the blocks shown by point styles are checked here; entities are not searched.
bool ZvDbBlockTable::InUse(const ZvDbTableRecord& record) const
{
    for (const ZvDbTableRecord* r = Drawing().PntStyles().FirstRecord(); r; r = r->NextRecord())
        if (As<const ZvDbPntStyle>(r)->Block() == &record)
            return true;
    return false;
}

bool ZvDbDimStyleTable::InUse(const ZvDbTableRecord& record) const
{
    return dbAnyEntityNamesRecord(Drawing(), record);
}

ZvDbDimStyle* ZvDbDimStyleTable::AddDimStyle(std::u16string_view text)
{
    auto* style = As<ZvDbDimStyle>(AddNamed(std::make_unique<ZvDbDimStyle>(Drawing()), text));
    // The text styles should be filled first: with an empty text style table the style is handed
    // null.
    if (style)
        style->SetTextStyle(static_cast<ZvDbTextStyle*>(Drawing().TextStyles().FirstRecord()));
    return style;
}

ZvDbPntStyle* ZvDbPntStyleTable::AddStandard()
{
    // Being the first record of the table, the new style also becomes current through AddNamed.
    if (!Empty())
        return nullptr;
    ZvDbDrawing& drw = Drawing();
    auto* reserved = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindReserved());
    // Without a reserved text style the label gets height 2.5 and width scale 1.0 and refers to no
    // text style.
    const double height = reserved ? reserved->height : 2.5;
    const double width = reserved ? reserved->widthScale : 1.0;
    return As<ZvDbPntStyle>(
        AddNamed(std::make_unique<ZvDbPntStyle>(drw, 1.0, height, width, reserved, nullptr), u"Standard"));
}

ZvDbPntStyle* ZvDbPntStyleTable::AddPntStyle(std::u16string_view text, ZvDbBlock* block, ZvDbTextStyle* style,
                                             double blockScale, double textHeight, double textWidthScale)
{
    // A style added to an empty table would become current in place of "Standard", and AddStandard
    // would then refuse to run.
    if (Empty())
        return nullptr;
    return As<ZvDbPntStyle>(AddNamed(
        std::make_unique<ZvDbPntStyle>(Drawing(), blockScale, textHeight, textWidthScale, style, block), text));
}

ZvDbPntStyle* ZvDbPntStyleTable::AddCrossStyle(double size)
{
    auto* reserved = static_cast<ZvDbTextStyle*>(Drawing().TextStyles().FindReserved());
    // The empty name asks for a generated one, so this gives null once Style1 to Style99 are all
    // taken, as it does on an empty table.
    ZvDbPntStyle* style = AddPntStyle({}, nullptr, reserved, 1.0, 2.5, 1.0);
    if (style) {
        style->pointMode = kPointModeX;
        // Only exactly 0 is replaced by the default: 3.0 stays 3.0, and a negative size is kept as
        // given.
        style->pointSize = size == 0.0 ? kPStyleDefaultSize : size;
    }
    return style;
}

bool ZvDbPntStyleTable::InUse(const ZvDbTableRecord& record) const
{
    return dbAnyEntityNamesRecord(Drawing(), record);
}

ZvDbPntStyle* ZvDbPntStyleTable::FindOrCopy(const ZvDbPntStyle& source)
{
    if (ZvDbTableRecord* found = FindByName(source.Name()))
        return As<ZvDbPntStyle>(found);
    // Without "Standard" no style can be added: nothing is brought over for it either.
    if (!FirstRecord())
        return nullptr;
    ZvDbDrawing& drw = Drawing();
    // The style keeps pointers to its block and text style, so both must be records of this
    // drawing before it is made. A source without a block or text style passes null on.
    ZvDbBlock* block = source.Block() ? drw.Blocks().CopyBlock(*source.Block(), kBlockOverwriteNo, 0) : nullptr;
    ZvDbTextStyle* style = drw.TextStyles().FindOrCopy(source.TextStyle());
    ZvDbPntStyle* made = AddPntStyle(source.Name(), block, style, source.blockScale, source.textHeight,
                                     source.textWidthScale);
    if (made)
        made->CopyFrom(source);
    return made;
}

ZvDbMlineStyle* dbMlineStyleAddStandard(ZvDbMlineStyleTable& table)
{
    // Names are compared without regard to case, so a style called "STANDARD" also stops this.
    if (table.FindByName(u"Standard"))
        return nullptr;
    auto style = std::make_unique<ZvDbMlineStyle>(table.Drawing());
    // Taken before the pointer is moved into the list; the object stays where it is, so the
    // address remains good.
    ZvDbMlineStyle* added = style.get();
    if (!table.Append(std::move(style)))
        return nullptr;
    // AddNamed is out of reach for a free function, so its steps are repeated here. SetCurrent
    // accepts only a record the table contains and must therefore follow the append.
    if (!table.CurrentRecord())
        table.SetCurrent(added);
    added->id = table.Drawing().NextId();
    added->AddElement(-1.0);
    added->AddElement(1.0);
    added->Sort();
    added->SetName(u"Standard");
    return added;
}

bool ZvDbImageTable::MakeUniqueName(std::u16string_view base, std::u16string& out) const
{
    for (int n = 1; n <= 99; ++n) {
        std::u16string candidate(base);
        candidate.push_back(u'_');
        // Tens and units are written separately, which keeps the leading zero: base "plan" gives
        // "plan_07" for 7 and "plan_42" for 42. Two digits are the reason for the limit of 99.
        candidate.push_back(static_cast<char16_t>(u'0' + n / 10));
        candidate.push_back(static_cast<char16_t>(u'0' + n % 10));
        if (!FindByName(candidate)) {
            out = std::move(candidate);
            return true;
        }
    }
    return false;
}

ZvDbImage* ZvDbImageTable::AddImage(std::unique_ptr<ZvDbImage> image, std::u16string_view text)
{
    std::u16string imageName(dbCutName(text));
    // An empty name must be replaced here, since the image table has no name scheme and AddNamed
    // would refuse it. With "_01" taken the next blank becomes "_02".
    if (imageName.empty() ? !MakeUniqueName(u"", imageName) : FindByName(imageName) != nullptr)
        return nullptr;
    return As<ZvDbImage>(AddNamed(std::move(image), imageName));
}

ZvDbImage* ZvDbImageTable::AddFromFile(std::u16string_view text, std::u16string_view file)
{
    const std::u16string imageName(text.empty() ? yqFileName(file, false) : std::u16string(dbCutName(text)));
    // When neither the text nor the file yields a name the image is refused, instead of getting a
    // numbered name from AddImage. A name taken from the file is not cut yet, hence the cut in the
    // test.
    if (imageName.empty() || FindByName(dbCutName(imageName)))
        return nullptr;
    ZvDbImage* added = AddImage(std::make_unique<ZvDbImage>(Drawing(), file), imageName);
    // A file that cannot be found or read leaves the record without picture.
    if (added)
        added->Load();
    return added;
}

ZvDbImage* ZvDbImageTable::AddBlank(std::u16string_view text)
{
    return AddImage(std::make_unique<ZvDbImage>(Drawing()), text);
}

// The record has neither name nor identifier and does not become current; loading it is left to
// the reader.
ZvDbImage* ZvDbImageTable::ReadRecord()
{
    return As<ZvDbImage>(AppendUnnamed(std::make_unique<ZvDbImage>(Drawing())));
}

// The record is in no table yet and belongs to the caller, who must append it to a table of the
// same kind. Callers must expect null, which blocks and unknown kinds give.
std::unique_ptr<ZvDbTableRecord> dbMakeTableRecord(ZvDbDrawing& drw, uint16_t kind)
{
    switch (kind) {
    case kDbKindLayer:
        return std::make_unique<ZvDbLayer>(drw);
    case kDbKindLinetype:
        return std::make_unique<ZvDbLinetype>(drw);
    case kDbKindTextStyle:
        return std::make_unique<ZvDbTextStyle>(drw);
    case kDbKindDimStyle:
        return std::make_unique<ZvDbDimStyle>(drw);
    case kDbKindPntStyle:
        return std::make_unique<ZvDbPntStyle>(drw);
    case kDbKindMlineStyle:
        return std::make_unique<ZvDbMlineStyle>(drw);
    case kDbKindImage:
        return std::make_unique<ZvDbImage>(drw);
    case kDbKindFilling:
        return std::make_unique<ZvDbFilling>(drw);
    default:
        return nullptr;
    }
}
