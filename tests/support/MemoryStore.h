/*
 * Keeps each number as a double under its text key, so the int and float calls share one value per
 * key, and reports every write and save through the base class.
 */
#pragma once
// An in-memory store for unit tests of the runtime (the game itself uses SQLite).

#include <map>
#include <string>

#include "engine/core/RuntimeStore.h"

class MemoryStore : public RuntimeStore {
public:
    int getInt(std::string_view key, int def = 0) const override {
        auto it = values_.find(key);
        // The cast drops the fraction: 2.7 stored by setFloat reads back as 2.
        return it == values_.end() ? def : static_cast<int>(it->second);
    }
    void setInt(std::string_view key, int v) override {
        values_[std::string(key)] = v;
        notifyWrite(key, v, false);
    }
    float getFloat(std::string_view key, float def = 0) const override {
        auto it = values_.find(key);
        return it == values_.end() ? def : static_cast<float>(it->second);
    }
    void setFloat(std::string_view key, float v) override {
        values_[std::string(key)] = v;
        notifyWrite(key, v, true);
    }
    bool hasKey(std::string_view key) const override { return values_.count(key) > 0; }
    void save() override { ++saves; notifySave(); }
    int saves = 0;

private:
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, double, std::less<>> values_;
};
