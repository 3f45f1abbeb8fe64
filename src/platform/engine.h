#pragma once
// The engine: services, scenes, time and the frame loop.
//
// Frame order (step(dt)), which everything relies on:
//   1. input: the caller has filled input() for this frame (platform events or a script)
//   2. pump the network, the ad SDK and audio
//   3. deliver pointer events to widgets (presses, drags, clicks, wheel; see input/widget.h)
//   4. run pending start()s in tree order
//   5. run update(dt) in tree order over a snapshot, skipping what died or went inactive
//   6. run delayed calls that fell due, in due order
//   7. resume tasks whose wait ended
//   8. advance animations and raise their end events
//   9. apply a pending scene load (survivors kept, the rest destroyed, the new scene built)
//  10. free nodes queued for destruction
//  11. end the preferences frame (sets become durable)
//  12. render, if a renderer was given: widgets draw in tree order, clipped by the clipping
//      widgets above them
//
// Drawing what changed: the walk of step 12 is recorded (render/display_list.h) and compared
// with the last frame's. A frame whose picture did not change is neither drawn nor presented; a
// small change redraws only its regions, where the renderer keeps its frame (keepsFrame), and
// otherwise the whole frame. A new renderer or size, a new scene, invalidate() or changed
// regions above kFullRedrawShare of the screen redraw everything. While drawing is suspended (a
// hidden window) nothing is drawn, and the first frame after redraws everything. Steps 1 to 11
// run every frame whatever is drawn.
//
// Hover: after step 3, the control under the pointer that would take a press now and shows a
// hover (when no press is held, the pointer is over the window and has moved at all, and the
// control is not an invisible backdrop) is told so through Widget::setHovered;
// pointerOverControl() says whether there is one, for the cursor.
// Time: components only see the dt handed to step(); delayed calls and task waits count this
// engine time, never the wall clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/device/ad_network_sdk.h"
#include "platform/device/analytics.h"
#include "platform/device/package_query.h"
#include "platform/device/random.h"
#include "platform/device/screen.h"
#include "platform/device/url_opener.h"
#include "platform/input/input_state.h"
#include "platform/input/layer_mask.h"
#include "platform/net/web_client.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/bitmap_cache.h"
#include "platform/render/display_list.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/task.h"

namespace eng {

class HitArea;

// Everything the engine is handed when the application starts. Non-owning.
struct Services {
  PrefsStore* prefs{nullptr};
  WebClient* web{nullptr};
  UrlOpener* urls{nullptr};
  PackageQuery* packages{nullptr};
  Screen* screen{nullptr};
  Random* random{nullptr};
  Analytics* analytics{nullptr};
  AdNetworkSdk* ads{nullptr};
  AudioBackend* audio{nullptr};
  Renderer* renderer{nullptr};  // null: nothing is drawn
  BitmapCache* bitmaps{nullptr};  // null: painted art is not kept across runs
};

class Engine {
 public:
  explicit Engine(Services services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine whose frame is running (or the last one made). Static state of game classes
  // reaches services through it, as code on a phone engine reaches its static APIs.
  static Engine* current();

  // --- services ---
  PrefsStore& prefs() { return *s_.prefs; }
  WebClient& web() { return *s_.web; }
  UrlOpener& urls() { return *s_.urls; }
  PackageQuery& packages() { return *s_.packages; }
  Screen& screen() { return *s_.screen; }
  Random& random() { return *s_.random; }
  Analytics& analytics() { return *s_.analytics; }
  AdNetworkSdk& ads() { return *s_.ads; }
  AudioBackend& audio() { return *s_.audio; }
  Renderer* renderer() { return s_.renderer; }
  BitmapCache* bitmapCache() { return s_.bitmaps; }
  // Switches drawing on (a renderer) or off (null) from the next frame.
  void setRenderer(Renderer* r) { s_.renderer = r; }
  InputState& input() { return input_; }
  // The touch at `index` (0 = the first finger down). Asking for one that does not exist is an
  // error of the call: it is logged and there is no result.
  std::optional<Touch> touch(int index);

  // --- scenes ---
  void setScenes(SceneTable table) { table_ = std::move(table); }
  const SceneTable& scenes() const { return table_; }
  // Asks for a scene; it replaces the current one at the end of the frame. Before the first
  // frame (no scene yet) the load happens at once. Unknown scenes are logged and ignored.
  void loadScene(int buildIndex);
  void loadScene(std::string_view name);
  Scene* activeScene() { return scene_.get(); }
  int activeSceneIndex() const { return scene_ ? scene_->buildIndex() : -1; }
  // Grows by one each time a scene is built: tells a cache that the scene it knew is gone.
  std::uint64_t sceneGeneration() const { return sceneGeneration_; }
  Node& persistentRoot() { return *persistent_; }
  // Finds a node by name in the active scene, then among the survivors (inactive included).
  Node* findNode(std::string_view name);
  std::vector<Node*> findNodesWithTag(std::string_view tag);

  // The node that a press at this screen point would land on (the topmost raycast target), or
  // null. Scripted players and tests use it to check what they are about to press.
  Node* topmostAt(Vec2 screenPoint);

  // --- 2D queries over the hit areas (input/hit_area.h), in world units ---
  // Every active, enabled hit area on a layer of `mask` counts, whatever its clip; results are
  // in drawing order from the top: the first is the one drawn last.
  HitArea* overlapPoint(Vec2 worldPoint, LayerMask mask = LayerMask::everything());
  std::vector<HitArea*> overlapPointAll(Vec2 worldPoint, LayerMask mask = LayerMask::everything());
  // The hit areas whose bounds overlap the rectangle with these opposite corners (edges
  // touching count).
  HitArea* overlapArea(Vec2 cornerA, Vec2 cornerB, LayerMask mask = LayerMask::everything());
  std::vector<HitArea*> overlapAreaAll(Vec2 cornerA, Vec2 cornerB, LayerMask mask = LayerMask::everything());

  // --- frames ---
  void step(float dt);
  double time() const { return time_; }
  std::uint64_t frameCount() const { return frame_; }
  float lastDelta() const { return dt_; }
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // Draws the scene, then the survivors, in tree order (step() calls it as its last phase), or
  // only what changed since the last drawn frame (see the top of this file).
  void render();
  // The next frame redraws everything (the window was exposed or changed mode).
  void invalidate() { fullRedraw_ = true; }
  // While suspended (a hidden or minimised window) frames run but draw nothing.
  void setDrawingSuspended(bool suspended);
  bool drawingSuspended() const { return suspended_; }
  // Changed regions covering more than this share of the screen redraw all of it.
  static constexpr float kFullRedrawShare = 0.5f;
  // What the last rendered frame did.
  enum class FrameDraw { None, Partial, Full };
  FrameDraw lastFrameDraw() const { return lastDraw_; }

  // --- hover ---
  // Whether the pointer is over the window (the platform says so; scripts leave it true).
  void setPointerInside(bool inside) { pointerInside_ = inside; }
  // Whether the pointer rests on a control that would take a press now.
  bool pointerOverControl() const { return static_cast<bool>(hovered_); }

  // --- used by components and tasks ---
  void scheduleCall(Component& owner, std::string name, float seconds, std::function<void()> fn);
  void cancelCalls(const Component& owner, std::string_view name);
  bool hasCall(const Component& owner, std::string_view name) const;
  void adoptTask(Component& owner, Task::Handle h);
  void dropComponent(Component& c);  // tasks and calls of a component that is going away
  void queueDestroy(Node& n);
  void nodeActivated(Node& n);       // a node became active (or was attached) in the live tree
  void nodeDeactivated(Node& n);
  void componentAdded(Component& c);
  bool building() const { return building_; }

 private:
  struct Call {
    Weak<Component> owner;
    const Component* ownerKey;
    std::string name;
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  struct TaskEntry {
    Weak<Component> owner;
    const Component* ownerKey;
    Task::Handle h;
  };
  void applySceneLoad();
  void buildScene(int index);
  void awakeTree(Node& n);
  void enableTree(Node& n);
  void disableTree(Node& n);
  void destroyTree(Node& n);
  void deliverPointer();
  void endPress();
  std::vector<HitArea*> hitAreasInDrawOrder(const std::function<bool(const Rect&)>& keep, LayerMask mask);
  void freeQueued();
  void collect(Node& n, std::vector<Component*>& out);
  void renderNode(Node& n, const Affine2& parentWorld, const Rect& parentRect, const class Canvas* canvas,
                  const class Camera* camera);
  void updateHover();

  Services s_;
  InputState input_;
  SceneTable table_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Node> persistent_;
  std::optional<int> pendingLoad_;
  std::vector<Call> calls_;
  std::vector<Call>* runningCalls_{nullptr};  // the batch of due calls being run
  std::vector<TaskEntry> tasks_;
  std::vector<Weak<Node>> destroyQueue_;
  std::uint64_t seq_{0};
  std::uint64_t sceneGeneration_{0};
  double time_{0};
  float dt_{0};
  std::uint64_t frame_{0};
  bool quit_{false};
  bool building_{false};
  // The press in progress: the widget holding it, the node it went down on, where.
  Weak<Component> pressTarget_;
  Weak<Node> pressNode_;
  Vec2 pressPos_{}, lastPointer_{};
  bool pressHeld_{false};
  bool dragDecided_{false};  // whether the press has passed the drag threshold yet
  // The components of the active nodes in tree order, and the shares of them that the frame's
  // phases walk. Rebuilt only when a tree changed shape (Node::treeEpoch): between changes the
  // same walk would find the same list.
  struct FrameLists {
    std::uint64_t treeEpoch{~0ull};
    std::vector<Component*> all;
    std::vector<Component*> canvases;
    std::vector<Component*> animations;
    std::vector<Component*> unstarted;  // not started yet
    std::vector<Component*> updating;   // all but those known to have no update of their own
  } lists_;
  void refreshFrameLists();
  // Drawing what changed: the last drawn frame's commands and this frame's.
  DisplayList drawn_, recording_;
  bool fullRedraw_{true};
  bool suspended_{false};
  Renderer* drawnOn_{nullptr};
  int drawnW_{0}, drawnH_{0};
  std::uint64_t drawnScene_{~0ull};
  FrameDraw lastDraw_{FrameDraw::None};
  std::vector<Rect> regions_;
  // Hover: the control under the resting pointer.
  Weak<Component> hovered_;
  bool pointerInside_{true};
  bool pointerMoved_{false};
};

}  // namespace eng
