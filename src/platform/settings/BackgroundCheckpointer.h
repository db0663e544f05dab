// src/platform/settings/BackgroundCheckpointer.h
// Folds the settings store's write-ahead log into its database file beside the game, never on a
// frame: a thread of its own with a connection of its own runs SQLite's passive checkpoint, which
// copies what is committed without holding up the game's commits; once everything is copied, the
// game's next commit starts the log over from its beginning. Used by SettingsStore only.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace verdant {

/// One thread that checkpoints one database when asked.
class BackgroundCheckpointer {
public:
    /// For the database file at path (already in WAL mode); the thread starts on the first request.
    explicit BackgroundCheckpointer(std::string path);
    /// Finishes a checkpoint under way, then ends the thread and closes its connection.
    ~BackgroundCheckpointer();
    BackgroundCheckpointer(const BackgroundCheckpointer&) = delete;
    BackgroundCheckpointer& operator=(const BackgroundCheckpointer&) = delete;

    /// Asks for a checkpoint soon; returns at once. Requests made while one waits count as one.
    void Request();
    /// Blocks until no checkpoint is asked for or under way (tests; closing).
    void WaitUntilIdle();
    /// Checkpoints run to their end so far.
    int Completed();
    /// The last failure, once (empty: none); the thread does not log, the store does.
    std::string TakeFailure();

private:
    void Run();

    std::string path;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool wanted = false;
    bool running = false;
    bool stopping = false;
    int completed = 0;
    std::string failure;
    sqlite3* db = nullptr;  // the thread's own connection
};

}  // namespace verdant
