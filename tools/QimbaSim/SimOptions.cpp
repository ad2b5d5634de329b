/*
 * Turns the arguments into a complete set of options, filling in the display path and title where
 * none were given. Work is done on a local copy that is handed over at the end, so a failure
 * leaves rOptions unchanged. A repeated option takes its last value.
 */
#include "SimOptions.h"

#include <cstring>

#include "qhost/display.h"

bool ParseSimOptions(int argc, const char* const* argv, const char* pEnvDisplay, SimOptions& rOptions,
                     std::string& rError) {
  SimOptions o;
  o.strDisplay = pEnvDisplay != nullptr ? pEnvDisplay : "";
  for (int i = 0; i < argc; ++i) {
    const std::string strOption = argv[i];
    if (strOption != "--display" && strOption != "--scale" && strOption != "--title") {
      rError = "unknown argument \"" + strOption + "\"";
      return false;
    }
    if (i + 1 >= argc) {
      rError = strOption + " needs a value";
      return false;
    }
    // The next argument is taken as the value even if it looks like an option.
    const std::string strValue = argv[++i];
    if (strOption == "--display") {
      o.strDisplay = strValue;
    } else if (strOption == "--scale") {
      if (strValue.size() != 1 || strValue[0] < '1' || strValue[0] > '0' + kMaxSimScale) {
        rError = "--scale takes 1, 2 or 3";
        return false;
      }
      o.nScale = strValue[0] - '0';
    } else {
      o.strTitle = strValue;
    }
  }
  if (o.strDisplay.empty() || o.strDisplay == "virtual") {
    o.strPath = qhost::default_virtual_display_path();
  } else if (o.strDisplay.compare(0, 8, "virtual:") == 0 && o.strDisplay.size() > 8) {
    // The prefix "virtual:" is 8 characters long; alone, without a path, it is refused.
    o.strPath = o.strDisplay.substr(8);
  } else {
    rError = "QimbaSim shows a virtual display (virtual or virtual:PATH), not \"" + o.strDisplay + "\"";
    return false;
  }
  // This waits until the path is known, since an empty display is titled by its default path.
  if (o.strTitle.empty()) o.strTitle = "QimbaSim " + (o.strDisplay.empty() ? "virtual:" + o.strPath : o.strDisplay);
  rOptions = o;
  return true;
}
