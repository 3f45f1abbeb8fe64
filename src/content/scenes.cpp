#include "content/scenes.h"

#include "platform/core/bitmap.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"

namespace content {
namespace {
// Stand-in until the real scenes exist: a title over a plain board colour.
void buildPlaceholder(eng::Scene& scene) {
  eng::Node& cam = scene.root().createChild("Main Camera");
  cam.addComponent<eng::Camera>().background = eng::Color::rgb8(34, 64, 44);
  eng::Node& canvas = scene.root().createChild("Canvas");
  canvas.addComponent<eng::Canvas>();
  canvas.addComponent<eng::CanvasScaler>().matchWidthOrHeight = 1;
  eng::Node& panel = canvas.createChild("Panel");
  panel.setRect(eng::RectTransform::centered({0, 0}, {640, 200}));
  panel.addComponent<eng::ImageWidget>().color = eng::Color::rgb8(92, 58, 32);
  eng::Node& title = panel.createChild("Title");
  title.setRect(eng::RectTransform::stretch());
  auto& t = title.addComponent<eng::TextLabel>();
  t.text = "Backgammon";
  t.fontSize = 72;
  t.bold = true;
  t.color = eng::Color::rgb8(245, 232, 205);
}
}  // namespace

eng::SceneTable makeSceneTable(const SceneOptions&) { return {{"Placeholder", buildPlaceholder}}; }
int firstSceneIndex() { return 0; }

}  // namespace content
