#pragma once
// The page around the game in the browser build: what the frame loop asks of it each frame.
//   hidden():        the tab cannot be seen (document.hidden); such a frame draws nothing.
//   takeBackPress(): the browser's back button or the phone's back gesture was used since the
//                    last call; the loop turns it into one press of the back key.
//   syncHistory(d):  keeps one browser history entry per level of the scene the game shows
//                    (d levels above the first screen): a scene that goes deeper adds entries,
//                    one that comes back takes them off again without counting as back presses,
//                    so that the browser's back button always means the game's back key and,
//                    on the first screen, leaves the page as quitting leaves the phone's app.
//   runEnded():      the run is over (the game quit); the page offers to start it again.
// setHistoryDepth() is how the application says how deep each scene (by build index) is.

#include <functional>

namespace eng::web {

bool hidden();
bool takeBackPress();
void syncHistory(int depth);
void runEnded();
void setHistoryDepth(std::function<int(int sceneIndex)> depthOf);
int historyDepthOf(int sceneIndex);

}  // namespace eng::web
