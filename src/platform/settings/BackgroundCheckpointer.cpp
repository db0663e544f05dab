/*
 * Runs SQLite checkpoints on a worker thread started by the first request. Callers and worker
 * share a few flags under one mutex and signal each change through one condition variable.
 * Failures are stored for the caller to collect.
 */
#include "platform/settings/BackgroundCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace verdant {

BackgroundCheckpointer::BackgroundCheckpointer(std::string databasePath) : path(std::move(databasePath)) {}

BackgroundCheckpointer::~BackgroundCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    // The worker leaves its loop only when nothing is wanted, so a request still waiting is
    // carried out before this join returns.
    if (thread.joinable()) thread.join();
}

void BackgroundCheckpointer::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        wanted = true;
        // Started under the lock, so Run cannot read the flags until Request lets go of it.
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    changed.notify_all();
}

void BackgroundCheckpointer::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    // Without a started thread nothing can be pending, so this returns at once.
    changed.wait(lock, [this] { return !thread.joinable() || (!wanted && !running); });
}

std::string BackgroundCheckpointer::TakeFailure() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(failure, std::string());
}

int BackgroundCheckpointer::Completed() {
    std::lock_guard<std::mutex> lock(mutex);
    return completed;
}

void BackgroundCheckpointer::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return wanted || stopping; });
        if (!wanted && stopping) break;
        // Cleared before the work starts, so a request arriving during the checkpoint sets it
        // again and gets another round.
        wanted = false;
        running = true;
        // SQLite works unlocked; otherwise Request would block its caller for the whole
        // checkpoint.
        lock.unlock();
        std::string problem;
        if (!db && sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            problem = std::string("cannot open a second connection: ") + sqlite3_errmsg(db);
            // SQLite can hand back a handle even when opening fails, and it must be closed; the
            // null lets the next request try again.
            sqlite3_close(db);
            db = nullptr;
        }
        if (db) {
            sqlite3_busy_timeout(db, 50);
            // Passive: copies what it can and never waits for, or blocks, the game's connection.
            int logFrames = -1;
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr);
            if (rc == SQLITE_OK && logFrames < 0) {
                // A connection that has read nothing yet has not opened the log: read once, then fold.
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
                rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr);
            }
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) problem = sqlite3_errmsg(db);
        }
        lock.lock();
        if (!problem.empty()) failure = std::move(problem);
        running = false;
        ++completed;
        changed.notify_all();
    }
    running = false;
    lock.unlock();
    if (db) sqlite3_close(db);
    db = nullptr;
    changed.notify_all();
}

}  // namespace verdant
