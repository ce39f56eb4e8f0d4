#pragma once
// Terrain maps travel inside scene JSON as base64 text: a quarter of the size of number arrays,
// and read without a JSON number parse per sample.

#include <cstdint>
#include <string>
#include <vector>

/// Decodes standard base64 (with '=' padding) into `out`; false on any other character or a
/// length that is not a multiple of four.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);
