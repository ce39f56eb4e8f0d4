/*
 * Builds the keys that contain numbers, ownership in a fixed buffer and best runs as strings.
 */
#include "frontend/ProgressKeys.h"

#include <charconv>
#include <cstring>

BusStatusKey::BusStatusKey(int vehicle) {
    constexpr std::string_view kPrefix = "Bus", kSuffix = "Status";
    char* out = text_.data();
    std::memcpy(out, kPrefix.data(), kPrefix.size());
    // The returned pointer is the end of the digits, where the suffix goes: vehicle 3 gives
    // "Bus3Status", size 10. The longest int needs 3 + 11 + 6 = 20 characters.
    out = std::to_chars(out + kPrefix.size(), text_.data() + text_.size(), vehicle).ptr;
    std::memcpy(out, kSuffix.data(), kSuffix.size());
    size_ = static_cast<size_t>(out + kSuffix.size() - text_.data());
}

std::string bestTimeKey(int level, int vehicle) {
    return "BestTimeLevel" + std::to_string(level) + "Bus" + std::to_string(vehicle);
}

std::string bestSplitKey(int level, int vehicle, int gate) {
    return "BestSplitLevel" + std::to_string(level) + "Bus" + std::to_string(vehicle) + "Gate" + std::to_string(gate);
}
