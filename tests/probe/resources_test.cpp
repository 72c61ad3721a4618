// `tessaron-probe resources PID`: the arguments, the reader's failures and the
// lines people read, with a reader that stands in for Windows.
#include "probe/resources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tessaron {
namespace {

// What one run leaves behind. The list of ids asked for shows whether the reader was reached at
// all, and with which process.
struct Outcome {
  int code = 0;
  std::string out;
  std::string errors;
  std::vector<std::uint32_t> asked;
};

// Runs the command with a reader that records each id and returns the prepared answer, which may
// be figures or an Error. No real process is opened.
Outcome run(std::vector<std::string> arguments, Result<ProcessResources> answer) {
  Outcome outcome;
  std::ostringstream out, errors;
  outcome.code = run_resources_command(
      arguments,
      [&](std::uint32_t pid) {
        outcome.asked.push_back(pid);
        return answer;
      },
      out, errors);
  outcome.out = out.str();
  outcome.errors = errors.str();
  return outcome;
}

TEST(ProbeResources, PrintsEveryFigureOfTheAskedProcess) {
  // Figures beyond 32 bits (a working set over 4 GiB) print whole.
  const ProcessResources figures{.gdi_objects = 41,
                                 .user_objects = 17,
                                 .handles = 230,
                                 .working_set_bytes = 5'000'000'000,
                                 .private_bytes = 31'457'280};
  const auto outcome = run({"resources", "4242"}, figures);
  EXPECT_EQ(outcome.code, 0);
  // The typed id must reach the reader unchanged, and the reader must be called exactly once.
  EXPECT_EQ(outcome.asked, std::vector<std::uint32_t>{4242});
  EXPECT_EQ(outcome.out,
            "pid\t4242\n"
            "gdi_objects\t41\n"
            "user_objects\t17\n"
            "handles\t230\n"
            "working_set_bytes\t5000000000\n"
            "private_bytes\t31457280\n");
  EXPECT_EQ(outcome.errors, "");
}

TEST(ProbeResources, CountsTheSystemDoesNotKeepReadUnavailable) {
  // A missing count prints as "unavailable", while a count of zero prints as 0. Both appear here
  // so that the two cannot be confused.
  const auto outcome = run({"resources", "12"}, ProcessResources{.gdi_objects = std::nullopt,
                                                                 .user_objects = std::nullopt,
                                                                 .handles = 0,
                                                                 .working_set_bytes = 4096,
                                                                 .private_bytes = 0});
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(outcome.out,
            "pid\t12\n"
            "gdi_objects\tunavailable\n"
            "user_objects\tunavailable\n"
            "handles\t0\n"
            "working_set_bytes\t4096\n"
            "private_bytes\t0\n");
}

TEST(ProbeResources, AProcessThatCannotBeReadFailsWithTheReason) {
  // The arguments are fine and the read fails, so the code is 1, not the 2 of a usage error. The
  // reader's message is passed on after the process id.
  const auto outcome = run({"resources", "77"}, Error{"OpenProcess failed (error 87)"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.errors, "tessaron-probe: process 77: OpenProcess failed (error 87)\n");
}

TEST(ProbeResources, ArgumentsThatAreNotOneProcessIdAreAUsageError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  // A wrong number of arguments prints the usage line, while a single unusable one is quoted back.
  // The empty string is still one argument, so it gets the second message. 4294967296 is one more
  // than the largest 32-bit value and must be refused, not wrapped to 0.
  const Case cases[] = {
      {{"resources"}, "Usage: tessaron-probe resources PID\n"},
      {{"resources", "1", "2"}, "Usage: tessaron-probe resources PID\n"},
      {{"resources", ""}, "tessaron-probe: not a process id: \n"},
      {{"resources", "0"}, "tessaron-probe: not a process id: 0\n"},
      {{"resources", "-5"}, "tessaron-probe: not a process id: -5\n"},
      {{"resources", "12ab"}, "tessaron-probe: not a process id: 12ab\n"},
      {{"resources", "0x10"}, "tessaron-probe: not a process id: 0x10\n"},
      {{"resources", "4294967296"}, "tessaron-probe: not a process id: 4294967296\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = run(c.arguments, ProcessResources{});
    EXPECT_EQ(outcome.code, 2) << c.errors;
    EXPECT_EQ(outcome.errors, c.errors);
    EXPECT_EQ(outcome.out, "");
    // The id is checked before the reader is called, so a bad argument never leads to a query.
    EXPECT_TRUE(outcome.asked.empty()) << c.errors;
  }
}

// Only the first argument decides, so "resources" in second place does not count. An empty list
// must give false without reading a first element.
TEST(ProbeResources, OnlyTheResourcesCommandIsTakenByIt) {
  EXPECT_TRUE(is_resources_command(std::vector<std::string>{"resources"}));
  EXPECT_TRUE(is_resources_command(std::vector<std::string>{"resources", "12"}));
  EXPECT_FALSE(is_resources_command(std::vector<std::string>{}));
  EXPECT_FALSE(is_resources_command(std::vector<std::string>{"windows", "resources"}));
}

}  // namespace
}  // namespace tessaron
