// The help buttons' rule: the alert of a help button tells what its tooltip says, and a
// button without one says so rather than showing an empty alert.
#pragma once

#include <string>
#include <string_view>

namespace quarlo {

/// The message of the alert a help button shows, from the button's tooltip text.
std::string helpButtonPressed(std::string_view toolTip);

}  // namespace quarlo
