// Helper of the crash test: writes ever larger values to a fixed set of keys until it is killed, and reports
// each write on standard output once the store has returned from it.
#include "engine/prefs/PreferenceStore.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// One unbuffered write per line, so that whatever the killed process acknowledged is in the pipe.
void Acknowledge(const char* key, long round) {
    char line[64];
    int n = std::snprintf(line, sizeof line, "%s %ld\n", key, round);
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) _exit(3);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STORE\n", argv[0]);
        return 2;
    }
    eng::Log log;
    auto store = eng::PreferenceStore::Open(argv[1], log);
    // Rounds go on from the last one stored, so values only grow across runs.
    for (long round = store->GetInt("int") + 1;; ++round) {
        store->SetFloat("float", static_cast<float>(round) * 0.5f);
        Acknowledge("float", round);
        store->SetInt("int", static_cast<std::int32_t>(round));
        Acknowledge("int", round);
        store->SetString("text", std::to_string(round));
        Acknowledge("text", round);
        eng::PreferenceStore::Batch batch;
        for (const char* key : {"batch.0", "batch.1", "batch.2", "batch.3"})
            batch.SetInt(key, static_cast<std::int32_t>(round));
        store->Apply(batch);
        Acknowledge("batch", round);
    }
}
