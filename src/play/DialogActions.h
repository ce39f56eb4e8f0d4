#pragma once
// Steps the result dialogs share. Each path that leaves the level sets the time scale to 1 first.

struct Services;
class SceneNode;

namespace dialogs {

/// Time scale 1, then the current scene again.
void restartLevel(const Services& services);
/// A video if one is ready, else an interstitial; time scale 1; the garage.
void leaveToGarage(const Services& services);
/// Shows `button` when a video is ready, hides it otherwise.
void showVideoButtonIfReady(const Services& services, SceneNode* button);
/// With a video ready: +500 cash (saved at once if asked), then the video. The cash is
/// credited before the video plays and stays whatever its outcome.
void creditVideoReward(const Services& services, bool saveAtOnce);

}  // namespace dialogs
