/*
 * Moves a content node with the pointer while a drag lasts and runs the bound calls at its start
 * and end. UiSystem calls beginDrag(), then drag() with the travel so far, then endDrag().
 */
#include "platform/UiScrollView.h"

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/UiRect.h"

void UiScrollView::reflect(TypeBuilder<UiScrollView>& t) {
    t.field("content", &UiScrollView::content)
        .field("horizontal", &UiScrollView::horizontal)
        .field("vertical", &UiScrollView::vertical)
        .field("onBeginDrag", &UiScrollView::onBeginDrag)
        .field("onEndDrag", &UiScrollView::onEndDrag);
}
OFFROAD_REFLECT(UiScrollView)

namespace {
void runBound(const UiScrollView& view, const UiCall& call, const char* what) {
    if (!call.bound()) return;
    if (std::string problem = call.run(); !problem.empty())
        logWarning("UiScrollView on '", view.node().path(), "': ", what, ": ", problem);
}
}  // namespace

void UiScrollView::beginDrag() {
    dragging_ = true;
    if (SceneNode* c = present(content, "content"))
        if (UiRect* rect = c->getComponent<UiRect>()) startPosition_ = rect->position;
    runBound(*this, onBeginDrag, "onBeginDrag");
}

void UiScrollView::drag(Vec2 canvasDelta) {
    if (!dragging_) return;
    SceneNode* c = content.get();
    UiRect* rect = c ? c->getComponent<UiRect>() : nullptr;
    if (!rect) return;
    // Set from the start position, not added up: from 40, deltas of 10 and then 25 give 50 and
    // then 65. An axis that is switched off keeps its position.
    if (horizontal) rect->position.x = startPosition_.x + canvasDelta.x;
    if (vertical) rect->position.y = startPosition_.y + canvasDelta.y;
}

void UiScrollView::endDrag() {
    if (!dragging_) return;
    // Cleared before the handler runs, so an endDrag() from inside it returns at once.
    dragging_ = false;
    runBound(*this, onEndDrag, "onEndDrag");
}
