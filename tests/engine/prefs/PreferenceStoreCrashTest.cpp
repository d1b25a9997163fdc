#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace eng {
namespace {

namespace fs = std::filesystem;

// The helper writer, running with its standard output on a pipe; killed when this goes away.
class Writer {
public:
    explicit Writer(const fs::path& store) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe2 failed";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = PREFS_CRASH_WRITER;
        std::string storeArg = store.string();
        char* argv[] = {program.data(), storeArg.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            ADD_FAILURE() << "cannot start " << program;
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Writer() {
        if (pid_ > 0) Kill();
        if (fd_ >= 0) close(fd_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    /// Reads what arrives within `timeoutMs`; false once the pipe is closed.
    bool Read(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return true;
        char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        out_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    /// SIGKILL, then everything the writer had printed. True when it was still running when killed.
    bool Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        while (Read(-1)) {
        }
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    const std::string& Output() const { return out_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string out_;
};

// The last round acknowledged for each key, from complete lines only: a line cut by the kill says nothing.
std::map<std::string, long> Acknowledged(const std::string& out) {
    std::map<std::string, long> acked;
    std::istringstream lines(out.substr(0, out.rfind('\n') + 1));
    std::string key;
    long round;
    while (lines >> key >> round)
        acked[key] = round;
    return acked;
}

// Every value the writer stores for round r can be read back as r; -1 for a value it never wrote.
long Round(const PreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key)) return 0;
    if (key == "float") {
        float twice = store.GetFloat("float", -1.0f) * 2.0f;
        return twice == std::floor(twice) ? static_cast<long>(twice) : -1;
    }
    if (key == "int") return store.GetInt("int", -1);
    std::string text = store.GetString("text", "-1");
    long r = std::strtol(text.c_str(), nullptr, 10);
    return std::to_string(r) == text ? r : -1;
}

TEST(PreferenceStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::map<std::string, long> verified;
    Log log;
    LogCapture capture(log);

    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(fmt::format("run {}", run));
        std::map<std::string, long> acked;
        {
            Writer writer(path);
            // Every other run is killed only once it writes, the others also while starting or opening.
            if (run % 2 == 1) {
                auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (writer.Output().find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit)
                    ASSERT_TRUE(writer.Read(100)) << "the writer ended on its own";
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
            ASSERT_TRUE(writer.Kill()) << "the writer ended on its own";
            acked = Acknowledged(writer.Output());
        }

        capture.Clear();
        auto store = PreferenceStore::Open(path, log);
        ASSERT_EQ(capture.Entries().size(), 0u) << capture.Entries().front().text;
        ASSERT_FALSE(store->IsInMemory());

        // A key holds its last acknowledged round or, when the write in flight landed, the round after it.
        const long firstRound = verified["int"] + 1;
        for (std::string key : {"float", "int", "text", "batch"}) {
            long value;
            if (key == "batch") {
                value = store->GetInt("batch.0");
                for (const char* part : {"batch.1", "batch.2", "batch.3"})
                    ASSERT_EQ(store->GetInt(part), value) << "a batch landed in part";
            } else {
                value = Round(*store, key);
            }
            auto a = acked.find(key);
            long lower = a != acked.end() && a->second > verified[key] ? a->second : verified[key];
            long upper = a != acked.end() ? a->second + 1 : firstRound;
            ASSERT_GE(value, lower) << key << " lost an acknowledged write";
            ASSERT_LE(value, upper) << key << " holds a value that was never written";
            verified[key] = value;
        }
    }
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1"));
}

} // namespace
} // namespace eng
