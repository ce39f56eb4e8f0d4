/*
 * Assembles a dialog screen from scene nodes: the constructor makes the root with its canvas,
 * action component, backdrop and panel, and the other methods hang widgets under whatever parent
 * they are given. Each widget goes through node(), which places it, and the scene creates the
 * nodes while the builder keeps only pointers. A button press travels by name to the root's
 * ScreenActions and on to its onPress.
 */
#include "desktop/ScreenBuilder.h"

#include <memory>

#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneNode.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"
#include "platform/Widgets.h"

// Registers Press under the very name that button() writes into its binding; change one and the
// other must follow.
void ScreenActions::reflect(TypeBuilder<ScreenActions>& t) { t.operation("Press", &ScreenActions::Press); }
OFFROAD_REFLECT(ScreenActions)

ScreenBuilder::ScreenBuilder(Scene& scene, const std::string& name, Vec2 panelSize) : scene_(scene) {
    root_ = &scene.createNode(name);
    root_->setDialog(true);
    root_->addComponent<UiCanvas>().sortOrder = kSortOrder;
    actions_ = &root_->addComponent<ScreenActions>();
    SceneNode& backdrop = scene.createNode("Backdrop", root_);
    auto& r = backdrop.addComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    auto& dim = backdrop.addComponent<ImageWidget>();
    dim.color = {0, 0, 0, 0.72f};  // the game behind stays visible, and takes no clicks
    ImageWidget& panel = image(*root_, "Panel", {0, 0}, panelSize, "panel", {0.16f, 0.18f, 0.22f, 1});
    panel_ = &panel.node();
}

SceneNode& ScreenBuilder::node(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size) {
    SceneNode& n = scene_.createNode(name, &parent);
    auto& r = n.addComponent<UiRect>();
    r.position = at;
    r.size = size;
    return n;
}

TextLabel& ScreenBuilder::label(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                                float fontSize) {
    auto& l = node(parent, name, at, size).addComponent<TextLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = kText;
    return l;
}

ImageWidget& ScreenBuilder::image(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& picture,
                                  Color color) {
    auto& i = node(parent, name, at, size).addComponent<ImageWidget>();
    i.picture = picture;
    i.color = color;
    return i;
}

UiButton& ScreenBuilder::button(SceneNode& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, int id,
                                float fontSize) {
    SceneNode& n = node(parent, name, at, size);
    n.addComponent<ImageWidget>().picture = "button";
    // Bound before it joins the node, which checks the binding at once.
    auto made = std::make_unique<UiButton>();
    // The target is the root, not the button's own node, because the root holds the ScreenActions;
    // the id travels as the argument.
    made->onClick.target = root_;
    made->onClick.component = ScreenActions::kTypeName;
    made->onClick.operation = "Press";
    made->onClick.argument = id;
    // The node takes over the button here and made is left empty, so only the returned reference
    // may be used from now on.
    auto& b = static_cast<UiButton&>(n.addComponent(std::move(made)));
    TextLabel& l = label(n, "Label", {0, 0}, size, text, fontSize);
    l.color = kButtonText;
    return b;
}

void setButtonText(UiButton& button, const std::string& text) {
    // Does nothing when the child or its text component is absent, and writes only a text that
    // differs.
    if (SceneNode* label = button.node().findChild("Label"))
        if (TextLabel* t = label->getComponent<TextLabel>(); t && t->text != text) t->text = text;
}
