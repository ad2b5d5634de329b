// The pack password of a QimbaPack run: from a file or the environment, never
// from the command line, and never printed.
#pragma once

#include <string>

namespace qpack {

// Reads the password from pPasswordFile when it is given (UTF-8, one trailing
// line break dropped), else from QIMBA_PACK_PASSWORD, else none (empty).
bool read_password(const char* pPasswordFile, std::u16string& password, std::string& error);

}  // namespace qpack
