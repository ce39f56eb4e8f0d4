#pragma once
// A scrollable view: dragging anywhere on it (or on its children that do not take drags
// themselves) moves `content` with the pointer along the enabled axes. Its own rectangle
// clips pointer hits: parts of the content outside the view take no clicks.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/UiCall.h"

class SceneNode;

class UiScrollView : public Component {
    OFFROAD_COMPONENT(UiScrollView)
public:
    Handle<SceneNode> content;  ///< the moving node; it needs a UiRect
    bool horizontal = true;
    bool vertical = false;
    UiCall onBeginDrag;  ///< runs when a drag starts on the view
    UiCall onEndDrag;    ///< runs when that drag ends

    // Called by the UI system; `canvasDelta` is the pointer's travel since the drag began.
    void beginDrag();
    void drag(Vec2 canvasDelta);
    void endDrag();
    bool isDragging() const { return dragging_; }

private:
    Vec2 startPosition_{};
    bool dragging_ = false;
};
