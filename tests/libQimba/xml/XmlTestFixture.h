// A document, a private directory and the log lines of one test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "QimbaXml.h"
#include "support/BreakCatcher.h"
#include "support/HostFiles.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

class XmlTest : public ::testing::Test {
 protected:

  static std::string U8(const WCHAR* p) { return p ? qtest::U8(std::u16string(p)) : "<null>"; }

  // Writes a UTF-16 file with its byte-order mark into the test's directory.
  std::u16string WriteXml(const std::string& name, const std::u16string& text) {
    qtest::WriteHostFile(m_dir.Host(name), qtest::Utf16Bytes(text));
    return qtest::U16(m_dir.Host(name));
  }

  std::u16string SaveText() {
    WCHAR* pText = NULL;
    if (!m_doc.SaveToString(&pText)) return u"<save failed>";
    std::u16string text(pText);
    delete[] pText;
    return text;
  }

  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  CQimbaXmlDoc m_doc;
};
