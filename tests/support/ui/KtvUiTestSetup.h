// What a UI library test needs before it makes windows: the program's
// resources, one application object, the global drawing data, and a desktop
// without visual styles.
#pragma once

void KtvPrepareUiTest();
