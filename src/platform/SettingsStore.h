#pragma once
// The persistent key/value store the game logic sees.
//
// Reads and writes work on memory and are cheap enough for per-step code: a read never
// creates a key and never touches the disk. `save()` is the one durable commit; other writes
// reach the disk by the store's own policy, which the runtime drives (engine/core/RuntimeStore.h).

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
};
