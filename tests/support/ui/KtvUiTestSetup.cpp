#include "tests/support/ui/KtvUiTestSetup.h"

#include "platform/mfc/CWinApp.h"
#include "platform/win32/gdi/uxtheme.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"
#include "ui/frames/KtvPGlobalData.h"

void KtvPrepareUiTest()
{
    static const bool registered = tw::RegisterResources(tw::ProgramInstance(), TarnwickResources());
    (void)registered;
    if (AfxGetApp() == nullptr) {
        static CWinApp app("Tarnwick");
    }
    // The library's drawings are checked against the system colours; a test
    // of the visual style's colours turns it on itself.
    tw::gdi::SetVisualStyles(false);
    KtvInitGlobalData();
}
