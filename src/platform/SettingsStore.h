#pragma once
// The persistent key/value store the game logic sees.
//
// Reads and writes work on memory and are cheap enough for per-step code: a read never
// creates a key and never touches the disk. `save()` is the one durable commit; other writes
// reach the disk by the store's own policy (see the engine's implementation).

#include <functional>
#include <string_view>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual float getFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    /// Forces every written value to permanent storage before it returns.
    virtual void save() = 0;

    /// Runtime hooks of the store's own persistence policy; game code never calls them.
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
