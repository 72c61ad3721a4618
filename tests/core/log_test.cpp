/*
 * Checks the layout of log lines and where they go: to a capture, to a file with a size limit, or
 * to standard output if the file cannot be opened. The destination is state shared by the whole
 * process, set by init and used by later calls without a handle, so the tests that read a log file
 * call init first.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace tessaron {
namespace {

TEST(LogLine, HasUtcMicrosecondsRightAlignedLevelTargetAndMessage) {
  // 2026-12-16T07:49:27.000042Z
  const std::int64_t micros = 1797407367'000042;
  // The level is right-aligned in five columns, so INFO and WARN follow two spaces, DEBUG and
  // ERROR one. The 42 microseconds are padded to six digits.
  EXPECT_EQ(log::format_line(micros, log::Level::Info, "tessaron", "Config loaded shelf_width=200"),
            "2026-12-16T07:49:27.000042Z  INFO tessaron: Config loaded shelf_width=200");
  EXPECT_EQ(log::format_line(0, log::Level::Debug, "tessaron::shelf", "x"),
            "1970-01-01T00:00:00.000000Z DEBUG tessaron::shelf: x");
  EXPECT_EQ(log::format_line(0, log::Level::Warn, "t", "m"), "1970-01-01T00:00:00.000000Z  WARN t: m");
  EXPECT_EQ(log::format_line(0, log::Level::Error, "t", "m"), "1970-01-01T00:00:00.000000Z ERROR t: m");
}

TEST(Log, FieldsFollowTheMessageAsNameValue) {
  log::Capture capture;
  log::info(log::kCore, "Target monitor",
            {{"monitor_index", 0u}, {"x", -1920}, {"flag", true}, {"speed", 1.5}, {"e", "broken pipe"}});
  // This line must be dropped: if it passed the threshold, the capture would hold two messages.
  log::write(log::Level::Trace, log::kCore, "below the threshold");
  // An assertion that stops the test, because the next checks index the first message.
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0],
            "tessaron: Target monitor monitor_index=0 x=-1920 flag=true speed=1.5 e=broken pipe");
  // The time is the real one here, so its shape is matched and not its value. The captured
  // messages leave out time and level; the captured lines have both.
  const std::regex layout(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}Z  INFO tessaron: Target monitor .*$)");
  EXPECT_TRUE(std::regex_match(capture.lines()[0], layout)) << capture.lines()[0];
}

TEST(Log, InitTruncatesTheFileAndWritesPlainLines) {
  const auto dir = std::filesystem::temp_directory_path() / "tessaron-log-test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "tessaron.log";
  {
    // The inner scope closes this stream, so the old text is in the file before init truncates it.
    std::ofstream old(file);
    old << "left over from the previous run\n";
  }
  ASSERT_EQ(log::init(file), log::Destination::File);
  log::info(log::kCore, "Tessaron starting");
  // The log still has the file open, so the line is found here only if it was flushed when
  // written.
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content.find("left over"), std::string::npos);
  EXPECT_NE(content.find(" INFO tessaron: Tessaron starting\n"), std::string::npos);
  // No escape character means no colour codes in the file.
  EXPECT_EQ(content.find('\x1b'), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Log, PastItsLimitTheFileMovesOnceToItsBackup) {
  const auto dir = std::filesystem::temp_directory_path() / "tessaron-log-rotation-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "tessaron.log";
  const auto backup = dir / "tessaron.1.log";
  EXPECT_EQ(log::backup_path(file), backup);
  // A backup left by an earlier run goes with the truncated log.
  std::ofstream(backup) << "an earlier run\n";
  // A line here takes about 154 bytes, so some 26 fit and the 200 lines force several moves.
  constexpr std::size_t kLimit = 4096;
  ASSERT_EQ(log::init(file, kLimit), log::Destination::File);
  EXPECT_FALSE(std::filesystem::exists(backup));
  const std::string filler(100, 'x');
  for (int i = 0; i < 200; ++i) log::info(log::kCore, "line " + std::to_string(i) + " " + filler);
  // 200 lines of about 150 bytes: far past the limit, twice over.
  EXPECT_LE(std::filesystem::file_size(file), kLimit);
  ASSERT_TRUE(std::filesystem::exists(backup));
  EXPECT_LE(std::filesystem::file_size(backup), kLimit);
  // Each move replaces the backup before it, so the directory holds two files however often the
  // log was moved.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
  // The newest line is in the log, whole and flushed; the backup holds the lines just before.
  std::ifstream in(file);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(content.find(" INFO tessaron: line 199 " + filler + "\n"), std::string::npos);
  std::ifstream old(backup);
  const std::string previous((std::istreambuf_iterator<char>(old)), {});
  EXPECT_EQ(previous.find("an earlier run"), std::string::npos);
  // A line feed at the very end shows that the file was moved between two lines, not within one.
  EXPECT_EQ(previous.back(), '\n');
  std::filesystem::remove_all(dir);
}

TEST(Log, FallsBackToStandardOutputWhenTheFileCannotBeOpened) {
  // A regular file where the directory should be: the log cannot be created.
  const auto blocker = std::filesystem::temp_directory_path() / "tessaron-log-blocker";
  std::ofstream(blocker) << "not a directory";
  // The fallback is told by the return value, so a log that cannot be created does not stop the
  // caller.
  EXPECT_EQ(log::init(blocker / "tessaron.log"), log::Destination::StandardOutput);
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace tessaron
