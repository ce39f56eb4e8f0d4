#pragma once
// The replay of the run just driven, from the complete or the fail dialog. It plays the run's
// state track on a drawn copy of the vehicle (the real one is put away meanwhile), with play
// and pause, a scrub bar and jumps, 1×, 0.5× and 0.25× speed, and three cameras: chasing the
// vehicle, trackside (the nearest of spots every kTracksideSpacing m along the run's path) and
// bird's-eye. Back returns to the dialog as it was.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "replay/Recording.h"
#include "replay/VehicleCopy.h"

class CarController;
class ImageWidget;
class MeshRenderer;
class TextLabel;

class ReplayPlayer : public Component {
    OFFROAD_COMPONENT(ReplayPlayer)
public:
    enum class View { Chase, Trackside, BirdsEye };
    static constexpr float kTracksideSpacing = 45.0f;  ///< m along the path between trackside spots
    static constexpr float kJump = 5.0f;               ///< s of run time per jump

    Handle<SceneNode> Controls;    ///< the replay's control bar
    Handle<TextLabel> ClockText;   ///< run time at the replay's position
    Handle<TextLabel> PlayLabel;   ///< "Pause" while playing, "Play" while paused
    Handle<TextLabel> SpeedLabel;  ///< "1x", "0.5x", "0.25x"
    Handle<TextLabel> ViewLabel;   ///< the camera's name
    Handle<ImageWidget> Bar;       ///< fill = position in the run; a press on it jumps there

    void StartReplay();
    void PlayPause();
    void CycleSpeed();
    void CycleView();
    void JumpBack();
    void JumpForward();
    void ToStart();
    void BackToResults();

    bool playing() const { return playing_; }
    double position() const { return position_; }  ///< s since the run's start
    float speed() const { return speed_; }
    View view() const { return view_; }
    /// The replay's car, while the replay is open.
    SceneNode* car() const { return copy_.root.get(); }

    void onFirstFrame() override;
    void onAfterFrame() override;

private:
    double length() const;  ///< s of the run
    void seek(double seconds);
    void show();
    void aimCamera();
    void scrubTo(Vec2 screen);
    /// Hides (or shows again) the real vehicle's meshes; it stays in the scene, held still.
    void hideRealCar(bool hide);

    const Recording* run_ = nullptr;
    VehicleCopy copy_;
    Handle<CarController> realCar_;
    std::vector<Handle<MeshRenderer>> hidden_;
    Handle<SceneNode> dialog_;  ///< the result dialog the replay came from
    std::vector<Vec3> trackside_;
    double position_ = 0;
    float speed_ = 1;
    View view_ = View::Chase;
    bool playing_ = false, open_ = false;
};
