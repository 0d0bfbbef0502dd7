/*
 * Stores finished sound clips in one binary file and later hands them back as views into a
 * read-only mapping of it. Save writes the magic, a clip count and then, for each clip, the name,
 * rate, channels, sample count, padding and samples. Load walks the same fields in the same order
 * through a Cursor, so a change to the layout has to be made in both, along with MAGIC. Numbers
 * are copied as they lie in memory, in the byte order of the machine.
 */
#include "audio/clip_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {

// The second layout: 16-bit samples, as the clips hold them, each clip's starting on a multiple of
// ALIGNMENT bytes so the clips can read them where the file is mapped.
constexpr char MAGIC[8] = {'Q', 'V', 'C', 'L', 'I', 'P', 'S', '2'};
constexpr uint32_t MAX_CLIPS = 1024;
constexpr uint64_t MAX_SAMPLES = uint64_t{1} << 28;
constexpr uint64_t ALIGNMENT = 8;

// Bytes needed to bring an offset up to the next multiple of ALIGNMENT: 37 leaves a remainder of 5
// and gives 3, while 40 gives 0 because of the outer remainder.
uint64_t Padding(uint64_t offset) {
    return (ALIGNMENT - offset % ALIGNMENT) % ALIGNMENT;
}

// A whole file mapped read-only; the clips read from it share it.
struct Mapping {
    const uint8_t* data = nullptr;
    size_t size = 0;
    ~Mapping() {
        if (data) ::munmap(const_cast<uint8_t*>(data), size);
    }
};

// Gives null when the file can't be opened, is not a regular file or is empty, since a mapping of
// zero length is an error. The descriptor can be closed at once because a mapping outlives it.
std::shared_ptr<Mapping> MapFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::shared_ptr<Mapping> mapping;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            mapping = std::make_shared<Mapping>();
            mapping->data = static_cast<const uint8_t*>(data);
            mapping->size = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd);
    return mapping;
}

// Reads fields from the mapped file, never past its end.
class Cursor {
  public:
    explicit Cursor(const Mapping& file) : file_(file) {}
    template <class T>
    bool Read(T& value) {
        return Bytes(&value, sizeof value);
    }
    bool Bytes(void* out, uint64_t n) {
        if (!Has(n)) return false;
        std::memcpy(out, file_.data + at_, n);
        at_ += n;
        return true;
    }
    // Compares with what is left instead of adding n to at_, because a huge n from the file could
    // wrap the sum round. The subtraction can't wrap, as at_ never passes the size.
    bool Has(uint64_t n) const { return n <= file_.size - at_; }
    bool Skip(uint64_t n) {
        if (!Has(n)) return false;
        at_ += n;
        return true;
    }
    uint64_t at() const { return at_; }
    bool atEnd() const { return at_ == file_.size; }

  private:
    const Mapping& file_;
    uint64_t at_ = 0;
};

template <class T>
void Write(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string ClipCache::DefaultDirectory() {
    // A variable that is set but empty counts as unset, which keeps the path from starting at the
    // root directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/quorvane";
    return {};
}

std::string ClipCache::FilePath(const std::string& directory, int version) {
    // The layout is in the name too, so a build that wrote the older layout does not overwrite this file
    // (and this one not that) each time one of them starts.
    return directory + "/sounds-v" + std::to_string(version) + "-pcm16.bin";
}

// Clips are gathered in a list of their own and moved out at the very end, so a failure halfway
// leaves the caller's list as it was.
bool ClipCache::Load(const std::string& path, std::vector<std::shared_ptr<AudioClip>>& clips) {
    std::shared_ptr<Mapping> file = MapFile(path);
    if (!file) return false;
    Cursor in(*file);
    char magic[sizeof MAGIC];
    uint32_t count = 0;
    if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0 || !in.Read(count) ||
        count > MAX_CLIPS)
        return false;
    std::vector<std::shared_ptr<AudioClip>> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, rate = 0, channels = 0;
        uint64_t samples = 0;
        if (!in.Read(nameLength) || nameLength == 0 || nameLength > 256) return false;
        std::string name(nameLength, '\0');
        if (!in.Bytes(name.data(), nameLength) || !in.Read(rate) || !in.Read(channels) || !in.Read(samples))
            return false;
        // The count covers both channels together, so 1000 stereo frames are 2000 samples and an
        // odd count can't be stereo. The upper limit also keeps the byte size below from
        // overflowing.
        if (rate == 0 || rate > 384000 || (channels != 1 && channels != 2) || samples == 0 ||
            samples > MAX_SAMPLES || samples % channels != 0)
            return false;
        if (!in.Skip(Padding(in.at()))) return false;
        // A mapping starts on a page boundary, so an aligned offset in the file is an aligned
        // address too. The pointer is used only after the Skip below has shown that the samples
        // lie inside the file.
        const auto* pcm = reinterpret_cast<const int16_t*>(file->data + in.at());
        if (!in.Skip(samples * sizeof(int16_t))) return false;
        loaded.push_back(std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate),
                                                     static_cast<int>(channels), file,
                                                     std::span<const int16_t>(pcm, samples)));
    }
    // Nothing may follow: a longer file is not one this code wrote.
    if (!in.atEnd()) return false;
    clips = std::move(loaded);
    return true;
}

bool ClipCache::Save(const std::string& path, const std::vector<std::shared_ptr<AudioClip>>& clips) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is not looked at by itself: without the directory, opening the temporary file
    // fails.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The process id keeps two games saving at once out of each other's temporary file, and
    // staying in the same directory keeps the rename within one file system.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(MAGIC, sizeof MAGIC);
        Write(out, static_cast<uint32_t>(clips.size()));
        // Tracks the file offset by hand for the padding. The header takes 12 bytes; a first clip
        // with a five-letter name adds 4 + 5 + 8 + 8, giving 37, so 3 zeros follow and its samples
        // start at 40.
        uint64_t at = sizeof MAGIC + sizeof(uint32_t);
        for (const auto& clip : clips) {
            Write(out, static_cast<uint32_t>(clip->name().size()));
            out.write(clip->name().data(), static_cast<std::streamsize>(clip->name().size()));
            Write(out, static_cast<uint32_t>(clip->sampleRate()));
            Write(out, static_cast<uint32_t>(clip->channels()));
            Write(out, static_cast<uint64_t>(clip->pcm().size()));
            at += sizeof(uint32_t) + clip->name().size() + 2 * sizeof(uint32_t) + sizeof(uint64_t);
            const char zeros[ALIGNMENT] = {};
            out.write(zeros, static_cast<std::streamsize>(Padding(at)));
            at += Padding(at);
            out.write(reinterpret_cast<const char*>(clip->pcm().data()),
                      static_cast<std::streamsize>(clip->pcm().size() * sizeof(int16_t)));
            at += clip->pcm().size() * sizeof(int16_t);
        }
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

}  // namespace qv
