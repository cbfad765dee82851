#include "cli/writing/held_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kivo::cli {
namespace {

constexpr std::size_t kFileBuffer = std::size_t{1} << 18;
// The first piece of memory a spool takes; it doubles up to its bound.
constexpr std::size_t kFirstHeld = std::size_t{1} << 16;

std::string Why(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int TemporaryFile() {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    const int file = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file >= 0) {
        return file;
    }
    // Where the file system has no O_TMPFILE: a named file, unlinked at once.
    std::string name = folder + "/kivo-colour-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named < 0) {
        throw HoldError(Why("cannot make a temporary file in " + folder));
    }
    ::unlink(name.c_str());
    return named;
}

Spool::~Spool() {
    if (m_file >= 0) {
        ::close(m_file);
    }
}

void Spool::MakeRoom(std::size_t size) {
    const std::size_t used = Used();
    if (used + size <= m_bound || used == 0) {
        // Within the bound, or a piece longer than the bound by itself: more memory.
        const std::size_t capacity =
            std::max({used + size, std::min(m_bound, std::max(kFirstHeld, m_capacity * 2))});
        auto memory = std::make_unique_for_overwrite<char[]>(capacity);
        if (used > 0) {
            std::memcpy(memory.get(), m_memory.get(), used);
        }
        m_memory = std::move(memory);
        m_capacity = capacity;
        SetBuffer(m_memory.get(), used, m_capacity);
        return;
    }
    Spill(Written());
    Clear();
    if (size > m_capacity) {
        MakeRoom(size);
    }
}

void Spool::Spill(std::string_view text) {
    if (m_file < 0) {
        m_file = TemporaryFile();
    }
    if (!WriteAll(m_file, text)) {
        throw HoldError(Why("cannot hold the output in a temporary file"));
    }
    m_file_size += text.size();
}

bool Spool::Read(const std::function<bool(std::string_view)>& take) const {
    if (m_file >= 0) {
        std::vector<char> piece(kFileBuffer);
        for (std::uint64_t offset = 0; offset < m_file_size;) {
            const ssize_t got =
                ::pread(m_file, piece.data(), piece.size(), static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                throw HoldError(Why("cannot read back the temporary file"));
            }
            offset += static_cast<std::uint64_t>(got);
            if (!take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) {
                return false;
            }
        }
    }
    return Used() == 0 || take(Written());
}

Destination::Destination(std::ostream& stream, int file) : m_stream(stream) {
    m_buffer = std::make_unique_for_overwrite<char[]>(kFileBuffer);
    m_capacity = kFileBuffer;
    SetBuffer(m_buffer.get(), 0, m_capacity);
    if (file < 0) {
        return;
    }
    m_stream.flush();
    m_written = file;
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    struct stat input {};
    if (::fstat(STDIN_FILENO, &input) == 0 && input.st_dev == info.st_dev &&
        input.st_ino == info.st_ino) {
        return;
    }
    // A file open to append may be appended to by others during the run (a log that several
    // programs write), and cutting it back would take their lines too: it gets the output at the
    // end, as a pipe does.
    if ((::fcntl(file, F_GETFL) & O_APPEND) != 0) {
        return;
    }
    // Written where it stands; only at the end of the file can cutting back restore it.
    const off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at != info.st_size) {
        return;
    }
    m_file = file;
    m_written = -1;
    m_start = at;
}

Destination::~Destination() = default;

bool Destination::Write(std::string_view text) {
    Put(text);
    return !m_failed;
}

void Destination::MakeRoom(std::size_t size) {
    WriteBuffer();
    if (size > m_capacity) {
        // A piece longer than the buffer: a buffer of its size, for as long as it is written.
        m_buffer = std::make_unique_for_overwrite<char[]>(size);
        m_capacity = size;
    } else if (m_capacity > kFileBuffer && size <= kFileBuffer) {
        m_buffer = std::make_unique_for_overwrite<char[]>(kFileBuffer);
        m_capacity = kFileBuffer;
    }
    SetBuffer(m_buffer.get(), 0, m_capacity);
}

void Destination::WriteBuffer() {
    const std::string_view text = Written();
    Clear();
    if (m_failed || text.empty()) {
        return;
    }
    const int file = m_file >= 0 ? m_file : m_written;
    if (file < 0) {
        m_stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        m_failed = !m_stream;
    } else if (!WriteAll(file, text)) {
        m_failed = true;
        m_error = errno;
    }
}

bool Destination::Flush() {
    WriteBuffer();
    if (m_file < 0 && m_written < 0) {
        m_stream.flush();
        m_failed = m_failed || !m_stream;
    }
    return !m_failed;
}

std::string Destination::Problem() const {
    return m_error == 0 ? std::string("write error")
                        : std::string("write error: ") + std::strerror(m_error);
}

void Destination::CutBack() {
    Clear();
    if (m_file < 0) {
        return;
    }
    // Nothing more can be done when these fail; the run ends with exit 1 all the same.
    if (::ftruncate(m_file, m_start) == 0) {
        ::lseek(m_file, m_start, SEEK_SET);
    }
}

}  // namespace kivo::cli
