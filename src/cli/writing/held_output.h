#pragma once

// Where the converter's output waits and goes. Nothing reaches the standard output of a run
// that refuses a colour, and memory stays bounded whatever the size of the output: a regular
// file is written as the colours come and cut back to where it stood when the run fails;
// anything else gets the output at the end, held until then in memory up to a bound and beyond
// it in an unlinked temporary file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kivo::cli {

// The temporary file cannot be made, written or read back; what() says why, in one line.
class HoldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file in $TMPDIR (or /tmp) that no name leads to, so that it goes when it is closed, open for
// reading and writing. Throws HoldError.
int TemporaryFile();

// All of `text` into `file`; false when the file takes no more.
bool WriteAll(int file, std::string_view text);

// Where the output's bytes are written, a piece at a time, straight into its buffer: Room gives
// a place for at least `size` bytes, and Took says where what was written there ends. So a line
// is made where it will stay, without a string of its own.
class Sink {
public:
    Sink() = default;
    virtual ~Sink() = default;
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    char* Room(std::size_t size) {
        if (static_cast<std::size_t>(m_end - m_at) < size) {
            MakeRoom(size);
        }
        return m_at;
    }
    void Took(char* end) { m_at = end; }

    void Put(std::string_view text) {
        char* at = Room(text.size());
        if (!text.empty()) {
            std::memcpy(at, text.data(), text.size());
        }
        Took(at + text.size());
    }

protected:
    // Makes room for `size` bytes at m_at, moving on what the buffer holds.
    virtual void MakeRoom(std::size_t size) = 0;

    // The buffer as [m_start, m_end), of which [m_start, m_at) is written.
    void SetBuffer(char* start, std::size_t used, std::size_t capacity) {
        m_start = start;
        m_at = start + used;
        m_end = start + capacity;
    }
    std::size_t Used() const { return static_cast<std::size_t>(m_at - m_start); }
    std::string_view Written() const { return {m_start, Used()}; }
    void Clear() { m_at = m_start; }

private:
    char* m_start = nullptr;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

// Text held back, in memory up to `memory_bound` bytes and the rest in a temporary file that
// has no name, so that nothing is left behind however the run ends.
class Spool final : public Sink {
public:
    static constexpr std::size_t kMemoryBound = std::size_t{4} << 20;

    explicit Spool(std::size_t memory_bound = kMemoryBound) : m_bound(memory_bound) {}
    ~Spool() override;

    // Throws HoldError when the temporary file cannot take it.
    void Append(std::string_view text) { Put(text); }

    // Hands the held text to `take` in order, in pieces; stops when `take` returns false.
    // Throws HoldError when the temporary file cannot be read back.
    bool Read(const std::function<bool(std::string_view)>& take) const;

    bool Empty() const { return Used() == 0 && m_file_size == 0; }

private:
    void MakeRoom(std::size_t size) override;
    void Spill(std::string_view text);

    std::size_t m_bound;
    std::unique_ptr<char[]> m_memory;  // the text after what the file holds
    std::size_t m_capacity = 0;
    int m_file = -1;
    std::uint64_t m_file_size = 0;
};

// The standard output: a stream, and beside it the descriptor of the same output, which when
// there is one is written directly: as the colours come when it is a regular file open at its
// end and not to append, otherwise at the end.
class Destination final : public Sink {
public:
    explicit Destination(std::ostream& stream, int file = -1);
    ~Destination() override;

    // Whether the output is a regular file that can be written as the colours come and cut back.
    // Not when it is also the standard input (`< list >> list` would read its own output).
    bool IsFile() const { return m_file >= 0; }

    // False once anything could not be written.
    bool Write(std::string_view text);
    bool Flush();

    // Why the output could not be written, as coreutils says it: "write error: No space left on
    // device", or "write error" for a stream that does not tell.
    std::string Problem() const;

    // The file as it was before the run. Nothing to do for a stream, which is only written once
    // the run has succeeded.
    void CutBack();

private:
    void MakeRoom(std::size_t size) override;
    void WriteBuffer();

    std::ostream& m_stream;
    int m_file = -1;     // a regular file written as the colours come
    int m_written = -1;  // any other descriptor, written at the end
    std::int64_t m_start = 0;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    bool m_failed = false;
    int m_error = 0;  // the errno of the write that failed, or 0
};

}  // namespace kivo::cli
