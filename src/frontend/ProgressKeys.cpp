/*
 * Assembles the status key of one vehicle in a fixed buffer.
 */
#include "frontend/ProgressKeys.h"

#include <charconv>
#include <cstring>

BusStatusKey::BusStatusKey(int vehicle) {
    constexpr std::string_view kPrefix = "Bus", kSuffix = "Status";
    char* out = text_.data();
    std::memcpy(out, kPrefix.data(), kPrefix.size());
    // Vehicle 2 gives "Bus2Status". The longest int takes 11 characters, so at most 3 + 11 + 6 =
    // 20 of the 24 are used.
    out = std::to_chars(out + kPrefix.size(), text_.data() + text_.size(), vehicle).ptr;
    std::memcpy(out, kSuffix.data(), kSuffix.size());
    size_ = static_cast<size_t>(out + kSuffix.size() - text_.data());
}
