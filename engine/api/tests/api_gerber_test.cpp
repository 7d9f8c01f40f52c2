// zvGbrLoad and zvGbrClose from a host: a file given or chosen in the open dialog, a cancelled
// dialog (error 3), a file that cannot be read (error 5, the shown file kept) and a bad window.
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqdialogs.h"
#include "engine/runtime/api_state.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Works on the window and the prepared dialog answers of ApiWindowFixture. A test loads a file
// through the export, then reads the layer count and the file name back as window properties, so
// it sees what a host would see.
class ApiGerber : public ApiWindowFixture {
protected:
    static std::u16string Fixture(const char* name)
    {
        // The ".." is taken out of the path by text alone, so the name given to the load can be
        // compared directly with the name read back.
        return (std::filesystem::path(zvApiSourceDir) / "../features/tests/data/gerber" / name).lexically_normal().u16string();
    }
    static const ZVCHAR* Z(const std::u16string& s) { return reinterpret_cast<const ZVCHAR*>(s.c_str()); }
    int32_t Layers() const { return zvPropGetInt(window, CAD_PROP_WND_GBRNLAYERS); }
    std::u16string Shown() const
    {
        const auto* text = reinterpret_cast<const char16_t*>(zvPropGetStr(window, CAD_PROP_WND_GBRFILENAME));
        // The property may answer a null pointer, which is read here as an empty name.
        return text ? std::u16string(text) : std::u16string();
    }
    ScratchFolder scratch{"api_gerber"};
};

TEST_F(ApiGerber, ALoadedFileIsShownAndAFailedOneKeepsIt)
{
    const std::u16string arcs = Fixture("arcs.gbr");
    ASSERT_EQ(zvGbrLoad(window, Z(arcs)), 1);
    EXPECT_EQ(Layers(), 1);
    EXPECT_EQ(Shown(), arcs);

    const std::u16string bad = (scratch.Path() / "bad.gbr").u16string();
    std::ofstream(scratch.Path() / "bad.gbr") << "%ADD10P,1X6*%";
    // The failing load shows a message box, so its answer has to be queued before the call.
    answers.ExpectMessageBox(kIdOk);
    EXPECT_EQ(zvGbrLoad(window, Z(bad)), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILELOAD);
    // The layer and the name still belong to arcs.gbr: a failed load does not clear the window
    // first.
    EXPECT_EQ(Layers(), 1);
    EXPECT_EQ(Shown(), arcs);

    EXPECT_EQ(zvGbrClose(window), 1);
    EXPECT_EQ(Layers(), 0);
    // Handle 0 is no window; closing and loading both refuse it, and the load leaves the object
    // type error.
    EXPECT_EQ(zvGbrClose(0), 0);
    EXPECT_EQ(zvGbrLoad(0, Z(arcs)), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

TEST_F(ApiGerber, TheOpenDialogChoosesTheFileAndCancelGivesErrorThree)
{
    const std::u16string draws = Fixture("draws.gbr");
    std::u16string filter;
    // Stands in for the user: it notes the filter the dialog was opened with and fills in the
    // chosen file.
    answers.ExpectDialog(kIdOk, [&](void* data) {
        auto* d = static_cast<YqFileDialogData*>(data);
        filter = d->filter;
        d->fileName = draws;
    });
    ASSERT_EQ(zvGbrLoad(window, Z(u"<Dialog>")), 1);
    EXPECT_EQ(filter, u"Gerber file  (*.gbr)|*.gbr|");
    EXPECT_EQ(Shown(), draws);

    answers.ExpectDialog(kIdCancel);
    // A null name opens the dialog just as "<Dialog>" does.
    EXPECT_EQ(zvGbrLoad(window, nullptr), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    // Cancelling leaves the file loaded before it in place.
    EXPECT_EQ(Shown(), draws);
}

} // namespace
