#pragma once
// One callable from several lambdas, for std::visit: a variant alternative
// without a lambda that takes it does not compile.

namespace tessaron {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace tessaron
