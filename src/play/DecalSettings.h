#pragma once
// A projected decal whose picture is chosen by kind.
//   DecalProjector  the projector on the node; its material's textures by property name
//   DecalSettings   picks "friend", "enemy", "neutral" or "self" (exact case) for "_MainTex"

#include <string>
#include <string_view>

#include "platform/Component.h"

class DecalProjector : public Component {
    OFFROAD_COMPONENT(DecalProjector)
public:
    std::string mainTexture;  ///< picture of the material's "_MainTex"; empty: no picture

    /// Sets a texture property of the projector's material; only "_MainTex" exists.
    void setTexture(std::string_view property, const std::string& picture);
};

class DecalSettings : public Component {
    OFFROAD_COMPONENT(DecalSettings)
public:
    std::string FriendlyDecalImage, EnemyDecalImage, NeutralDecalImage, SelfDecalImage;  ///< picture names

    /// Takes a text, so scenes and code call it directly (button operations take numbers only).
    void SetDecalImage(std::string_view imageType);
};
