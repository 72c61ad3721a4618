// Any bytes through the one UTF-8 decoder: every step either decodes a
// well-formed sequence, which is the shortest encoding of a Unicode scalar
// value, or takes exactly one byte and is marked invalid.
#include <string>

#include "core/utf8.h"
#include "fuzz_target.h"

namespace {

std::string encode(char32_t code) {
  std::string out;
  tessaron::append_utf8(out, code);
  return out;
}

}  // namespace

TESSARON_FUZZ_TARGET(utf8_decode) {
  using tessaron::fuzz::require;
  bool all_valid = true;
  std::string reencoded;
  for (std::size_t at = 0; at < bytes.size();) {
    // The message names the offset only when a property breaks: building it on
    // every step cost more than the decoding it checks.
    const auto check = [at](bool holds, const char* what) {
      if (!holds) tessaron::fuzz::fail(std::string(what) + " at " + std::to_string(at));
    };
    const auto step = tessaron::decode_utf8(bytes, at);
    check(step.length >= 1 && step.length <= 4 && at + step.length <= bytes.size(), "a step outside the text");
    if (step.valid) {
      check(step.code <= 0x10FFFF && (step.code < 0xD800 || step.code > 0xDFFF),
            "a valid step that is no scalar value");
      // Re-encoding gives the shortest form, so an accepted overlong form shows up here.
      check(encode(step.code) == bytes.substr(at, step.length), "a valid step that is not the shortest encoding");
    } else {
      check(step.length == 1, "an invalid step longer than one byte");
      all_valid = false;
    }
    reencoded += step.valid ? encode(step.code) : std::string(1, bytes[at]);
    at += step.length;
  }
  require(reencoded == bytes, "the steps do not cover the text byte for byte");
  require(tessaron::is_valid_utf8(bytes) == all_valid, "is_valid_utf8 disagrees with the steps");
}
