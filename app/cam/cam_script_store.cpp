// A debugger's script written back to one row of a table.
#include "app/cam/cam_script_store.h"

#include "app/shell/common_utils.h"

#include <utility>

TKsScriptStore camRowScriptStore(TDsTable& table, int32_t id, std::u16string field, std::u16string closedText,
                                 std::u16string missingText, std::function<void()> saved)
{
    // The table is held by reference and must outlive the returned function; the texts and the
    // callback are moved in and belong to it.
    return [&table, id, field = std::move(field), closedText = std::move(closedText), missingText = std::move(missingText),
            saved = std::move(saved)](const std::u16string& source, std::u16string& error) {
        try {
            if (!table.Active()) {
                error = closedText;
                return false;
            }
            const bool hadRow = !table.IsEmpty();
            // Locate moves the current row, so its id is kept to return to after the write.
            const TDsValue before = hadRow ? table.FieldByName(u"id") : TDsValue();
            if (!table.Locate(u"id", TDsValue::Integer(id))) {
                error = missingText;
                return false;
            }
            table.Edit();
            try {
                table.SetField(field, TDsValue::Text(source));
                table.Post();
            } catch (...) {
                // Cancel ends the edit begun above before the error goes on; the outer catch turns
                // an EDsError into text, and other exceptions reach the caller.
                table.Cancel();
                throw;
            }
            if (hadRow)
                table.Locate(u"id", before);
            // Called after the return to the earlier row, so the callback finds the table where
            // the user left it.
            if (saved)
                saved();
            return true;
        } catch (const EDsError& e) {
            error = e.Text();
        }
        return false;
    };
}

std::u16string camRowScriptOrigin(std::u16string_view field, int32_t id)
{
    return std::u16string(field) + u" " + cuIntToStr(id);
}
