// The simulator's command line:
//   QimbaSim [--display virtual:PATH] [--scale 1|2|3] [--title TEXT]
#pragma once

#include <string>

struct SimOptions {
  std::string strDisplay;  // a QIMBA_DISPLAY value naming a virtual display
  std::string strPath;     // its file
  int nScale = 1;
  std::string strTitle;    // empty: "QimbaSim " and the display
};

constexpr int kMaxSimScale = 3;

// Reads the arguments after the program name. The display defaults to
// QIMBA_DISPLAY (pEnvDisplay, may be null), itself defaulting to the virtual
// display. False with the reason in rError.
bool ParseSimOptions(int argc, const char* const* argv, const char* pEnvDisplay, SimOptions& rOptions,
                     std::string& rError);
