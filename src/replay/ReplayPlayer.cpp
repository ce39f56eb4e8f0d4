/*
 * Plays the last recorded run on a copy of the vehicle. StartReplay hides the dialog and the real
 * meshes and switches off CameraDefault, and BackToResults undoes that. Between the two, position_
 * is the playback clock, in seconds from the run's start. Frame advance, jumps and presses on the
 * bar go through seek, which clamps the clock, places the copy, aims the camera and refreshes the
 * controls.
 */
#include "replay/ReplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "camera/CameraDefault.h"
#include "platform/GameClock.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/UiPointerEvents.h"
#include "platform/UiRect.h"
#include "platform/Visuals.h"
#include "platform/Widgets.h"
#include "play/GameplayScript.h"
#include "replay/RunRecorder.h"
#include "vehicle/CarController.h"

namespace {
// Parallel to kSpeedNames. speed_ is looked up here with an exact comparison, so it must always be
// set from one of these values.
constexpr float kSpeeds[] = {1.0f, 0.5f, 0.25f};
constexpr const char* kSpeedNames[] = {"1x", "0.5x", "0.25x"};
// Indexed by the value of View, so the order must match the enum.
constexpr const char* kViewNames[] = {"Chase camera", "Trackside camera", "Bird's-eye camera"};
constexpr float kStepSeconds = GameClock::kFixedStep;

SceneNode* mainCamera(Scene& scene) { return scene.find("Main Camera"); }
}  // namespace

void ReplayPlayer::reflect(TypeBuilder<ReplayPlayer>& t) {
    t.field("Controls", &ReplayPlayer::Controls)
        .field("ClockText", &ReplayPlayer::ClockText)
        .field("PlayLabel", &ReplayPlayer::PlayLabel)
        .field("SpeedLabel", &ReplayPlayer::SpeedLabel)
        .field("ViewLabel", &ReplayPlayer::ViewLabel)
        .field("Bar", &ReplayPlayer::Bar)
        .operation("StartReplay", &ReplayPlayer::StartReplay)
        .operation("PlayPause", &ReplayPlayer::PlayPause)
        .operation("CycleSpeed", &ReplayPlayer::CycleSpeed)
        .operation("CycleView", &ReplayPlayer::CycleView)
        .operation("JumpBack", &ReplayPlayer::JumpBack)
        .operation("JumpForward", &ReplayPlayer::JumpForward)
        .operation("ToStart", &ReplayPlayer::ToStart)
        .operation("BackToResults", &ReplayPlayer::BackToResults);
}
OFFROAD_REFLECT(ReplayPlayer)

void ReplayPlayer::onFirstFrame() {
    if (SceneNode* c = Controls.get()) c->setActive(false);
    if (ImageWidget* bar = Bar.get()) {
        auto* events = bar->node().getComponent<UiPointerEvents>();
        if (!events) events = &bar->node().addComponent<UiPointerEvents>();
        // Down jumps to the pressed point and Drag keeps following the pointer, both through the
        // same mapping.
        events->addListener(*this, UiPointerEvent::Down, [this](Vec2 p) { scrubTo(p); });
        events->addListener(*this, UiPointerEvent::Drag, [this](Vec2 p) { scrubTo(p); });
    }
}

// Zero without a run, so a caller that divides by it has to check first.
double ReplayPlayer::length() const { return run_ ? run_->finishSteps * static_cast<double>(kStepSeconds) : 0; }

void ReplayPlayer::StartReplay() {
    // This points at the recorder's own lastRun_, not at a copy.
    run_ = RunRecorder::lastRunRecorded();
    CarController* car = scene().findFirstActive<CarController>();
    // Nothing in the scene has been changed yet, so returning here leaves nothing to undo.
    if (!run_ || run_->samples.empty() || !car || open_) return;
    open_ = true;
    realCar_ = car;
    // The dialog it was opened from comes back on Back.
    if (GameplayScript* level = scene().findFirstActive<GameplayScript>()) {
        SceneNode* done = level->GameCompleteDialog.get();
        dialog_ = done && done->activeInHierarchy() ? done : level->GameFailDialog.get();
    }
    if (SceneNode* d = dialog_.get()) d->setActive(false);
    copy_ = VehicleCopy::build(scene(), *car, "Replay Car", 1.0f);
    hideRealCar(true);
    if (SceneNode* cam = mainCamera(scene()))
        if (auto* follow = cam->getComponent<CameraDefault>()) follow->setEnabled(false);
    // Trackside spots beside the path, every kTracksideSpacing m of it.
    trackside_.clear();
    // Starting with a full spacing makes the first pair of samples place a spot at once. A run
    // with a single sample gets none, and aimCamera then uses its fallback.
    float travelled = kTracksideSpacing;
    for (size_t i = 1; i < run_->samples.size(); ++i) {
        const StateSample& a = run_->samples[i - 1];
        const StateSample& b = run_->samples[i];
        travelled += distance(a.position, b.position);
        if (travelled < kTracksideSpacing) continue;
        travelled = 0;
        Vec3 side = b.rotation * Vec3::right();
        // The spot lies 9 m along the vehicle's own right axis and 3.5 m higher, so on a slope the
        // sideways offset tilts with the vehicle.
        trackside_.push_back(b.position + side * 9.0f + Vec3{0, 3.5f, 0});
    }
    if (SceneNode* c = Controls.get()) c->setActive(true);
    speed_ = 1;
    view_ = View::Chase;
    playing_ = true;
    // Comes last because it needs the run, the copy, the view and the trackside spots to be in
    // place.
    seek(0);
}

void ReplayPlayer::BackToResults() {
    // Without this guard a second call would show the dialog and enable the camera script again
    // outside a replay.
    if (!open_) return;
    open_ = false;
    playing_ = false;
    if (SceneNode* c = Controls.get()) c->setActive(false);
    if (SceneNode* root = copy_.root.get()) root->destroy();
    copy_ = {};
    hideRealCar(false);
    if (SceneNode* cam = mainCamera(scene()))
        if (auto* follow = cam->getComponent<CameraDefault>()) follow->setEnabled(true);
    if (SceneNode* d = dialog_.get()) d->setActive(true);
}

// Hiding walks the vehicle's node tree with an explicit stack and remembers just the renderers it
// switched off. Showing enables those again, so meshes that were already off before the replay
// stay off.
void ReplayPlayer::hideRealCar(bool hide) {
    if (!hide) {
        for (auto& mesh : hidden_)
            if (MeshRenderer* m = mesh.get()) m->setEnabled(true);
        hidden_.clear();
        return;
    }
    CarController* car = realCar_.get();
    if (!car) return;
    std::vector<SceneNode*> pending{&car->node()};
    while (!pending.empty()) {
        SceneNode* n = pending.back();
        pending.pop_back();
        if (auto* m = n->getComponent<MeshRenderer>(); m && m->enabled()) {
            m->setEnabled(false);
            hidden_.emplace_back(m);
        }
        for (size_t i = 0; i < n->childCount(); ++i) pending.push_back(n->child(i));
    }
}

void ReplayPlayer::PlayPause() {
    if (!open_) return;
    // Only the clock is reset here; the copy itself moves back on the next onAfterFrame, which
    // seeks while playing.
    if (!playing_ && position_ >= length()) position_ = 0;  // play again from the start
    playing_ = !playing_;
    show();
}

void ReplayPlayer::CycleSpeed() {
    size_t i = 0;
    while (i < 3 && kSpeeds[i] != speed_) ++i;
    // Steps to the next entry and wraps: from 0.25 the index is 2, and (2 + 1) % 3 gives 0, which
    // is 1x.
    speed_ = kSpeeds[(i + 1) % 3];
    show();
}

void ReplayPlayer::CycleView() {
    // The camera moves on the next onAfterFrame, which aims it whether playing or paused.
    view_ = static_cast<View>((static_cast<int>(view_) + 1) % 3);
    show();
}

// seek does the clamping, so a jump back from 3 s lands on 0 and a jump forward near the end lands
// on the end.
void ReplayPlayer::JumpBack() { seek(position_ - kJump); }
void ReplayPlayer::JumpForward() { seek(position_ + kJump); }
void ReplayPlayer::ToStart() { seek(0); }

void ReplayPlayer::scrubTo(Vec2 screen) {
    ImageWidget* bar = Bar.get();
    auto* rect = bar ? bar->node().getComponent<UiRect>() : nullptr;
    if (!rect || !open_) return;
    UiBox box = rect->screenRect();
    float width = box.size().x;
    if (width <= 0) return;
    // The pointer's share of the bar's width becomes the same share of the run: with the bar
    // starting at x = 200 and 400 wide, a press at 300 gives 0.25. The clamp covers a drag past
    // either end.
    seek(length() * std::clamp((screen.x - box.min.x) / width, 0.0f, 1.0f));
}

void ReplayPlayer::seek(double seconds) {
    position_ = std::clamp(seconds, 0.0, length());
    // position_ counts from the run's start but recorded steps count from the scene's load, so
    // startStep is added: 100 steps into a run that started at step 150 is step 250.
    if (run_) copy_.place(*run_, run_->startStep + position_ / kStepSeconds);
    aimCamera();
    show();
}

void ReplayPlayer::show() {
    if (!run_) return;
    if (TextLabel* clock = ClockText.get()) {
        char text[kTimerTextCapacity];
        // The run's clock: the penalty counts from the moment it was given, so at the end the
        // replay shows the run's own time.
        const double penalty = position_ >= length() ? run_->penaltyMillis / 1000.0 : 0.0;
        int n = formatMinuteSeconds(position_ + penalty, text);
        clock->text.assign(text, static_cast<size_t>(n));
    }
    if (TextLabel* play = PlayLabel.get()) play->text = playing_ ? "Pause" : "Play";
    size_t i = 0;
    while (i < 3 && kSpeeds[i] != speed_) ++i;
    if (TextLabel* s = SpeedLabel.get()) s->text = kSpeedNames[i % 3];
    if (TextLabel* v = ViewLabel.get()) v->text = kViewNames[static_cast<int>(view_)];
    // The length test avoids dividing by zero for a run of no steps.
    if (ImageWidget* bar = Bar.get()) bar->setFillAmount(length() > 0 ? static_cast<float>(position_ / length()) : 0.0f);
}

void ReplayPlayer::aimCamera() {
    SceneNode* cam = mainCamera(scene());
    SceneNode* car = copy_.root.get();
    if (!cam || !car) return;
    const Vec3 target = car->position() + Vec3{0, 1.0f, 0};
    // Dropping the height keeps the camera level when the vehicle pitches. A vehicle pointing
    // straight up or down leaves almost no length to normalize, so the world's forward is used
    // instead.
    Vec3 flatForward = car->forward();
    flatForward.y = 0;
    flatForward = flatForward.lengthSquared() > 1e-6f ? flatForward.normalized() : Vec3::forward();
    Vec3 from;
    switch (view_) {
        case View::Chase: from = car->position() - flatForward * 8.0f + Vec3{0, 3.5f, 0}; break;
        // The 6 m backward offset makes the view look steeply down rather than exactly straight
        // down.
        case View::BirdsEye: from = car->position() - flatForward * 6.0f + Vec3{0, 45.0f, 0}; break;
        case View::Trackside: {
            // Used when there are no trackside spots. Otherwise the nearest spot wins, compared by
            // squared distance and chosen anew on each call, so the camera cuts from spot to spot
            // as the vehicle passes.
            from = car->position() + Vec3{0, 6, 0};
            float best = 1e30f;
            for (Vec3 spot : trackside_)
                if (float d = (spot - car->position()).lengthSquared(); d < best) {
                    best = d;
                    from = spot;
                }
            break;
        }
    }
    cam->setPosition(from);
    cam->lookAt(target);
}

void ReplayPlayer::onAfterFrame() {
    if (!open_) return;
    if (playing_) {
        // Unscaled time keeps the replay independent of the game's time scale; speed_ alone slows
        // it.
        position_ += services().clock->unscaledDeltaTime() * speed_;
        if (position_ >= length()) {
            position_ = length();
            // Cleared before seek, so that the label show writes already reads "Play" at the end.
            playing_ = false;
        }
        seek(position_);
    } else {
        aimCamera();  // the camera keeps up after a jump or a change of view
    }
}
