#pragma once
// Keeps a folder of the browser build's file system on the browser's persistent storage.
// The page mounts IndexedDB's file system (IDBFS) on the folder and fills it from the stored
// copy before the program starts; from then on every file operation there (write, truncate,
// rename, unlink, mkdir) marks the folder changed, and persistChanges(), called after every
// frame, writes the changed files back in one IndexedDB transaction. So whatever SQLite
// committed during a frame (the preferences store commits by the end of each frame) is on the
// browser's storage once that transaction completes, a few milliseconds later: a tab closed,
// or a browser killed, after that finds it on the next start. IndexedDB's transaction is all
// or nothing, so a kill in the middle leaves the previous copy whole, never half of each; and
// the store's own damaged-file handling applies to whatever SQLite finds on the next start, as
// on the desktop. One write-back at a time: changes made while one is under way go in the next.

#include <string>

namespace eng::web {

void persistFolder(const std::string& dir);
void persistChanges();
// Whether a write-back is under way or due (for tests of the page and for a clean exit).
bool persistPending();

}  // namespace eng::web
