#pragma once
// The promotions in every scene: the feed fetcher, the advertisement manager with its banner
// strip and full-screen promotion panel, and the ad-network adapter, created once per process
// as survivors of scene changes (the scene table calls ensurePromotions before building a scene).
//
// Layout on the manager's own canvas, drawn after (above) every scene:
//   child 0  "Unused"              (kept so the banner and the panel keep their indices)
//   child 1  "CustomBanner"        the strip at the bottom of the screen (the bottom eighth,
//                                  which the game board leaves free); a press opens the store
//   child 2  "InterstitialPanel"   full screen, the promotion's background colour; swallows
//                                  presses behind it
//     child 0  "InterstitialPicture"  the picture, aspect kept; a press opens the store
//     child 1  "CloseInterstitial"    a round close button in the top-right corner

#include <memory>

#include "content/scenes.h"
#include "platform/engine.h"

namespace bg {
class CP_AdsManager;
}

namespace content {

// Builds the manager's subtree, detached (its controls already bound to the manager).
std::unique_ptr<eng::Node> makePromotionManager(float pxPerUnit);

// Creates the fetcher, the manager and the adapter, unless they exist already: under the engine's
// persistent root, or, while `building` is being built, at the top of that scene (nodes added
// during a build wake with the scene), from where their creation hooks move them to the
// persistent root. The fetcher reads `options.feedUrl` and starts once awake.
void ensurePromotions(eng::Engine& engine, const SceneOptions& options, eng::Scene* building = nullptr);

// The advertisement manager of the run, also while the scene that created it is being built.
bg::CP_AdsManager* findPromotionManager(eng::Engine& engine, eng::Scene* building = nullptr);

}  // namespace content
