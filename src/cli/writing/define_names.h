#pragma once

// The C names that the #define lines of one run have taken, with what each message and each
// numbered name needs to know of the colour that took it, in memory that stays bounded however
// many names a run takes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivo::cli {

// Who took a name.
struct NameOwner {
    std::uint32_t rgb = 0;  // the colour, red << 16 | green << 8 | blue
    // The hash of the NAME written before "=", or 0 for a colour named by its preset or its
    // digits.
    std::uint64_t written = 0;
    // Where the colour was read: its number times two, plus one for a line (rather than an
    // argument); 0 for a colour named by its digits alone, whose place is not kept.
    std::uint64_t place = 0;
};

// The hash of a written name, never 0.
std::uint64_t WrittenHash(std::string_view name);

// Whether `text` is a letter, then letters, digits and single underscores: a C name as it stands
// unless it is a reserved word (model::IsReservedCName).
bool IsPlainCName(std::string_view text);

// A name made of the prefix and six hex digits, taken by the colour of those digits, is one bit
// of a map of the 24-bit colours; so the common run, with unnamed colours, needs no memory per
// colour. Every other name is held in memory, the latest `held` of them; before more come, they
// go in a batch to an unlinked temporary file, sorted by their hash, and what stays in memory of
// each is 3 bytes of a table: 16 bits of its hash and which batch holds it. A name is looked for
// in the file only when those bits match, which for a name not taken happens once in thousands
// of looks; so a million names take a few MiB, and finding one costs a look in that table.
class DefineNames {
public:
    static constexpr std::size_t kHeldNames = std::size_t{1} << 16;

    explicit DefineNames(std::string prefix, std::size_t held = kHeldNames);
    ~DefineNames();
    DefineNames(const DefineNames&) = delete;
    DefineNames& operator=(const DefineNames&) = delete;

    // `digits` is the colour whose digits name `name` is, when the caller knows it is one.
    // Throws HoldError when the temporary file cannot be read.
    std::optional<NameOwner> Find(std::string_view name,
                                  std::optional<std::uint32_t> digits = std::nullopt);

    // Takes a name that Find did not find; a C identifier, which holds no '\0'. Throws HoldError
    // when the temporary file cannot be made or written.
    void Take(std::string_view name, const NameOwner& owner,
              std::optional<std::uint32_t> digits = std::nullopt);

    // Fetches the slots where a look for `name` starts, so that a look soon after does not wait
    // for memory.
    void Foresee(std::string_view name) const;

    // 16 bits of a name's hash, and the batch that holds it + 1.
    using Mark = std::array<std::uint8_t, 3>;

private:
    // The marks, in memory of their own that the system may back with huge pages: the table
    // grows past what the processor's page cache covers, and a look anywhere in it then costs no
    // walk of the page tables.
    class MarkTable {
    public:
        MarkTable() = default;
        ~MarkTable() { Free(); }
        MarkTable(const MarkTable&) = delete;
        MarkTable& operator=(const MarkTable&) = delete;

        // Lets the old slots go first, then makes `slots` empty ones.
        void Reset(std::size_t slots);
        bool empty() const { return m_size == 0; }
        std::size_t size() const { return m_size; }
        Mark& operator[](std::size_t slot) { return m_slots[slot]; }
        const Mark& operator[](std::size_t slot) const { return m_slots[slot]; }

    private:
        void Free();

        Mark* m_slots = nullptr;
        std::size_t m_size = 0;
        std::size_t m_mapped = 0;  // bytes
    };

    // A name in memory, or a record of the file: its hash, its owner, and where its text is.
    struct Held {
        std::uint64_t hash;
        std::uint64_t place_rgb;  // place << 24 | rgb, with place 0 past 2^40
        std::uint64_t written;
        std::uint64_t start;  // in m_held_text
        std::uint64_t size;
    };
    // A batch of names in the file, sorted by hash: the records, then their hashes alone, which
    // a growing table reads back. Each block of about 4 KiB of records is known by its first
    // hash.
    struct Batch {
        std::uint64_t hashes_at = 0;
        std::uint64_t count = 0;
        std::uint64_t end = 0;  // of the records
        std::vector<std::uint64_t> block_hashes;
        std::vector<std::uint64_t> block_starts;
    };

    std::optional<std::uint32_t> DigitsColour(std::string_view name) const;
    std::optional<NameOwner> FindWritten(std::string_view name, std::uint64_t hash);
    void TakeWritten(std::string_view name, std::uint64_t hash, const NameOwner& owner);
    std::optional<NameOwner> FindInBatch(std::size_t batch, std::string_view name,
                                         std::uint64_t hash);
    std::size_t HeldSlot(std::string_view name, std::uint64_t hash) const;
    void GrowHeldSlots();
    void PutAway();
    void MakeMarks(std::size_t slots, std::size_t batches);
    void AddMark(std::uint64_t hash, std::size_t batch);
    void WriteFile(std::string_view text, std::uint64_t at);
    void ReadFile(std::uint64_t at, std::size_t size);

    std::string m_prefix;
    bool m_plain_prefix;  // the prefix and any six hex digits are their own C name
    std::size_t m_held_limit;
    // The 2^24 bits in 256 pieces of 8 KiB, each made when a name first falls in it, so that a
    // run of a few colours does not pay for 2 MiB.
    std::array<std::unique_ptr<std::uint64_t[]>, 256> m_digit_bits;

    std::vector<Held> m_held;
    std::string m_held_text;
    std::vector<std::uint64_t> m_held_slots;  // SlotEntry of a name in m_held, or 0
    // The hash of the name that the last look did not find, and the free slot where it ended.
    std::optional<std::pair<std::uint64_t, std::size_t>> m_free_slot;

    int m_file = -1;
    std::uint64_t m_file_size = 0;
    std::vector<Batch> m_batches;
    std::uint64_t m_marked = 0;  // the names in the file
    // Of each name in the file, 16 bits of its hash and its batch + 1; 0 for an empty slot.
    MarkTable m_marks;
    std::string m_read;   // what was last read from the file
    std::string m_write;  // what is being written to it
};

}  // namespace kivo::cli
