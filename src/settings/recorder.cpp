/*
 * Draws one row of the hotkey settings from the values it is given and keeps no state of its own.
 * It first decides whether it is the row being recorded, and that choice sets its text, its
 * colours and the message its button sends: its own action to start, an empty action to cancel.
 */
#include "settings/recorder.h"

namespace tessaron::settings {

std::string record_button_id(const std::string& action) { return "record:" + action; }

SettingsElement recorder_row(const char* label, const std::string& value, const std::string& action,
                             const std::optional<std::string>& recording) {
  // No recording, or one for another action, leaves this row idle.
  const bool records = recording && *recording == action;
  // The prompt goes before the stored value, so a row with a combination hides it while recording
  // and shows it again after a cancel.
  ui::Text shown = records         ? ui::text("Press a key combo...").size(13).color(kAmber)
                   : value.empty() ? ui::text("Not set").size(13).color(kGrey)
                                   : ui::text(value).size(13).color(kWhite);
  ui::ButtonStyle look;
  look.normal.background = records ? kCancelRed : kButtonGrey;
  look.normal.border = {Color::transparent(), 0, ui::Radius(4)};
  look.normal.text_color = kWhite;
  look.hovered = look.normal;
  look.pressed = look.normal;
  // Another row's Record moves the recording here: `recording` holds one key.
  auto button = ui::button<SettingsMessage>(ui::text(records ? "Cancel" : "Record").size(11).color(kWhite))
                    .on_press(RecordHotkey{records ? std::string() : action})
                    .padding(ui::Padding(4, 10))
                    .style(look)
                    .id(record_button_id(action));
  return ui::row<SettingsMessage>({
                                      ui::container<SettingsMessage>(ui::text(label).size(13).color(kWhite))
                                          .width(ui::Length::fill_portion(2)),
                                      ui::container<SettingsMessage>(shown).width(ui::Length::fill()),
                                      button,
                                  })
      .spacing(8)
      .align_items(ui::Alignment::Center);
}

}  // namespace tessaron::settings
