// QIMBA_INPUT and the touch transform variables, checked strictly: a value
// that is not understood is refused with its text, never half used.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "qhost/input_devices.h"

namespace qhost {
namespace {

// Unset, empty and "0" all read as false and "1" as true. Other text, even "true" or "01", is an
// error and leaves rValue as it was.
bool read_flag(const char* pName, bool& rValue, std::string& rError) {
  const char* p = std::getenv(pName);
  if (p == nullptr || p[0] == 0 || std::strcmp(p, "0") == 0) {
    rValue = false;
    return true;
  }
  if (std::strcmp(p, "1") == 0) {
    rValue = true;
    return true;
  }
  rError = std::string(pName) + " \"" + p + "\" is not 0 or 1";
  return false;
}

// Fills the matrix in the order of the text. strtod skips leading blanks itself, so the loop does
// not step over the separators.
bool parse_calibration(const char* pText, double (&rMatrix)[6], std::string& rError) {
  const char* p = pText;
  for (double& r : rMatrix) {
    char* pEnd = nullptr;
    r = std::strtod(p, &pEnd);
    // pEnd stays at p when no number is found, as when fewer than six are given. strtod also
    // accepts "inf" and "nan", which isfinite turns away, and a number must end at a blank or the
    // end, so "1;0" is refused.
    if (pEnd == p || !std::isfinite(r) || (*pEnd != 0 && *pEnd != ' ' && *pEnd != '\t')) {
      rError = std::string("QIMBA_INPUT_CALIBRATION \"") + pText +
               "\" is not six numbers \"a b c d e f\"";
      return false;
    }
    p = pEnd;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // After trailing blanks nothing may remain; a seventh number ends up here.
  if (*p != 0) {
    rError = std::string("QIMBA_INPUT_CALIBRATION \"") + pText +
             "\" is not six numbers \"a b c d e f\"";
    return false;
  }
  return true;
}

}  // namespace

// Null or empty text succeeds with the default selection.
bool parse_input_selection(const char* pText, input_selection& rSelection, std::string& rError) {
  rSelection = input_selection();
  if (pText == nullptr || pText[0] == 0) return true;
  if (std::strcmp(pText, "none") == 0) {
    rSelection.eKind = input_selection::none;
    return true;
  }
  if (std::strcmp(pText, "auto") == 0) {
    rSelection.eKind = input_selection::scan;
    return true;
  }
  rSelection.eKind = input_selection::listed;
  const std::string strText = pText;
  // Splits at commas: "evdev:/dev/a,evdev:/dev/b" gives /dev/a and /dev/b. An empty item, as after
  // a trailing comma, fails the prefix test.
  for (size_t nStart = 0;;) {
    const size_t nEnd = strText.find(',', nStart);
    const std::string strItem =
        strText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
    if (strItem.compare(0, 6, "evdev:") != 0 || strItem.size() == 6) {
      rError = "QIMBA_INPUT \"" + strText + "\": \"" + strItem +
               "\" is not evdev:PATH (the value is auto, none or evdev:PATH,...)";
      // Drops the paths gathered before the bad item.
      rSelection = input_selection();
      return false;
    }
    rSelection.paths.push_back(strItem.substr(6));
    if (nEnd == std::string::npos) return true;
    nStart = nEnd + 1;
  }
}

// On failure rTransform may already hold the values read before the bad one, so it counts only
// when the result is true.
bool read_touch_transform(touch_transform& rTransform, std::string& rError) {
  rTransform = touch_transform();
  const char* pCalibration = std::getenv("QIMBA_INPUT_CALIBRATION");
  if (pCalibration != nullptr && pCalibration[0] != 0 &&
      !parse_calibration(pCalibration, rTransform.matrix, rError))
    return false;
  // Stops at the first bad flag, so rError names that variable.
  return read_flag("QIMBA_INPUT_SWAP_XY", rTransform.bSwapXY, rError) &&
         read_flag("QIMBA_INPUT_INVERT_X", rTransform.bInvertX, rError) &&
         read_flag("QIMBA_INPUT_INVERT_Y", rTransform.bInvertY, rError);
}

}  // namespace qhost
