// A process saving in a loop, killed at random moments: every store it leaves behind holds one whole generation of
// the profile, never a mix of two, and never loses a save it had acknowledged.
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// The helper, its standard output on a pipe; killed when this goes away.
class Saver {
public:
    Saver(const fs::path& store, long firstGeneration) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe2 failed";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = SAVE_CRASH_WRITER;
        std::string storeArg = store.string();
        std::string content = "content";
        std::string first = std::to_string(firstGeneration);
        char* argv[] = {program.data(), storeArg.data(), content.data(), first.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            ADD_FAILURE() << "cannot start " << program;
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Saver() {
        if (pid_ > 0) Kill();
        if (fd_ >= 0) close(fd_);
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    /// Reads what arrives within `timeoutMs`; false once the pipe is closed.
    bool Read(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return true;
        char buf[4096];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        out_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    /// SIGKILL, then everything it had printed. True when it was still running when killed.
    bool Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        while (Read(-1)) {
        }
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    /// The last generation acknowledged on a complete line; -1 for none.
    long Acknowledged() const {
        const std::string lines = out_.substr(0, out_.rfind('\n') + 1);
        const std::size_t start = lines.rfind('\n', lines.size() >= 2 ? lines.size() - 2 : 0);
        if (lines.empty()) return -1;
        return std::strtol(lines.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr, 10);
    }
    bool Started() const { return out_.find('\n') != std::string::npos; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string out_;
};

/// The one generation every record of profile 1 holds; 0 when nothing was saved yet. A mix, or a record that is
/// missing or does not read, fails the test.
long Generation(const eng::PreferenceStore& store) {
    const std::string list = store.GetString("gamedata:01:key-references");
    if (list.empty()) {
        EXPECT_FALSE(store.HasKey("gamedata:profiles")) << "a table without the records";
        return 0;
    }
    std::set<long> seen;
    auto see = [&seen](double v) { seen.insert(static_cast<long>(v)); };
    const Json profiles = Json::parse(store.GetString("gamedata:profiles"));
    const auto date = eng::DateTime::Parse(profiles["values"][0]["date"].get<std::string>());
    EXPECT_TRUE(date);
    if (date) {
        // The clock stood at 2024-01-01 plus g seconds; generations stay far below a day.
        see(date->hour * 3600 + date->minute * 60 + date->second + (date->day - 1) * 86400);
    }
    const Json keys = Json::parse(list)["keys"];
    EXPECT_EQ(keys.size(), 3u) << list; // the globals, the locals, the scenes
    for (const Json& key : keys) {
        const std::string text = store.GetString(key.get<std::string>());
        EXPECT_FALSE(text.empty()) << key << " is listed but missing";
        if (text.empty()) continue;
        const Json record = Json::parse(text);
        if (!record.contains("variables")) continue;
        for (const Json& variable : record["variables"])
            see(variable["varNum"]["value"].get<double>());
    }
    EXPECT_EQ(seen.size(), 1u) << "generations mixed in one profile";
    return seen.empty() ? -1 : *seen.rbegin();
}

TEST(SaveLoadManagerCrash, EveryStoreLeftBehindHoldsOneWholeGeneration) {
    const fs::path dir = fs::temp_directory_path() / ("save-crash-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.sqlite3";
    std::mt19937 rng(20240612);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    eng::Log log;
    log.SetEcho(false);
    long verified = 0;
    int killedWhileSaving = 0;

    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        long acked = -1;
        {
            Saver saver(path, verified + 1);
            // Most runs are killed once saving has begun, some also while starting or opening the store.
            if (run % 4 != 0) {
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!saver.Started() && std::chrono::steady_clock::now() < limit)
                    ASSERT_TRUE(saver.Read(100)) << "the saver ended on its own";
                ASSERT_TRUE(saver.Started());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
            ASSERT_TRUE(saver.Kill()) << "the saver ended on its own";
            acked = saver.Acknowledged();
        }
        auto store = eng::PreferenceStore::Open(path, log);
        ASSERT_FALSE(store->IsInMemory());
        const long g = Generation(*store);
        ASSERT_GE(g, 0);
        const long lower = acked > verified ? acked : verified;
        ASSERT_GE(g, lower) << "an acknowledged save was lost";
        ASSERT_LE(g, acked >= 0 ? acked + 1 : verified + 1) << "a save that was never made";
        if (acked >= 0 && g == acked + 1) ++killedWhileSaving;
        verified = g;
    }
    EXPECT_GT(verified, 200) << "the runs saved too little to tell anything";
    RecordProperty("generations", static_cast<int>(verified));
    RecordProperty("killedRightAfterALandedSave", killedWhileSaving);
    fs::remove_all(dir);
}

} // namespace
