/*
 * Chooses a help alert's message, with a localized fallback for an empty tooltip.
 */
#include "editor/HelpText.h"

#include "model/Localized.h"

namespace quarlo {

std::string helpButtonPressed(std::string_view toolTip) {
  if (toolTip.empty()) return localized("No help available.");
  return std::string(toolTip);
}

}  // namespace quarlo
