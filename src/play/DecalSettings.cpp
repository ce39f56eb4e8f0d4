/*
 * Maps a kind of decal to one of four picture names and passes it to the projector on the same
 * node. SetDecalImage does the choosing and setTexture the storing; a property other than
 * "_MainTex" leaves the picture alone and logs a warning.
 */
#include "play/DecalSettings.h"

#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SceneNode.h"

void DecalProjector::reflect(TypeBuilder<DecalProjector>& t) { t.field("mainTexture", &DecalProjector::mainTexture); }
OFFROAD_REFLECT(DecalProjector)

void DecalProjector::setTexture(std::string_view property, const std::string& picture) {
    if (property == "_MainTex") mainTexture = picture;
    else logWarning("DecalProjector on '", node().name(), "': no texture property '", property, "'");
}

void DecalSettings::reflect(TypeBuilder<DecalSettings>& t) {
    t.field("FriendlyDecalImage", &DecalSettings::FriendlyDecalImage)
        .field("EnemyDecalImage", &DecalSettings::EnemyDecalImage)
        .field("NeutralDecalImage", &DecalSettings::NeutralDecalImage)
        .field("SelfDecalImage", &DecalSettings::SelfDecalImage);
}
OFFROAD_REFLECT(DecalSettings)

void DecalSettings::SetDecalImage(std::string_view imageType) {
    DecalProjector* projector = present(node().getComponent<DecalProjector>(), "DecalProjector");
    if (!projector) return;
    // Used for a kind that matches none of the four, such as "Friend" with a capital: the current
    // picture is then replaced by no picture, not kept.
    static const std::string kNone;
    const std::string* picture = &kNone;
    if (imageType == "friend") picture = &FriendlyDecalImage;
    else if (imageType == "enemy") picture = &EnemyDecalImage;
    else if (imageType == "neutral") picture = &NeutralDecalImage;
    else if (imageType == "self") picture = &SelfDecalImage;
    projector->setTexture("_MainTex", *picture);
}
