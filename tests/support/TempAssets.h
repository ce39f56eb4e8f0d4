/*
 * Creates a uniquely named folder under the system's temporary directory, fills it as the test
 * adds scenes and prefabs, and deletes it with the object.
 */
#pragma once
// A throwaway assets folder with an index and scene/template files written by the test.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("offroad-assets-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "prefabs");
    }
    ~TempAssets() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    /// Adds a scene to the index (in call order) and writes its file.
    void scene(const std::string& name, const std::string& json) {
        std::string file = "scene" + std::to_string(names_.size()) + ".json";
        names_.push_back({name, file});
        write("scenes/" + file, json);
        // The whole index is rebuilt on every call, so it is complete after each scene. Names go
        // in unescaped and must not contain quotes or backslashes.
        std::string index = "{\"scenes\": [";
        for (size_t i = 0; i < names_.size(); ++i)
            index += (i ? "," : "") + std::string("{\"name\":\"") + names_[i].first + "\",\"file\":\"" + names_[i].second + "\"}";
        write("scenes/index.json", index + "]}");
    }
    void prefab(const std::string& name, const std::string& json) { write("prefabs/" + name + ".json", json); }
    // The target's folder must already exist, since ofstream creates none.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::vector<std::pair<std::string, std::string>> names_;
};
