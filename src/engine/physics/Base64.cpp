/*
 * Turns base64 text into bytes, each group of four characters giving up to three, and stops at the
 * first malformed group. By then `out` may hold earlier groups, so it counts only when the result
 * is true.
 */
#include "engine/physics/Base64.h"

namespace {
int value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (pad == 1 && text[i + 2] == '=') return false;  // "x=y=" is not padding
        // Characters fill 24 bits from the top: "TWE=" has pad 1 and yields the two bytes 77 and
        // 97.
        uint32_t bits = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            const int v = value(text[i + size_t(k)]);
            if (v < 0) return false;
            bits |= uint32_t(v) << (18 - 6 * k);
        }
        out.push_back(uint8_t(bits >> 16));
        if (pad < 2) out.push_back(uint8_t(bits >> 8));
        if (pad < 1) out.push_back(uint8_t(bits));
    }
    return true;
}
