// Runs the built sniper command headless as a child process and reads its trace back.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

class SniperRun : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    explicit SniperRun(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~SniperRun() override { std::filesystem::remove_all(dir); }

    /// Runs `scene` headless for `frames` with `script` as input and the data folder in `dir`; returns the trace's
    /// lines (log lines only when `withLogs`) and sets exitCode.
    std::vector<Json> Play(const std::string& scene, int frames, const std::string& script,
                           const std::string& extra = {}, bool withLogs = false) {
        const std::filesystem::path input = dir / "input.jsonl";
        std::ofstream(input) << script;
        const std::string cmd = std::string(SNIPER_EXE) + " --headless --scene " + scene + " --frames " +
                                std::to_string(frames) + " --input " + input.string() + " --data-dir " +
                                (dir / "data").string() + " --trace - " + extra + " 2>/dev/null";
        std::vector<Json> lines;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return lines;
        std::string line;
        for (int c = std::fgetc(p); c != EOF; c = std::fgetc(p)) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            Json j = Json::parse(line, nullptr, false);
            if (!j.is_discarded() && (withLogs || j["kind"] != "log")) lines.push_back(j);
            line.clear();
        }
        exitCode = ::pclose(p);
        return lines;
    }

    /// Index of the first line at or after `from` with these members, or -1.
    static int Find(const std::vector<Json>& lines, const Json& want, int from = 0) {
        for (int i = from; i < static_cast<int>(lines.size()); ++i) {
            bool match = true;
            for (auto& [k, v] : want.items())
                if (!lines[static_cast<std::size_t>(i)].contains(k) || lines[static_cast<std::size_t>(i)][k] != v)
                    match = false;
            if (match) return i;
        }
        return -1;
    }

    std::filesystem::path dir;
    int exitCode = -1;
};

} // namespace test
