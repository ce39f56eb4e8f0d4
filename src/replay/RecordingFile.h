#pragma once
// Recorded runs on disk: <data folder>/runs/Level<N>-vehicle<V>-{last,best}.run. Writes go to
// a temporary file that is flushed and renamed over the old one, so a crash leaves either the
// old run or the new one, never half of one.

#include <filesystem>
#include <string>

#include "replay/Recording.h"

std::filesystem::path runsFolder(const std::filesystem::path& dataDir);
/// `kind` is "last" or "best".
std::filesystem::path runFilePath(const std::filesystem::path& dataDir, int level, int vehicle, const char* kind);

/// False with `error` set to one line naming the file.
bool writeRecordingFile(const std::filesystem::path& file, const Recording& recording, std::string& error);
/// False with `error` set to one line naming the file and what is wrong with it.
bool readRecordingFile(const std::filesystem::path& file, Recording& out, std::string& error);
