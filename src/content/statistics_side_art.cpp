/*
 * Fills the dialog's four sprites once at start: the AI pair, then the two-player pair.
 */
#include "content/statistics_side_art.h"

#include "ui/statis_tics_script.h"

namespace content {

void StatisticsSideArt::start() {
  if (!stats || !side1 || !side2 || !side1->image || !side2->image) return;
  stats->PlayerShowSpite = {side2->image, side1->image, side1->image, side2->image};
}

}  // namespace content
