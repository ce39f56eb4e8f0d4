#pragma once
// The progress store as the runtime drives it: its own persistence policy, the runner's
// observers and the player's trouble line. Game code sees only SettingsStore.

#include <functional>
#include <string_view>

#include "platform/SettingsStore.h"

class RuntimeStore : public SettingsStore {
public:
    /// `flush` (scene change, exit) hands pending writes to the disk without waiting for it;
    /// `tick` runs once a frame with the real time since start, in s, and flushes every few seconds.
    virtual void flush() {}
    virtual void tick(double unscaledTime) { (void)unscaledTime; }
    /// Visits every stored key in key order (the runner's --dump-store).
    using KeyVisitor = std::function<void(std::string_view key, double value, bool isFloat)>;
    virtual void forEachKey(const KeyVisitor& /*visit*/) const {}
    /// One line for the player while progress cannot reach the disk (read-only file, full
    /// disk); empty when all is well.
    virtual std::string_view trouble() const { return {}; }

    /// Observes writes (the headless runner prints them). Not called for reads.
    using WriteObserver = std::function<void(std::string_view key, double value, bool isFloat)>;
    void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }
    using SaveObserver = std::function<void()>;
    void setSaveObserver(SaveObserver observer) { saveObserver_ = std::move(observer); }

protected:
    void notifyWrite(std::string_view key, double value, bool isFloat) const {
        if (writeObserver_) writeObserver_(key, value, isFloat);
    }
    void notifySave() const {
        if (saveObserver_) saveObserver_();
    }

private:
    WriteObserver writeObserver_;
    SaveObserver saveObserver_;
};
