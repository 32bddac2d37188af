/*
 * Answers page geometry questions for the one queue the filter serves. The job's paper is the
 * starting point, a paper found in the device settings replaces it, and landscape is applied last
 * to whichever was chosen.
 */
#include "filter/queue_catalogue.h"

#include <utility>

#include "platform/devmode.h"

namespace tabulon::filter {

namespace {
constexpr double kMarginMm = 25.4 / 6.0;
}

QueueCatalogue::QueueCatalogue(std::string queue, platform::SystemPaper paper)
    : queue_(std::move(queue)), paper_(std::move(paper)) {}

std::optional<platform::PageGeometry> QueueCatalogue::pageGeometry(std::string_view printer,
                                                                   std::span<const std::uint8_t> deviceSettings) const {
  if (!findPrinter(printer)) return std::nullopt;
  // The division gives millimetres, the unit of the margins; the device paper below is in tenths
  // of a millimetre.
  double width = paper_.width / 100.0, height = paper_.length / 100.0;
  std::string media = paper_.media;
  const auto fields = platform::parseDevMode(deviceSettings);
  if (fields) {
    platform::DevModeFields portrait = *fields;
    // The size is looked up without orientation, so the swap below is what turns the page.
    portrait.orientation.reset();
    if (auto paper = platform::paperOfDevMode(portrait)) {
      width = paper->width / 10.0;
      height = paper->height / 10.0;
      media = paper->name ? paper->name : "";
    }
    if (fields->orientation == platform::devmode::kLandscape) std::swap(width, height);
  }
  platform::PageGeometry geometry = platform::makePageGeometry(width, height, kMarginMm, kMarginMm, kMarginMm, kMarginMm);
  geometry.media = media;
  return geometry;
}

}  // namespace tabulon::filter
