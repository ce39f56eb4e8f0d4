#pragma once
// UI widgets: pictures and texts. Layout, buttons and pointer events build on these
// (platform/Ui*.h); headless they hold their values and the desktop layer draws them.

#include <algorithm>
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <class E> struct EnumNames;
template <> struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> names{"Horizontal", "Vertical", "Radial360"};
};

class ImageWidget : public Component {
    OFFROAD_COMPONENT(ImageWidget)
public:
    std::string picture;  ///< name of a generated picture or a colour-only panel when empty
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;  ///< takes pointer hits (and so blocks what lies under it)

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

    // Scene files write the field through this record so the range holds there too.
    float fillAmountField = 1.0f;
    void onCreate() override { setFillAmount(fillAmountField); }

private:
    float fillAmount_ = 1.0f;
};

class TextLabel : public Component {
    OFFROAD_COMPONENT(TextLabel)
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 24.0f;  ///< px at 720 p
    void setText(std::string t) { text = std::move(t); }
    const std::string& getText() const { return text; }
};
