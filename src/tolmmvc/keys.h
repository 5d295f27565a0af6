#pragma once

#include <string_view>

/// The typed names of commands, events and views. Each is a constant that pairs the dotted name with the
/// arguments, so that a misspelt name or a wrong argument fails to compile:
///
///     inline constexpr Command<int /*level*/, Done> lvUp{"game.servant.ServantCommand.lvUp"};
///
/// Arguments are plain value types. A caller may leave out trailing ones, which are then value-initialised.
namespace kingdom {

/// Something to do: run with `Hub::command`, implemented once with `Hub::define`.
template <class... Args>
struct Command {
    std::string_view path;
};

/// Something that has happened: sent with `Proxy::update`, heard with `View::on`.
template <class... Args>
struct Event {
    std::string_view name;
};

/// A screen or dialog and what it is opened with: shown with `Hub::show`, implemented with `Hub::defineView`.
template <class... Args>
struct ViewKey {
    std::string_view path;
};

/// Stands for one list of argument types at run time.
using Signature = const void*;

template <class... Args>
Signature signatureOf() {
    static char tag;  // not const, or the linker could fold the tags of two signatures into one
    return &tag;
}

}  // namespace kingdom
