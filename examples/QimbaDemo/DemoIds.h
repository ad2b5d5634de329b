// Names the demo shares between its code and its dialog files.
#pragma once

#include <windows.h>

// Results of the settings dialog. The host's windows.h has no dialog result
// IDs; these are the Win32 values.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif

// The dialogs, by class name: each has "<name>.dlg.xml" and
// "<name>.style.xml" in the window directory.
#define DEMO_HOME_DLG TEXT("CDemoHomeDlg")
#define DEMO_SETTINGS_DLG TEXT("CDemoSettingsDlg")
