#include "config/groups_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>

#include "config/app_config.h"
#include "config/backup.h"
#include "config/quoted_string.h"
#include "core/files.h"
#include "core/log.h"

// groups.json is read from the JSON reader's events (nlohmann's SAX interface)
// rather than from a document tree: the tree keeps no place per value and
// keeps only the last of two members with the same name, while every message
// here names the line and column of the token that broke the file, and a
// duplicate member is one of them.
//
// GroupsHandler's states, one event at a time. Any event a row does not list
// fails with the message `on` gives for that state, placed at the event.
//
//   state      expects                                 goes to
//   ---------  --------------------------------------  ---------------------------------------
//   Root       [  the list                              Groups
//   Groups     ]  the end of the list                   Done
//              {  a group as an object                  Member
//              [  a group as a [name, names] pair       PairName
//   Member     key "name" (once)                        Name
//              key "process_names" (once)               Names, returning to Member
//              any other key                            Skip
//              }  after both members                    Groups, keeping the group
//   Name       a string                                 Member
//   Names      [                                        NamesItem
//   NamesItem  a string                                 NamesItem
//              ]                                        Member or PairEnd (after_names_)
//   PairName   a string                                 PairNames
//   PairNames  [                                        NamesItem, returning to PairEnd
//   PairEnd    ]                                        Groups, keeping the group
//   Skip       any value, however deeply nested         Member once the value is whole
//   Done       nothing: the list is the whole file      -
//
// A new member of the object form is: a seen-flag cleared in Groups, a key test
// in Member (through `member`), a check at `}` if the member is required, a
// state for its value that returns to Member, and its rows here.

namespace tessaron {
namespace {

constexpr std::string_view kStartFreshOutcome = "Starting fresh; at Quit the file is kept as groups.json.bak.";

// Reads like a const char* and records how far the JSON reader has got, so
// that errors found in the structure can name a line and column too.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}

  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    if (furthest_ != nullptr && *furthest_ < at_) *furthest_ = at_;
    return *this;
  }
  CountingIterator operator++(int) {
    auto before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.at_ == b.at_; }

 private:
  const char* at_ = nullptr;
  const char** furthest_ = nullptr;
};

enum class Token { Null, Boolean, Number, String, StartObject, EndObject, StartArray, EndArray, Key };

std::string_view found(Token token) {
  switch (token) {
    case Token::Null: return "null";
    case Token::Boolean: return "a boolean";
    case Token::Number: return "a number";
    case Token::String: return "a string";
    case Token::StartObject: return "an object";
    case Token::StartArray: return "an array";
    case Token::EndObject:
    case Token::EndArray: return "the end of the list";
    case Token::Key: return "a member";
  }
  return "something else";
}

// Builds the groups straight from the reader's events, without a document tree.
class GroupsHandler {
 public:
  using json = nlohmann::json;

  GroupsHandler(std::string_view text, const char** furthest) : text_(text), furthest_(furthest) {}

  std::vector<PersistedGroup> groups;
  // The reader's whole description, as the error line prints it, and the same apart from its place.
  std::string error;
  TextProblem problem;

  bool null() { return on(Token::Null); }
  bool boolean(bool) { return on(Token::Boolean); }
  bool number_integer(json::number_integer_t) { return on(Token::Number); }
  bool number_unsigned(json::number_unsigned_t) { return on(Token::Number); }
  bool number_float(json::number_float_t, const std::string&) { return on(Token::Number); }
  bool string(std::string& value) { return on(Token::String, &value); }
  bool binary(json::binary_t&) { return on(Token::Null); }
  bool start_object(std::size_t) { return on(Token::StartObject); }
  bool key(std::string& name) { return on(Token::Key, &name); }
  bool end_object() { return on(Token::EndObject); }
  bool start_array(std::size_t) { return on(Token::StartArray); }
  bool end_array() { return on(Token::EndArray); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest names line and column.
    std::string_view what = e.what();
    if (what.starts_with('[')) {
      const auto close = what.find("] ");
      if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    // A number too large for a double is reported without its place; give it
    // the number's, as the structure's errors do.
    if (what.find(" at line ") == std::string_view::npos) {
      last_token_ = Token::Number;
      return fail(std::string(what));
    }
    error = std::string(what);
    // The reader counts lines and columns over the characters it has read,
    // `position` of them; the end of the input counts as one more.
    const auto read = text_.substr(0, std::min(position, text_.size()));
    const auto line_start = read.rfind('\n') == std::string_view::npos ? 0 : read.rfind('\n') + 1;
    problem.line = static_cast<std::uint32_t>(std::count(read.begin(), read.end(), '\n') + 1);
    problem.column = static_cast<std::uint32_t>(position - line_start);
    // "parse error at line 3, column 5: syntax error ..." keeps only what follows the place.
    const auto place_end = what.find(": ");
    problem.description = std::string(place_end == std::string_view::npos ? what : what.substr(place_end + 2));
    return false;
  }

 private:
  // The table at the top of this file says what each state expects and where it goes.
  enum class State { Root, Groups, Member, Name, Names, NamesItem, PairName, PairNames, PairEnd, Skip, Done };

  bool on(Token token, std::string* text = nullptr) {
    last_token_ = token;
    switch (state_) {
      case State::Root:
        if (token == Token::StartArray) return go(State::Groups);
        return fail("expected an array of groups, found " + std::string(found(token)));
      case State::Groups:
        if (token == Token::EndArray) return go(State::Done);
        current_ = {};
        has_name_ = has_names_ = false;
        if (token == Token::StartObject) return go(State::Member);
        if (token == Token::StartArray) return go(State::PairName);
        return fail("expected a group (an object or a two-element array), found " + std::string(found(token)));
      case State::Member:
        if (token == Token::EndObject) {
          if (!has_name_) return fail("missing member `name`");
          if (!has_names_) return fail("missing member `process_names`");
          return finish_group();
        }
        if (token != Token::Key) return fail("expected a member, found " + std::string(found(token)));
        if (*text == "name") return member(has_name_, "name", State::Name);
        if (*text == "process_names") return member(has_names_, "process_names", State::Names);
        skip_depth_ = 0;
        return go(State::Skip);
      case State::Name:
        if (token != Token::String)
          return fail("invalid type for `name`: expected a string, found " + std::string(found(token)));
        current_.name = std::move(*text);
        return go(State::Member);
      case State::Names:
        if (token != Token::StartArray) {
          return fail("invalid type for `process_names`: expected an array of strings, found " +
                      std::string(found(token)));
        }
        return go(State::NamesItem);
      case State::NamesItem:
        if (token == Token::String) {
          current_.process_names.push_back(std::move(*text));
          return true;
        }
        if (token == Token::EndArray) return go(after_names_);
        return fail("invalid type in `process_names`: expected a string, found " + std::string(found(token)));
      case State::PairName:
        if (token == Token::EndArray) return fail("expected a two-element array, found 0 elements");
        if (token != Token::String)
          return fail("invalid type for a group's name: expected a string, found " + std::string(found(token)));
        current_.name = std::move(*text);
        return go(State::PairNames);
      case State::PairNames:
        if (token == Token::EndArray) return fail("expected a two-element array, found 1 element");
        if (token != Token::StartArray) {
          return fail("invalid type for a group's process names: expected an array of strings, found " +
                      std::string(found(token)));
        }
        after_names_ = State::PairEnd;
        return go(State::NamesItem);
      case State::PairEnd:
        if (token != Token::EndArray) return fail("expected a two-element array, found more elements");
        return finish_group();
      case State::Skip:
        // The value of a member we do not keep, however deeply nested.
        if (token == Token::StartObject || token == Token::StartArray) ++skip_depth_;
        if (token == Token::EndObject || token == Token::EndArray) --skip_depth_;
        if (skip_depth_ == 0 && token != Token::Key) return go(State::Member);
        return true;
      case State::Done: return fail("unexpected content after the list");
    }
    return false;
  }

  bool member(bool& seen, std::string_view name, State next) {
    if (seen) return fail("duplicate member `" + std::string(name) + "`");
    seen = true;
    after_names_ = State::Member;
    return go(next);
  }

  bool finish_group() {
    groups.push_back(std::move(current_));
    return go(State::Groups);
  }

  bool go(State next) {
    state_ = next;
    return true;
  }

  bool fail(const std::string& message) {
    // The reader looks one character past a number; point at the token itself.
    auto consumed = static_cast<std::size_t>(*furthest_ - text_.data());
    if (last_token_ == Token::Number && consumed > 0 &&
        std::string_view("0123456789.eE+-").find(text_[consumed - 1]) == std::string_view::npos) {
      --consumed;
    }
    while (consumed > 0 && std::string_view(" \t\r\n").find(text_[consumed - 1]) != std::string_view::npos) {
      --consumed;
    }
    const auto before = text_.substr(0, consumed);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const auto line_start = before.rfind('\n');
    const auto column = line_start == std::string_view::npos ? consumed : consumed - line_start - 1;
    problem = {message, static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(column)};
    error = problem.text();
    return false;
  }

  std::string_view text_;
  const char** furthest_;
  State state_ = State::Root;
  Token last_token_ = Token::Null;
  State after_names_ = State::Member;
  PersistedGroup current_;
  bool has_name_ = false;
  bool has_names_ = false;
  int skip_depth_ = 0;
};

// Text that is not UTF-8 is refused rather than written as bytes no JSON reader takes.
bool append_json_string(std::string& out, std::string_view text) {
  if (!is_valid_utf8(text)) return false;
  out += quoted_string(text, kJsonQuoting);
  return true;
}

// The groups, or the reader's whole error text and the same problem apart from its place.
struct GroupsParse {
  std::vector<PersistedGroup> groups;
  std::optional<std::pair<std::string, TextProblem>> error;
};

GroupsParse parse_groups_located(std::string_view json_text) {
  const char* furthest = json_text.data();
  GroupsHandler handler(json_text, &furthest);
  const CountingIterator first(json_text.data(), &furthest);
  const CountingIterator last(json_text.data() + json_text.size(), nullptr);
  if (!nlohmann::json::sax_parse(first, last, &handler)) return {{}, std::pair(handler.error, handler.problem)};
  return {std::move(handler.groups), std::nullopt};
}

}  // namespace

Result<std::vector<PersistedGroup>> parse_groups(std::string_view json_text) {
  auto parsed = parse_groups_located(json_text);
  if (parsed.error) return Error{parsed.error->first};
  return std::move(parsed.groups);
}

Result<std::string> groups_json(const std::vector<PersistedGroup>& groups) {
  if (groups.empty()) return std::string("[]");
  std::string out;
  out.reserve(128);
  out += "[\n";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& group = groups[g];
    out += "  {\n    \"name\": ";
    if (!append_json_string(out, group.name)) {
      return Error{"group " + std::to_string(g) + " has a name that is not UTF-8"};
    }
    out += ",\n    \"process_names\": ";
    if (group.process_names.empty()) {
      out += "[]";
    } else {
      out += "[\n";
      for (std::size_t p = 0; p < group.process_names.size(); ++p) {
        out += "      ";
        if (!append_json_string(out, group.process_names[p])) {
          return Error{"group " + std::to_string(g) + " has a process name that is not UTF-8"};
        }
        out += p + 1 < group.process_names.size() ? ",\n" : "\n";
      }
      out += "    ]";
    }
    out += g + 1 < groups.size() ? "\n  },\n" : "\n  }\n";
  }
  out += "]";
  return out;
}

LoadedGroups read_groups_from(const std::filesystem::path& directory, ProblemReport& problems) {
  LoadedGroups loaded;
  loaded.on_disk.bytes = read_file_bytes(directory / "groups.json");
  // A missing file, or one the program may not open, is no mistake of the person's.
  if (!loaded.on_disk.bytes) return loaded;
  const auto& bytes = *loaded.on_disk.bytes;
  if (!is_valid_utf8(bytes)) {
    loaded.on_disk.unreadable = true;
    problems.add(not_utf8_problem("groups.json", kStartFreshOutcome, "Starting fresh."));
    return loaded;
  }
  auto parsed = parse_groups_located(bytes);
  if (parsed.error) {
    loaded.on_disk.unreadable = true;
    const auto& [text, problem] = *parsed.error;
    problems.add(unparsable_file_problem("groups.json", problem, kStartFreshOutcome,
                                         "[tessaron] Failed to parse groups.json: " + text + ". Starting fresh."));
    return loaded;
  }
  loaded.groups = std::move(parsed.groups);
  return loaded;
}

std::vector<PersistedGroup> load_groups_from(const std::filesystem::path& directory, std::ostream& errors) {
  ProblemReport problems(errors);
  return read_groups_from(directory, problems).groups;
}

Status save_groups_in(const std::filesystem::path& directory, const std::vector<PersistedGroup>& groups,
                      FileSystem& files) {
  const auto bytes = groups_json(groups);
  if (!bytes) return Error{bytes.error()};
  return write_file_atomically(directory / "groups.json", *bytes, files);
}

Result<GroupsSave> save_groups_over(const std::filesystem::path& directory, const std::vector<PersistedGroup>& groups,
                                    GroupsOnDisk& known, FileSystem& files) {
  const auto file = directory / "groups.json";
  // A hand edit made while the program ran is the person's newest word on their groups.
  const auto current = read_file_bytes(file);
  if (current != known.bytes) {
    log::warn(log::kCore, "groups.json was changed since Tessaron read it; keeping it and not saving the groups",
              {{"path", path_text(file)}});
    return GroupsSave::KeptChangedFile;
  }
  const auto bytes = groups_json(groups);
  if (!bytes) return Error{bytes.error()};
  bool backed_up = false;
  if (known.unreadable && current) {
    if (const auto kept = keep_backup(file, *current, "unreadable", files); !kept) return Error{kept.error()};
    backed_up = true;
  }
  if (const auto written = write_file_atomically(file, *bytes, files); !written) return Error{written.error()};
  known = {*bytes, false};
  return backed_up ? GroupsSave::SavedKeepingBackup : GroupsSave::Saved;
}

Status save_groups(const std::vector<PersistedGroup>& groups) { return save_groups_in(program_dir(), groups); }

}  // namespace tessaron
