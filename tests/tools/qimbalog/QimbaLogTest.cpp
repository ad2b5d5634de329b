// QimbaLog prints the framework's own log files; its errors name the cause.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <windows.h>

#include "inner/MVLog.h"
#include "support/LogCapture.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

const char* const kTool = QIMBA_BINARY_DIR "/tools/QimbaLog/QimbaLog";

// Ends every line with a newline, the last one too, as the tool prints them.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(QimbaLog, PrintsTheFrameworksLogAsUtf8Lines) {
  qtest::LogCapture log;
  ASSERT_TRUE(log.IsOpen());
  MvWriteLogW(MV_LOG_ERROR, TEXT("%s::Load, file %s not found"), TEXT("CQimbaDlg"), TEXT("Größe.dlg.xml"));
  // This character lies outside the 16-bit range, so the log holds it as two UTF-16 units; the
  // tool must join them into the single four-byte UTF-8 sequence expected below.
  MvWriteLogW(MV_LOG_WARNING, TEXT("a pair of surrogates: %s"), TEXT("\U0001F600"));
  MvWriteLogA(MV_LOG_INFO, "%s", "plain");

  qtest::ProgramResult result = qtest::RunProgram(kTool, {log.FilePath()});
  EXPECT_EQ(0, result.nExitCode) << result.strErrors;
  EXPECT_EQ("", result.strErrors);
  // The count comes first, so that the comparison below cannot pass with both sides empty.
  ASSERT_EQ(3u, log.Lines().size());
  EXPECT_EQ(Joined(log.Lines()), result.strOutput);
  EXPECT_NE(std::string::npos, result.strOutput.find("error: CQimbaDlg::Load, file Größe.dlg.xml not found\n"));
  EXPECT_NE(std::string::npos, result.strOutput.find("warning: a pair of surrogates: \xF0\x9F\x98\x80\n"));
}

// The bytes after the mark as they stand, including what a writer left
// unfinished: an unfinished last line is shown, half a character is not, and a
// lone surrogate becomes U+FFFD.
TEST(QimbaLog, PrintsUnfinishedAndDamagedTextWithoutLosingIt) {
  qtest::ScratchDir dir;
  // The exclamation mark also ends the hex escape, since it is not a hex digit. The empty line
  // must survive, and "three" has no line end.
  std::string bytes = qtest::Utf16Bytes(u"one\r\ntwo \xD800!\r\n\r\nthree");
  // One extra byte makes the length odd: it is half of a UTF-16 unit, which the tool drops.
  bytes.push_back('x');
  ASSERT_TRUE(qtest::WriteHostFile(dir.Host("a.qimbalog"), bytes));

  qtest::ProgramResult result = qtest::RunProgram(kTool, {dir.Host("a.qimbalog")});
  EXPECT_EQ(0, result.nExitCode) << result.strErrors;
  // EF BF BD is U+FFFD in UTF-8. The unfinished last line still gets a newline.
  EXPECT_EQ("one\ntwo \xEF\xBF\xBD!\n\nthree\n", result.strOutput);
}

TEST(QimbaLog, RefusesWhatIsNotALogWithAClearError) {
  qtest::ScratchDir dir;
  // Reads like a log line, but has neither the mark nor two-byte characters.
  ASSERT_TRUE(qtest::WriteHostFile(dir.Host("utf8.qimbalog"), "12:00:00 2026-01-01  error: x\r\n"));
  ASSERT_TRUE(qtest::WriteHostFile(dir.Host("empty.qimbalog"), ""));
  // The length is given because the text holds a zero byte, where a plain C string would end. The
  // four bytes are the big-endian mark and a big-endian "a".
  ASSERT_TRUE(qtest::WriteHostFile(dir.Host("utf16be.qimbalog"), std::string("\xFE\xFF\0a", 4)));
  // Read without end if it were taken as a file.
  ASSERT_EQ(0, mkfifo(dir.Host("pipe.qimbalog").c_str(), 0600));
  const std::string kNotALog =
      " is not a framework log: a log is UTF-16LE and starts with the byte-order mark FF FE\n";
  struct Case {
    std::vector<std::string> args;
    int nExitCode;
    std::string strErrors;  // the start of standard error
  };
  // A file that cannot be read or is no log exits with 1, a wrong command line with 2. With
  // --follow, a file missing or refused at the start ends the run as well instead of being waited
  // for, and the option may stand before or after the file.
  const Case kCases[] = {
      {{dir.Host("missing.qimbalog")}, 1,
       "QimbaLog: cannot read " + dir.Host("missing.qimbalog") + ": No such file or directory\n"},
      {{dir.Host("missing.qimbalog"), "--follow"}, 1,
       "QimbaLog: cannot read " + dir.Host("missing.qimbalog") + ": No such file or directory\n"},
      {{dir.Host("utf8.qimbalog")}, 1, "QimbaLog: " + dir.Host("utf8.qimbalog") + kNotALog},
      {{"--follow", dir.Host("utf8.qimbalog")}, 1, "QimbaLog: " + dir.Host("utf8.qimbalog") + kNotALog},
      {{dir.Host("empty.qimbalog")}, 1, "QimbaLog: " + dir.Host("empty.qimbalog") + kNotALog},
      {{dir.Host("utf16be.qimbalog")}, 1, "QimbaLog: " + dir.Host("utf16be.qimbalog") + kNotALog},
      {{dir.HostPath()}, 1, "QimbaLog: " + dir.HostPath() + " is a directory, not a log file\n"},
      {{dir.Host("pipe.qimbalog")}, 1, "QimbaLog: " + dir.Host("pipe.qimbalog") + " is not a regular file, not a log file\n"},
      {{}, 2, "usage: QimbaLog FILE [--follow]\n"},
      {{"a", "b"}, 2, "usage: QimbaLog FILE [--follow]\n"},
      {{"--tail", "a"}, 2, "usage: QimbaLog FILE [--follow]\n"},
  };
  for (const Case& c : kCases) {
    qtest::ProgramResult result = qtest::RunProgram(kTool, c.args);
    const std::string strWhat = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(c.nExitCode, result.nExitCode) << strWhat;
    // Only the start is compared, so the tool may print more after the expected text.
    EXPECT_EQ(c.strErrors, result.strErrors.substr(0, c.strErrors.size())) << strWhat;
    // A refused file must leave nothing on standard output that could pass for log text.
    EXPECT_EQ("", result.strOutput) << strWhat;
  }
}

}  // namespace
