/*
 * Checks groups.json from text to disk. The first tests pin the exact bytes groups_json writes and
 * what parse_groups accepts or refuses, then join the two in a round trip. The fixture's tests go
 * through a real directory: loading turns a bad file into an empty list with at most one line on
 * the error stream, and saving replaces the whole file or leaves it alone.
 */
#include "config/groups_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "temp_dir.h"

namespace tessaron {
namespace {

using Groups = std::vector<PersistedGroup>;

TEST(GroupsJson, WritesTwoSpaceIndentedJsonWithoutAFinalLineBreak) {
  EXPECT_EQ(*groups_json({}), "[]");
  EXPECT_EQ(*groups_json({{"Dev", {"code.exe", "wt.exe"}}}),
            "[\n"
            "  {\n"
            "    \"name\": \"Dev\",\n"
            "    \"process_names\": [\n"
            "      \"code.exe\",\n"
            "      \"wt.exe\"\n"
            "    ]\n"
            "  }\n"
            "]");
  // An empty process list stays on one line as [], while a filled one puts its entries on lines of
  // their own.
  EXPECT_EQ(*groups_json({{"Empty", {}}, {"notepad.exe", {"notepad.exe"}}}),
            "[\n"
            "  {\n"
            "    \"name\": \"Empty\",\n"
            "    \"process_names\": []\n"
            "  },\n"
            "  {\n"
            "    \"name\": \"notepad.exe\",\n"
            "    \"process_names\": [\n"
            "      \"notepad.exe\"\n"
            "    ]\n"
            "  }\n"
            "]");
}

TEST(GroupsJson, EscapesOnlyWhatJsonRequires) {
  struct Case {
    std::string name;
    std::string json;
  };
  const Case cases[] = {
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\Tools", "\"C:\\\\Tools\""},
      {"a/b", "\"a/b\""},
      {"\u00dcbung \u2603 \U0001F600", "\"\u00dcbung \u2603 \U0001F600\""},
      {std::string("\b\f\n\r\t\x01\x1f\x7f", 8), "\"\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\""},
  };
  for (const auto& c : cases) {
    const auto json = groups_json({{c.name, {}}});
    ASSERT_TRUE(json.ok());
    // The comma and line break after the name hold because process_names follows it in the object.
    EXPECT_NE(json->find("\"name\": " + c.json + ",\n"), std::string::npos) << *json;
  }
}

// 0xC3 opens a two-byte sequence that never ends, and 0xFF cannot occur in UTF-8. One bad process
// name is enough to refuse the whole list, even beside good ones.
TEST(GroupsJson, TextThatIsNotUtf8CannotBeWritten) {
  EXPECT_FALSE(groups_json({{"bad \xC3", {}}}).ok());
  EXPECT_FALSE(groups_json({{"ok", {"fine.exe", "\xFF.exe"}}}).ok());
}

TEST(ParseGroups, ReadsObjectsAndPairsInFileOrder) {
  struct Case {
    std::string json;
    Groups groups;
  };
  const Case cases[] = {
      {"[]", {}},
      {" \t\r\n[ ]\n\n", {}},
      {R"([{"name": "Dev", "process_names": ["code.exe", "wt.exe"]}])", {{"Dev", {"code.exe", "wt.exe"}}}},
      {R"([{"process_names": [], "name": "Empty"}])", {{"Empty", {}}}},
      {R"([{"name": "A", "colour": {"r": [1, 2, {"x": null}]}, "process_names": ["a.exe"], "pinned": true}])",
       {{"A", {"a.exe"}}}},
      {R"([["Pair", ["p.exe"]], {"name": "Obj", "process_names": []}, ["Second", []]])",
       {{"Pair", {"p.exe"}}, {"Obj", {}}, {"Second", {}}}},
      {R"([{"name": "\u00fc\"\\\n", "process_names": ["\ud83d\ude00.exe"]}])", {{"\u00fc\"\\\n", {"\U0001F600.exe"}}}},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_groups(c.json);
    ASSERT_TRUE(parsed.ok()) << c.json << "\n" << parsed.error();
    EXPECT_EQ(*parsed, c.groups) << c.json;
  }
}

TEST(ParseGroups, AnythingElseIsAnErrorNamingLineAndColumn) {
  struct Case {
    std::string json;
    std::string error;
  };
  // The column is that of the last character read when the problem shows. In the case with "a.exe"
  // in place of an array, the string spans columns 33 to 39, so 39 is reported. A missing member
  // is known only at the closing brace, hence column 22 for the missing name. The input that
  // breaks off after "name": 5 still gets the type error, because that comes before the end of
  // input.
  const Case cases[] = {
      {"",
       "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected "
       "'[', '{', or a literal"},
      {"[] x",
       "parse error at line 1, column 4: syntax error while parsing value - invalid literal; last read: "
       "'[] x'; expected end of input"},
      {"[]\f", "parse error at line 1, column 3"},
      {"{}", "expected an array of groups, found an object at line 1, column 1"},
      {"[\n  {\n    \"name\": \"a\"\n  }\n]", "missing member `process_names` at line 4, column 3"},
      {R"([{"process_names": []}])", "missing member `name` at line 1, column 22"},
      {"[\n  {\n    \"name\": 5,\n", "invalid type for `name`: expected a string, found a number at line 3, column 13"},
      {R"([{"name": "a", "process_names": "a.exe"}])",
       "invalid type for `process_names`: expected an array of strings, found a string at line 1, column 39"},
      {R"([{"name": "a", "process_names": ["a.exe", 7]}])",
       "invalid type in `process_names`: expected a string, found a number at line 1, column 43"},
      {R"([{"name": "a", "name": "b", "process_names": []}])", "duplicate member `name` at line 1, column 21"},
      {R"([["a"]])", "expected a two-element array, found 1 element at line 1, column 6"},
      {R"([[]])", "expected a two-element array, found 0 elements at line 1, column 3"},
      {R"([["a", [], "extra"]])", "expected a two-element array, found more elements at line 1, column 18"},
      {R"([[1, []]])", "invalid type for a group's name: expected a string, found a number"},
      {R"(["a"])", "expected a group (an object or a two-element array), found a string at line 1, column 4"},
      // The reader names no place for a number too large for a double; the line and column are added.
      {"[\n  {\"name\": 12e400, \"process_names\": []}]", "number overflow parsing '12e400' at line 2, column 17"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_groups(c.json);
    ASSERT_FALSE(parsed.ok()) << c.json;
    // Only the start is compared, so a case may give just the part that matters, as "[]\f" does.
    EXPECT_TRUE(parsed.error().starts_with(c.error)) << c.json << "\n" << parsed.error();
  }
}

TEST(ParseGroups, DeepNestingInAnIgnoredMemberIsHarmless) {
  // The brackets are never closed, so the right answer is an ordinary end-of-input error. A reader
  // that called itself once per bracket could run out of stack before it got there.
  const std::string deep(100000, '[');
  const auto parsed = parse_groups("[{\"name\": \"a\", \"process_names\": [], \"x\": " + deep);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find("unexpected end of input"), std::string::npos) << parsed.error();
}

TEST(GroupsJson, RoundTripsThroughTheReader) {
  // Includes an empty name with no processes, and a line break inside a process name: both are
  // legal data and must come back unchanged.
  const Groups groups = {
      {"Dev", {"code.exe", "WindowsTerminal.exe"}},
      {"", {}},
      {"quote \" and \\ and \t", {"\u00e9diteur.exe", "x\ny.exe"}},
  };
  const auto json = groups_json(groups);
  ASSERT_TRUE(json.ok());
  const auto parsed = parse_groups(*json);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(*parsed, groups);
}

class GroupsFileTest : public TempDirTest {
 protected:
  Groups load() {
    // Cleared first, so that errors_ holds the output of the latest load only.
    errors_.str("");
    return load_groups_from(dir_, errors_);
  }
  std::ostringstream errors_;
};

// A first start has no file yet: that is no error, and loading must not create one.
TEST_F(GroupsFileTest, MissingFileGivesNoGroupsSilentlyAndCreatesNothing) {
  EXPECT_TRUE(load().empty());
  EXPECT_EQ(errors_.str(), "");
  EXPECT_EQ(file_count(), 0u);
}

TEST_F(GroupsFileTest, UndecodableFileGivesOneLineAndStaysAsItWas) {
  write("groups.json", "[{\"name\": \"a\"}]");
  EXPECT_TRUE(load().empty());
  // The object closes at column 14, which is where the missing member is noticed.
  EXPECT_EQ(errors_.str(),
            "[tessaron] Failed to parse groups.json: missing member `process_names` at line 1, column 14. Starting "
            "fresh.\n");
  EXPECT_EQ(read("groups.json"), "[{\"name\": \"a\"}]");
}

// An empty file is not treated like a missing one: it is a parse error and gets its line.
TEST_F(GroupsFileTest, EmptyFileIsReportedAsTheEndOfInput) {
  write("groups.json", "");
  EXPECT_TRUE(load().empty());
  EXPECT_EQ(errors_.str(),
            "[tessaron] Failed to parse groups.json: parse error at line 1, column 1: syntax error while parsing value "
            "- unexpected end of input; expected '[', '{', or a literal. Starting fresh.\n");
}

TEST_F(GroupsFileTest, NonUtf8FileIsUnreadableAndSilent) {
  // The length is given because the text contains NUL bytes, at which a plain literal would be cut
  // short. It is "[]" in UTF-16 with a byte order mark.
  write("groups.json", std::string("\xFF\xFE[\0]\0", 6));
  EXPECT_TRUE(load().empty());
  EXPECT_EQ(errors_.str(), "");
}

TEST_F(GroupsFileTest, SaveReplacesTheFileAndLoadReadsItBack) {
  // The old file holds a member the program does not know; a save writes the file anew, so
  // "colour" does not survive.
  write("groups.json", "[{\"name\": \"old\", \"process_names\": [], \"colour\": \"red\"}]");
  const Groups groups = {{"Browsers", {"firefox.exe", "chrome.exe"}}, {"notepad.exe", {"notepad.exe"}}};
  ASSERT_TRUE(save_groups_in(dir_, groups).ok());
  EXPECT_EQ(read("groups.json"), *groups_json(groups));
  // A count of one shows that no temporary file was left beside groups.json.
  EXPECT_EQ(file_count(), 1u);
  EXPECT_EQ(load(), groups);
  EXPECT_EQ(errors_.str(), "");

  // Saving no groups writes an empty array and does not remove the file.
  ASSERT_TRUE(save_groups_in(dir_, {}).ok());
  EXPECT_EQ(read("groups.json"), "[]");
}

TEST_F(GroupsFileTest, SaveFailuresLeaveTheFileUntouched) {
  write("groups.json", "[]");
  // Text that cannot be encoded must fail before the file is touched.
  EXPECT_FALSE(save_groups_in(dir_, {{"bad \xC3", {}}}).ok());
  EXPECT_EQ(read("groups.json"), "[]");
  // The save does not create a missing directory; it fails.
  EXPECT_FALSE(save_groups_in(dir_ / "gone", {}).ok());
}

}  // namespace
}  // namespace tessaron
