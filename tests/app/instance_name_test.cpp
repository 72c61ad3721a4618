/*
 * Checks how a folder's path becomes the names its instances share: spellings of one folder are
 * folded together, hashed with 64-bit FNV-1a and written in hexadecimal into the mutex name, which
 * the event name extends with a suffix. Upper-casing is passed in as a function, so nothing here
 * needs the system's mapping. The tests go through one helper with an ASCII-only mapping; the last
 * also passes its own.
 */
#include "app/instance_name.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tessaron {
namespace {

// Stands in for the system's mapping: enough for Latin letters.
std::u16string ascii_upper(std::u16string_view text) {
  std::u16string out(text);
  for (auto& unit : out) {
    // Units outside a-z pass unchanged, which the last test relies on to keep U+00E4 and U+00C4
    // apart.
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  return out;
}

InstanceNames names(std::u16string_view directory) { return instance_names(directory, ascii_upper); }

TEST(InstanceNames, KnownHashes) {
  // Reference values of 64-bit FNV-1a.
  EXPECT_EQ(fnv1a_64(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(fnv1a_64("a"), 0xaf63dc4c8601ec8cull);
  // "C:\A" in UTF-16, low bytes first.
  EXPECT_EQ(names(u"c:\\a").mutex, "Local\\Tessaron-FD7DB1EA2DC69079");
}

TEST(InstanceNames, MutexAndEventNamesFollowOneScheme) {
  // Exactly sixteen digits, so a hash with leading zeros has to be padded.
  const std::regex mutex(R"(^Local\\Tessaron-[0-9A-F]{16}$)");
  for (const auto* directory : {u"C:\\Program Files\\Tessaron", u"D:\\", u""}) {
    const auto n = names(directory);
    EXPECT_TRUE(std::regex_match(n.mutex, mutex)) << n.mutex;
    EXPECT_EQ(n.show_event, n.mutex + "-show");
  }
}

TEST(InstanceNames, SpellingsOfOneFolderShareANameOtherFoldersDoNot) {
  struct Case {
    std::u16string a;
    std::u16string b;
    bool same;
  };
  // Case, slash direction and one or two trailing separators must not matter, even at a drive's
  // root.
  const std::vector<Case> cases = {
      {u"C:\\Tools\\Tessaron", u"c:\\tools\\TESSARON", true},
      {u"C:\\Tools\\Tessaron", u"C:\\Tools\\Tessaron\\", true},
      {u"C:\\Tools\\Tessaron", u"C:\\Tools\\Tessaron\\\\", true},
      {u"C:\\Tools\\Tessaron", u"C:/Tools/Tessaron/", true},
      {u"C:\\", u"c:", true},
      {u"C:\\Tools\\Tessaron", u"C:\\Tools\\Tessaron2", false},
      {u"C:\\Tools\\Tessaron", u"D:\\Tools\\Tessaron", false},
      {u"C:\\Tools\\Tessaron", u"C:\\Tools", false},
      // Separators still count inside the path.
      {u"C:\\Tools\\Tessaron", u"C:\\ToolsTessaron", false},
  };
  for (const auto& c : cases) {
    // Narrowing each unit to char keeps the message readable only while the paths are ASCII.
    EXPECT_EQ(names(c.a) == names(c.b), c.same)
        << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
  }
}

TEST(InstanceNames, LettersBeyondAsciiAreFoldedByTheGivenMapping) {
  // The system's mapping covers every script; the names take whatever it says.
  const auto with_umlaut = [](std::u16string_view text) {
    std::u16string out = ascii_upper(text);
    for (auto& unit : out) {
      if (unit == u'\u00e4') unit = u'\u00c4';
    }
    return out;
  };
  // The same pair differs under ASCII folding and matches once the mapping turns U+00E4 into
  // U+00C4.
  EXPECT_NE(names(u"C:\\\u00c4rger"), names(u"C:\\\u00e4rger"));
  EXPECT_EQ(instance_names(u"C:\\\u00c4rger", with_umlaut), instance_names(u"c:\\\u00e4rger", with_umlaut));
}

}  // namespace
}  // namespace tessaron
