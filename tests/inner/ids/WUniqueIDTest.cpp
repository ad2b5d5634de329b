/*
 * Checks the ID allocator CWUniqueID through a probe subclass that exposes its slot table. Each
 * test makes its own allocator, so numbering starts at 1 again, and compares the IDs handed out
 * with the slots that record them. Where a call is expected to complain, a log capture is set up
 * before it and the only line written is compared.
 */
#include "inner/WUniqueID.h"

#include <gtest/gtest.h>

#include <string>

#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// The message of the only line, with its level prefix.
std::string OnlyLine(const qtest::LogCapture& log) {
  auto lines = log.Lines();
  EXPECT_EQ(1u, lines.size());
  // The stamp has single spaces inside and two at its end, so the first double space marks where
  // the level prefix starts. With no line at all the result is empty, and the caller's comparison
  // fails instead of an index.
  return lines.empty() ? std::string() : lines[0].substr(lines[0].find("  ") + 2);
}

class UniqueIDProbe : public CWUniqueID {
 public:
  int SlotCount() const { return m_SlotTable.GetSize(); }
  DWORD Slot(int i) const { return m_SlotTable.GetAt(i); }
};

}  // namespace

TEST(WUniqueID, HandsOutFreshIDsInOrderAndReusesReleasedSlots) {
  UniqueIDProbe ids;
  EXPECT_EQ(128, ids.SlotCount());
  EXPECT_EQ(0u, ids.Slot(0));
  EXPECT_EQ(1u, ids.GetID());
  EXPECT_EQ(2u, ids.GetID());
  EXPECT_EQ(3u, ids.GetID());
  // The initial slots hold 0, which is not free: IDs are appended behind them.
  EXPECT_EQ(131, ids.SlotCount());
  // While IDs are fresh, ID n lies in slot 128 + n - 1, so ID 2 is in slot 129.
  EXPECT_EQ(2u, ids.Slot(129));

  ids.ReleaseID(2);
  // 0xFFFF marks a free slot, so it can't be an ID; GetID returns the same value when nothing is
  // left.
  EXPECT_EQ(0xFFFFu, ids.Slot(129));
  EXPECT_EQ(4u, ids.GetID());  // fresh IDs keep counting
  EXPECT_EQ(4u, ids.Slot(129));
  EXPECT_EQ(131, ids.SlotCount());
}

TEST(WUniqueID, ReleaseOfAnUnknownIDWarnsAndChangesNothing) {
  qtest::LogCapture log;
  UniqueIDProbe ids;
  ids.GetID();
  ids.ReleaseID(77);
  EXPECT_EQ("warning: CWUniqueID::ReleaseID, Release ID 77, but not found", OnlyLine(log));
  EXPECT_EQ(129, ids.SlotCount());
  EXPECT_EQ(1u, ids.Slot(128));
  EXPECT_EQ(2u, ids.GetID());
}

TEST(WUniqueID, ReleaseOfAnIDAbove16BitsIsAProgrammingError) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  UniqueIDProbe ids;
  ids.GetID();
  ids.ReleaseID(0x10001);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ("error: CWUniqueID::ReleaseID,check(0 == HIWORD(dwID))fail", OnlyLine(log));
  // The low word of 0x10001 is 1, an ID in use. Its slot is unchanged, so the value was refused
  // and not cut to 16 bits.
  EXPECT_EQ(1u, ids.Slot(128));
}

TEST(WUniqueID, AfterAllFreshIDsTheSmallestReleasedOneComesBack) {
  qtest::LogCapture log;
  UniqueIDProbe ids;
  for (DWORD dwExpected = 1; dwExpected <= 65534; dwExpected++)
    ASSERT_EQ(dwExpected, ids.GetID());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(0xFFFFu, ids.GetID());
  EXPECT_EQ("error: CWUniqueID::GetID failed, all 1-65534 is used.", OnlyLine(log));
  EXPECT_EQ(128 + 65534, ids.SlotCount());  // the failure is not recorded

  ids.ReleaseID(300);
  ids.ReleaseID(7);
  ids.ReleaseID(65534);
  // Released as 300, 7, 65534, but handed out by size and not by order of release.
  EXPECT_EQ(7u, ids.GetID());
  EXPECT_EQ(300u, ids.GetID());
  EXPECT_EQ(65534u, ids.GetID());
  EXPECT_EQ(0xFFFFu, ids.GetID());
  // Each went back into its own freed slot, past IDs such as 0x00FF and 0xFF00.
  EXPECT_EQ(128 + 65534, ids.SlotCount());
  EXPECT_EQ(7u, ids.Slot(128 + 6));
  EXPECT_EQ(300u, ids.Slot(128 + 299));
  EXPECT_EQ(65534u, ids.Slot(128 + 65533));
}
