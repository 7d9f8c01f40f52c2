// The one place where the program's script libraries are registered, in this order: CAM,
// CADDocument, CADFunctions, CADConstants, CommonUtils, Postprocessor, MacroManager, CADTypes.
#include "app/scripting/ap_libraries.h"

#include "app/scripting/ap_cam.h"
#include "app/scripting/ap_postprocessor.h"

#include "platform/scripter/sclibrary.h"

void apRegisterLibraries()
{
    static const bool registered = [] {
        RegisterScripterLibrary<TatCAMLibrary>(true);
        RegisterScripterLibrary<TatPostprocessorLibrary>(true);
        return true;
    }();
    (void)registered;
}
