// A document, a private directory and the log lines of one test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "QimbaXml.h"
#include "support/BreakCatcher.h"
#include "support/DocTestFiles.h"

class XmlTest : public ::testing::Test {
 protected:
  XmlTest() : m_dir("xml"), m_log(m_dir) {}

  static std::string U8(const WCHAR* p) { return p ? qtest::ToUtf8(std::u16string(p)) : "<null>"; }

  // Writes a UTF-16 file with its byte-order mark into the test's directory.
  std::u16string WriteXml(const std::string& name, const std::u16string& text) {
    qtest::WriteFileBytes(m_dir.Path(name), qtest::Utf16Bytes(text));
    return m_dir.WPath(name);
  }

  std::u16string SaveText() {
    WCHAR* pText = NULL;
    if (!m_doc.SaveToString(&pText)) return u"<save failed>";
    std::u16string text(pText);
    delete[] pText;
    return text;
  }

  qtest::DocTempDir m_dir;
  qtest::DocLogCapture m_log;
  CQimbaXmlDoc m_doc;
};
