// Any bytes as icon.png: a picture, or nothing, never a crash or a huge allocation.
#include <string>

#include "fuzz_target.h"
#include "ui/png_decode.h"

TESSARON_FUZZ_TARGET(png_decode) {
  using tessaron::fuzz::require;
  const auto image = tessaron::ui::decode_png(bytes);
  if (!image) return;
  require(image->width() > 0 && image->height() > 0, "an empty picture");
  require(image->pixels().size() == static_cast<std::size_t>(image->width()) * image->height() * 4,
          "the pixels do not match the size");
}
