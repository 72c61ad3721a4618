#pragma once
// The widgets that edit a value the program holds and hands back in its view:
// toggles, sliders, pick lists and text inputs. Each sends the new value as a
// message; the widget shows whatever value the next view gives it.

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/element.h"
#include "ui/node.h"

namespace tessaron::ui {

template <class M>
class Toggle : public detail::Builder<Toggle<M>> {
 public:
  using message_type = M;
  explicit Toggle(bool is_on) {
    ToggleData d;
    d.is_on = is_on;
    this->node_.data = std::move(d);
  }

  template <class F>
  Toggle& on_toggle(F f) {
    d().on_toggle = [f = std::move(f)](bool on) { return AnyMessage(M(f(on))); };
    return *this;
  }
  // Height of the switch; it is twice as wide.
  Toggle& size(float pixels) {
    d().size = pixels;
    return *this;
  }
  Toggle& style(ToggleStyle s) {
    d().style = s;
    return *this;
  }
  NodePtr build() const { return this->finish_as_is(); }

 private:
  ToggleData& d() { return this->template data<ToggleData>(); }
};

// A switch; flipping it sends on_toggle(new state).
template <class F>
auto toggle(bool is_on, F on_toggle) {
  using M = std::invoke_result_t<F, bool>;
  Toggle<M> t(is_on);
  t.on_toggle(std::move(on_toggle));
  return t;
}
template <class M>
Toggle<M> toggle(bool is_on) {
  return Toggle<M>(is_on);
}

template <class M>
class Slider : public detail::Builder<Slider<M>> {
 public:
  using message_type = M;
  Slider(double min, double max, double value) {
    SliderData d;
    d.min = min;
    d.max = max;
    d.value = value;
    this->node_.data = std::move(d);
    this->node_.width = Length::fill();
  }

  template <class F>
  Slider& on_change(F f) {
    d().on_change = [f = std::move(f)](double v) { return AnyMessage(M(f(v))); };
    return *this;
  }
  Slider& on_release(M message) {
    d().on_release = AnyMessage(std::move(message));
    return *this;
  }
  // Values sent lie on min + k * step.
  Slider& step(double s) {
    d().step = s;
    return *this;
  }
  // The height it takes when its height is not set (Builder::height sets it as a length).
  Slider& track_height(float pixels) {
    d().track_height = pixels;
    return *this;
  }
  Slider& style(SliderStyle s) {
    d().style = s;
    return *this;
  }
  NodePtr build() const { return this->finish_as_is(); }

 private:
  SliderData& d() { return this->template data<SliderData>(); }
};

// A horizontal slider over [min, max]; dragging it sends on_change(value).
template <class F>
auto slider(double min, double max, double value, F on_change) {
  using M = std::invoke_result_t<F, double>;
  Slider<M> s(min, max, value);
  s.on_change(std::move(on_change));
  return s;
}

template <class M>
class PickList : public detail::Builder<PickList<M>> {
 public:
  using message_type = M;
  PickList(std::vector<std::string> options, std::optional<std::string> selected) {
    PickListData d;
    d.options = std::move(options);
    d.selected = std::move(selected);
    this->node_.data = std::move(d);
  }

  template <class F>
  PickList& on_select(F f) {
    d().on_select = [f = std::move(f)](std::string option) { return AnyMessage(M(f(std::move(option)))); };
    return *this;
  }
  // NOLINTNEXTLINE(performance-unnecessary-value-param): moved; the check misreads a dependent member
  PickList& placeholder(std::string text) {
    d().placeholder = std::move(text);
    return *this;
  }
  PickList& text_size(float pixels) {
    d().text_size = pixels;
    return *this;
  }
  PickList& padding(Padding p) {
    d().padding = p;
    return *this;
  }
  PickList& style(PickListStyle s) {
    d().style = s;
    return *this;
  }
  NodePtr build() const { return this->finish_as_is(); }

 private:
  PickListData& d() { return this->template data<PickListData>(); }
};

// Shows the selected option; a click opens a drop-down of all options, and
// choosing one sends on_select(option).
template <class F>
auto pick_list(std::vector<std::string> options, std::optional<std::string> selected, F on_select) {
  using M = std::invoke_result_t<F, std::string>;
  PickList<M> p(std::move(options), std::move(selected));
  p.on_select(std::move(on_select));
  return p;
}

template <class M>
class TextInput : public detail::Builder<TextInput<M>> {
 public:
  using message_type = M;
  TextInput(std::string placeholder, std::string value) {
    TextInputData d;
    d.placeholder = std::move(placeholder);
    d.value = std::move(value);
    this->node_.data = std::move(d);
    this->node_.width = Length::fill();
  }

  // Sent with the whole new text after every edit; the program stores it and
  // hands it back as the value.
  template <class F>
  TextInput& on_input(F f) {
    d().on_input = [f = std::move(f)](std::string value) { return AnyMessage(M(f(std::move(value)))); };
    return *this;
  }
  TextInput& on_submit(M message) {
    d().on_submit = AnyMessage(std::move(message));
    return *this;
  }
  // Sent on Escape, which also takes the focus away.
  TextInput& on_cancel(M message) {
    d().on_cancel = AnyMessage(std::move(message));
    return *this;
  }
  // Sent when the input loses the focus to a press elsewhere, to another
  // input or with its window; not on Escape.
  TextInput& on_blur(M message) {
    d().on_blur = AnyMessage(std::move(message));
    return *this;
  }
  // At most this many characters (code points): typing and pasting stop there.
  TextInput& max_length(std::size_t characters) {
    d().max_length = characters;
    return *this;
  }
  TextInput& size(float pixels) {
    d().text_size = pixels;
    return *this;
  }
  TextInput& padding(Padding p) {
    d().padding = p;
    return *this;
  }
  TextInput& style(TextInputStyle s) {
    d().style = s;
    return *this;
  }
  NodePtr build() const { return this->finish_as_is(); }

 private:
  TextInputData& d() { return this->template data<TextInputData>(); }
};

template <class M>
TextInput<M> text_input(std::string placeholder, std::string value) {
  return TextInput<M>(std::move(placeholder), std::move(value));
}

}  // namespace tessaron::ui
