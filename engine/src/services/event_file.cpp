/*
 * Appends lines to a size-limited file from a thread of its own, so that Append only queues and
 * does not wait for the disk. Run takes the lines in order and releases the mutex while it writes
 * one. On destruction it empties the queue before it ends.
 */
#include "engine/services/event_file.h"

#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace qv {

// The thread may run before the constructor body does, so the members Run uses must be declared
// ahead of thread_.
EventFile::EventFile(std::string path, uint64_t maxBytes, int keep)
    : path_(std::move(path)), maxBytes_(maxBytes), keep_(keep), thread_([this] { Run(); }) {}

EventFile::~EventFile() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void EventFile::Append(std::string line) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(line));
    }
    wake_.notify_one();
}

void EventFile::Flush() {
    std::unique_lock lock(mutex_);
    // The last line leaves the queue before it is written; writing_ covers that gap.
    drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void EventFile::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        while (!queue_.empty()) {
            std::string line = std::move(queue_.front());
            queue_.pop_front();
            writing_ = true;
            lock.unlock();
            WriteLine(line);
            lock.lock();
            writing_ = false;
        }
        drained_.notify_all();
        if (stop_) return;
    }
}

void EventFile::WriteLine(const std::string& line) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path_);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const auto size = fs::file_size(file, ec);
    // The extra byte is the line break: with a limit of 100, a file of 95 takes a line of 4, but 5
    // rotates first. A missing file sets ec and skips this.
    if (!ec && size + line.size() + 1 > maxBytes_) Rotate();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    if (!out && !failed_) {
        failed_ = true;
        Log::Warning("events: cannot write " + path_ + "; events of this run are not kept");
    }
}

void EventFile::Rotate() {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto numbered = [this](int n) { return fs::path(path_ + "." + std::to_string(n)); };
    fs::remove(numbered(keep_), ec);
    // Goes from the highest number down so that no rename overwrites a file still to be moved:
    // with keep_ at 3, .2 becomes .3, then .1 becomes .2.
    for (int n = keep_ - 1; n >= 1; --n) fs::rename(numbered(n), numbered(n + 1), ec);
    if (keep_ >= 1)
        fs::rename(path_, numbered(1), ec);
    else
        fs::remove(path_, ec);
}

}  // namespace qv
