// Settings that loaded from a hand-edited file must survive the settings
// window's Save: the form's texts are written as a file that loads again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "config/app_config.h"
#include "config/config_writer.h"
#include "config/settings_form.h"

namespace tessaron {
namespace {

TEST(FormRoundTrip, ExtremeFloatSettingsSaveAsTextThatLoads) {
  struct Case {
    const char* name;
    float radius;
    float speed;
  };
  const float huge = std::numeric_limits<float>::max();
  // A whole float such as 1e30 written as bare digits would be a TOML integer beyond 64 bits, and
  // the file would not load. 9.2e18 sits just under 2^63, about 9.223e18, on the side that still
  // fits.
  const Case cases[] = {
      {"a radius too wide for a TOML integer", 1e30f, 1.0f},
      {"the same, negative", -1e30f, 1.0f},
      {"the largest float", huge, huge},
      {"just below 2^63", 9.2e18f, 1.0f},
      {"infinity", std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppConfig config;
    config.border_radius = c.radius;
    config.animation_speed = c.speed;
    const auto loaded = parse_config(config_text(make_settings_form(config)));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // Exact equality: the text must carry enough digits to give back the same float, and infinity
    // must keep its sign.
    EXPECT_EQ(loaded->border_radius, c.radius);
    EXPECT_EQ(loaded->animation_speed, c.speed);
  }
}

TEST(FormRoundTrip, WholeNumbersThatFitStayAsTyped) {
  SettingsForm form = make_settings_form(AppConfig{});
  form.border_radius = "12";
  form.animation_speed = "+2";
  const auto text = config_text(form);
  // The line breaks on both sides pin the whole line, so "12.0" or a dropped plus sign in "+2"
  // would fail.
  EXPECT_NE(text.find("\nborder_radius = 12\n"), std::string::npos);
  EXPECT_NE(text.find("\nanimation_speed = +2\n"), std::string::npos);
}

TEST(FormRoundTrip, NotANumberOpacityStaysNotANumber) {
  AppConfig config;
  config.card_opacity = std::numeric_limits<float>::quiet_NaN();
  const auto loaded = parse_config(config_text(make_settings_form(config)));
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  // NaN compares unequal to itself, so EXPECT_EQ could not be used here.
  EXPECT_TRUE(std::isnan(loaded->card_opacity));
}

}  // namespace
}  // namespace tessaron
