// A file of events, one JSON object a line, written by a thread of its own so that the frame never waits
// on the disk. When the file passes its size limit it is rotated: file → file.1 → file.2 …, the oldest
// dropped. The file and its folder are made on the first line, so a run that sends nothing leaves nothing.
//
//   EventFile events("/home/me/.local/state/quorvane/analytics.jsonl");
//   events.Append(R"({"name":"ClickShop"})");   // returns at once
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace qv {

class EventFile {
  public:
    static constexpr uint64_t DEFAULT_MAX_BYTES = 4u << 20;
    static constexpr int DEFAULT_KEEP = 3;  // rotated files kept besides the current one

    explicit EventFile(std::string path, uint64_t maxBytes = DEFAULT_MAX_BYTES, int keep = DEFAULT_KEEP);
    // Writes what is still queued, then stops the thread.
    ~EventFile();
    EventFile(const EventFile&) = delete;
    EventFile& operator=(const EventFile&) = delete;

    // Queues one line (without its newline).
    void Append(std::string line);
    // Waits until every line queued so far is on the disk.
    void Flush();
    const std::string& path() const { return path_; }

  private:
    void Run();
    void WriteLine(const std::string& line);
    void Rotate();

    const std::string path_;
    const uint64_t maxBytes_;
    const int keep_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::string> queue_;
    bool writing_ = false;
    bool stop_ = false;
    bool failed_ = false;  // said once in the log; the game goes on without its file
    std::thread thread_;
};

}  // namespace qv
