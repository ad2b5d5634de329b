// Names the demo shares between its code and its dialog files.
#pragma once

#include <windows.h>

// The dialogs, by class name: each has "<name>.dlg.xml" and
// "<name>.style.xml" in the window directory.
#define DEMO_HOME_DLG TEXT("CDemoHomeDlg")
#define DEMO_SETTINGS_DLG TEXT("CDemoSettingsDlg")
