/*
 * Hides the dialog node on a click; with no node set the click does nothing.
 */
#include "ui/close_db.h"

namespace bg {

void closeDb::clicked() {
  if (db) db->setActive(false);
}

}  // namespace bg
