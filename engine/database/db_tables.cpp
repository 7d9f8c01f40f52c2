// The add operations of the nine symbol tables.
#include "engine/database/db_tables.h"

#include "engine/base/yqpath.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_names.h"


namespace {
template <class T> T* As(ZvDbTableRecord* record)
{
    return static_cast<T*>(record);
}
} // namespace

ZvDbLinetype* ZvDbLinetypeTable::AddLinetype(std::u16string_view text)
{
    return As<ZvDbLinetype>(AddNamed(std::make_unique<ZvDbLinetype>(Drawing()), text));
}

ZvDbTextStyle* ZvDbTextStyleTable::AddTextStyle(std::u16string_view text)
{
    return As<ZvDbTextStyle>(AddNamed(std::make_unique<ZvDbTextStyle>(Drawing()), text));
}

ZvDbDimStyle* ZvDbDimStyleTable::AddDimStyle(std::u16string_view text)
{
    return As<ZvDbDimStyle>(AddNamed(std::make_unique<ZvDbDimStyle>(Drawing()), text));
}

ZvDbPntStyle* ZvDbPntStyleTable::AddStandard()
{
    if (!Empty())
        return nullptr;
    return As<ZvDbPntStyle>(AddNamed(std::make_unique<ZvDbPntStyle>(Drawing()), u"Standard"));
}

ZvDbPntStyle* ZvDbPntStyleTable::AddPntStyle(std::u16string_view text)
{
    if (Empty())
        return nullptr;
    return As<ZvDbPntStyle>(AddNamed(std::make_unique<ZvDbPntStyle>(Drawing()), text));
}

ZvDbMlineStyle* dbMlineStyleAddStandard(ZvDbMlineStyleTable& table)
{
    if (table.FindByName(u"Standard"))
        return nullptr;
    auto style = std::make_unique<ZvDbMlineStyle>(table.Drawing());
    ZvDbMlineStyle* added = style.get();
    if (!table.Append(std::move(style)))
        return nullptr;
    if (!table.CurrentRecord())
        table.SetCurrent(added);
    added->id = table.Drawing().NextId();
    added->SetName(u"Standard");
    return added;
}

bool ZvDbImageTable::MakeUniqueName(std::u16string_view base, std::u16string& out) const
{
    for (int n = 1; n <= 99; ++n) {
        std::u16string candidate(base);
        candidate.push_back(u'_');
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
    if (imageName.empty() ? !MakeUniqueName(u"", imageName) : FindByName(imageName) != nullptr)
        return nullptr;
    return As<ZvDbImage>(AddNamed(std::move(image), imageName));
}

ZvDbImage* ZvDbImageTable::AddFromFile(std::u16string_view text, std::u16string_view file)
{
    const std::u16string imageName(text.empty() ? yqFileName(file, false) : std::u16string(dbCutName(text)));
    if (imageName.empty() || FindByName(dbCutName(imageName)))
        return nullptr;
    auto image = std::make_unique<ZvDbImage>(Drawing());
    image->fileName = file;
    return AddImage(std::move(image), imageName);
}

ZvDbImage* ZvDbImageTable::AddBlank(std::u16string_view text)
{
    return AddImage(std::make_unique<ZvDbImage>(Drawing()), text);
}

ZvDbImage* ZvDbImageTable::ReadRecord()
{
    return As<ZvDbImage>(AppendUnnamed(std::make_unique<ZvDbImage>(Drawing())));
}
