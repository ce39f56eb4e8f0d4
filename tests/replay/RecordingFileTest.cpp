// The recorded-run file: what is written reads back the same, and a file that is damaged,
// cut short, foreign or not a file at all is refused with one line naming it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "replay/RecordingFile.h"

namespace {

// Writes recorded runs to a temporary folder, reads them back and checks how bad files and failed
// writes are reported. Tests start from the same sample recording, either through
// writeRecordingFile or as encoded bytes that are altered and put on disk directly. Every refusal
// is expected to return false with an error that names the file, and a failed write must leave the
// earlier recording readable.
class RecordingFile : public ::testing::Test {
protected:
    RecordingFile() {
        std::random_device rd;
        // Only a name is chosen here. The first test writes into this folder before anything has
        // made it, so writeRecordingFile has to create it.
        dir_ = std::filesystem::temp_directory_path() / ("offroad-runs-" + std::to_string(rd()));
    }
    ~RecordingFile() override { std::filesystem::remove_all(dir_); }

    static Recording sample() {
        // The fields get values that differ from one another and are mostly not zero, so that a
        // field lost or swapped on the way shows in the comparison.
        Recording r;
        r.physicsVersion = 7;
        r.scene = "Level3";
        r.level = 3;
        r.vehicle = 5;
        r.levelHash = 0x1234567890abcdefull;
        r.seed = 99;
        r.touch = true;
        r.finished = true;
        r.startStep = 101;
        r.finishSteps = 1328;
        r.penaltyMillis = 5000;
        r.splitSteps = {250, 700};
        DriveInput a, b;
        b.vertical = 1;
        b.horizontal = -0.25f;
        b.bits = DriveInput::kBrakeKey | DriveInput::kStart;
        // Each entry pairs a step with the input that begins there; the second falls on startStep,
        // 101, and carries the start bit.
        r.inputs = {{0, a}, {101, b}};
        StateSample s;
        s.position = {1, 2, 3};
        s.rotation = Quat::euler({0, 90, 0});
        s.gear = 3;
        s.wheelCount = 4;
        // Index 3 is the last of the four wheels, so a reader that stops one wheel short is
        // caught.
        s.wheelPosition[3] = {0.8f, -0.3f, -1.2f};
        r.samples = {s, s};
        return r;
    }
    std::filesystem::path file(const char* name) const { return dir_ / name; }
    void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(dir_);
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

TEST_F(RecordingFile, ReadsBackWhatWasWrittenAndLeavesNoTemporaryFile) {
    Recording written = sample();
    std::string error;
    ASSERT_TRUE(writeRecordingFile(file("a.run"), written, error)) << error;
    Recording read;
    ASSERT_TRUE(readRecordingFile(file("a.run"), read, error)) << error;
    // Comparing the encoded bytes covers whatever the encoder writes without listing the fields
    // here.
    EXPECT_EQ(encodeRecording(read), encodeRecording(written));
    // 1328 steps of 20 ms are 26560, and the penalty of 5000 makes 31560.
    EXPECT_EQ(read.finishMillis(), 1328u * 20 + 5000);
    EXPECT_EQ(read.stateHash(), written.stateHash());
    EXPECT_EQ(read.inputs[1].second, written.inputs[1].second);
    // The recording is first written under this name, and a finished write must not leave it
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file("a.run.tmp")));

    // A second write replaces the first whole.
    written.finishSteps = 1000;
    ASSERT_TRUE(writeRecordingFile(file("a.run"), written, error)) << error;
    ASSERT_TRUE(readRecordingFile(file("a.run"), read, error)) << error;
    EXPECT_EQ(read.finishSteps, 1000u);
}

TEST_F(RecordingFile, RefusesDamagedAndForeignFilesInOneLine) {
    const std::string good = encodeRecording(sample());
    std::string flipped = good;
    // Flips a single bit halfway through, well past the magic and the format number, so only the
    // checksum can give it away.
    flipped[good.size() / 2] ^= 0x10;
    // A later format, with a sound checksum: refused by its number, not as damage.
    std::string otherFormat = good.substr(0, good.size() - 8);
    // The old checksum, the last 8 bytes, was cut off above because it would no longer match after
    // this change.
    otherFormat[8] = 9;  // the format number, right after the magic
    uint64_t sum = fnv1a(otherFormat.data(), otherFormat.size());
    // Appends the new sum with its lowest byte first: i = 0 adds bits 0 to 7 and i = 7 adds bits
    // 56 to 63.
    for (int i = 0; i < 8; ++i) otherFormat += static_cast<char>(sum >> (8 * i));
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a recorded run"},
        {"text", "hello, this is not a run at all", "not a recorded run"},
        {"cut short", good.substr(0, good.size() - 20), "damaged"},
        {"one byte changed", flipped, "damaged"},
        {"newer format", otherFormat, "recorded in format 9"},
    };
    // Files that do not begin with the magic are called foreign, while the shortened one still
    // begins with it and so counts as damaged.
    for (const Case& c : cases) {
        writeBytes(file("bad.run"), c.bytes);
        Recording out;
        std::string error;
        EXPECT_FALSE(readRecordingFile(file("bad.run"), out, error)) << c.name;
        EXPECT_NE(error.find(file("bad.run").string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
}

TEST_F(RecordingFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
    std::filesystem::create_directories(dir_ / "folder.run");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // reader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(file("pipe.run").c_str(), 0600), 0);
    for (const char* name : {"folder.run", "pipe.run", "missing.run"}) {
        Recording out;
        std::string error;
        EXPECT_FALSE(readRecordingFile(file(name), out, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_F(RecordingFile, AFailedWriteSaysWhereAndKeepsTheOldRun) {
    std::string error;
    ASSERT_TRUE(writeRecordingFile(file("keep.run"), sample(), error)) << error;
    // A folder standing where the temporary file goes makes the write fail.
    std::filesystem::create_directories(dir_ / "keep.run.tmp");
    Recording changed = sample();
    // Differs from the sample's 1328, so the last check can tell the old recording from the one
    // that failed to replace it.
    changed.finishSteps = 1;
    EXPECT_FALSE(writeRecordingFile(file("keep.run"), changed, error));
    EXPECT_NE(error.find("keep.run.tmp"), std::string::npos) << error;
    Recording read;
    ASSERT_TRUE(readRecordingFile(file("keep.run"), read, error)) << error;
    EXPECT_EQ(read.finishSteps, 1328u);
}

}  // namespace
