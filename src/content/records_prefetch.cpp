/*
 * Reads one background slice of the records each frame until their summary is complete.
 */
#include "content/records_prefetch.h"

#include "game/records_summary.h"

namespace content {

void RecordsPrefetch::update(float) {
  if (!bg::RecordsSummary::Complete()) bg::RecordsSummary::Step(bg::RecordsSummary::kBackgroundSlice);
}

}  // namespace content
