#include "cli/writing/define_names.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "cli/writing/held_output.h"
#include "model/encodings.h"
#include "model/forms.h"
#include "text/ascii.h"

namespace kivo::cli {
namespace {

constexpr std::size_t kPieceWords = (std::size_t{1} << 16) / 64;
// The text of the names in memory before they go to the file, beside their count.
constexpr std::size_t kHeldText = std::size_t{4} << 20;
// A batch's number takes a byte; past 255 batches the names stay in memory.
constexpr std::size_t kMostBatches = 255;
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kRecordHead = 32;
constexpr std::size_t kWritePiece = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::uint64_t Mixed(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDu;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53u;
    value ^= value >> 33;
    return value;
}

// Eight bytes at a time, each word stirred in by a multiplication, and the end mixed by
// MurmurHash3's finaliser, so that names that differ in one byte anywhere differ in every bit.
std::uint64_t HashOf(std::string_view name) {
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ name.size();
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, 8);
        hash = (hash ^ word) * 0xD6E8FEB86659FD93u;
        hash ^= hash >> 32;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, name.size() - at);
    return Mixed((hash ^ word) * 0xD6E8FEB86659FD93u);
}

// The slot of the table of marks where a hash starts looking, by its high half.
std::size_t MarkHome(std::uint64_t hash, std::size_t slots) {
    return static_cast<std::size_t>(((hash >> 32) * slots) >> 32);
}

// 16 bits of the hash and the batch + 1, in one place of the table.
DefineNames::Mark MarkOf(std::uint64_t hash, std::size_t batch) {
    return {static_cast<std::uint8_t>(hash), static_cast<std::uint8_t>(hash >> 8),
            static_cast<std::uint8_t>(batch + 1)};
}

// The slot of the names in memory where a hash starts looking; `slots` is a power of two.
std::size_t HeldHome(std::uint64_t hash, std::size_t slots) {
    return static_cast<std::size_t>(hash >> 20) & (slots - 1);
}

std::uint64_t WordAt(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    return word;
}

// A slot of the names in memory: the high half of the name's hash, so that most other names are
// passed without a look at their entry, and the entry's index + 1.
std::uint64_t SlotEntry(std::uint64_t hash, std::size_t index) {
    return (hash >> 32) << 32 | (index + 1);
}

// Pairs of a hash and an index in the order of the hashes: a byte at a time from the lowest, each
// pass keeping the order of the one before, which is quicker than comparing for a batch's many.
void SortByHash(std::vector<std::pair<std::uint64_t, std::uint32_t>>& pairs) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> moved(pairs.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const auto& pair : pairs) {
            ++starts[(pair.first >> shift & 0xFFu) + 1];
        }
        for (std::size_t digit = 1; digit < starts.size(); ++digit) {
            starts[digit] += starts[digit - 1];
        }
        for (const auto& pair : pairs) {
            moved[starts[pair.first >> shift & 0xFFu]++] = pair;
        }
        pairs.swap(moved);
    }
}

std::string Why(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::uint64_t WrittenHash(std::string_view name) {
    return std::max<std::uint64_t>(HashOf(name), 1);
}

bool IsPlainCName(std::string_view text) {
    if (text.empty() || !text::IsAsciiLetter(text.front())) {
        return false;
    }
    char before = ' ';
    for (const char c : text) {
        if ((!text::IsAsciiLetter(c) && !text::IsAsciiDigit(c) && c != '_') ||
            (c == '_' && before == '_')) {
            return false;
        }
        before = c;
    }
    return true;
}

// No reserved word ends in six upper-case hex digits, so a prefix of that shape and any digits
// are a C name as they stand.
DefineNames::DefineNames(std::string prefix, std::size_t held)
    : m_prefix(std::move(prefix)), m_plain_prefix(IsPlainCName(m_prefix)), m_held_limit(held) {}

DefineNames::~DefineNames() {
    if (m_file >= 0) {
        ::close(m_file);
    }
}

std::optional<std::uint32_t> DefineNames::DigitsColour(std::string_view name) const {
    if (name.size() < 6 ||
        (m_plain_prefix && (name.size() != m_prefix.size() + 6 || !name.starts_with(m_prefix)))) {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    for (const char c : name.substr(name.size() - 6)) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && !(c >= 'A' && c <= 'F')) {
            return std::nullopt;
        }
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit ? c - '0' : c - 'A' + 10);
    }
    if (!m_plain_prefix && model::CConstantName(model::Unpack888(static_cast<std::int32_t>(rgb)),
                                                {}, m_prefix) != name) {
        return std::nullopt;
    }
    return rgb;
}

std::optional<NameOwner> DefineNames::Find(std::string_view name,
                                           std::optional<std::uint32_t> digits) {
    if (!digits) {
        digits = DigitsColour(name);
    }
    if (digits) {
        const std::uint64_t* piece = m_digit_bits[*digits >> 16].get();
        if (piece == nullptr || (piece[(*digits & 0xFFFFu) >> 6] >> (*digits & 63) & 1) == 0) {
            return std::nullopt;
        }
        // Taken; by another than the colour of the digits only when it was written so.
        if (std::optional<NameOwner> owner = FindWritten(name, HashOf(name))) {
            return owner;
        }
        return NameOwner{*digits, 0, 0};
    }
    return FindWritten(name, HashOf(name));
}

void DefineNames::Take(std::string_view name, const NameOwner& owner,
                       std::optional<std::uint32_t> digits) {
    if (!digits) {
        digits = DigitsColour(name);
    }
    if (digits) {
        std::unique_ptr<std::uint64_t[]>& piece = m_digit_bits[*digits >> 16];
        if (piece == nullptr) {
            piece = std::make_unique<std::uint64_t[]>(kPieceWords);
        }
        piece[(*digits & 0xFFFFu) >> 6] |= std::uint64_t{1} << (*digits & 63);
        if (owner.written == 0 && owner.rgb == *digits && owner.place == 0) {
            return;
        }
    }
    TakeWritten(name, HashOf(name), owner);
}

void DefineNames::Foresee(std::string_view name) const {
    const std::uint64_t hash = HashOf(name);
    if (!m_marks.empty()) {
        __builtin_prefetch(&m_marks[MarkHome(hash, m_marks.size())]);
    }
    if (!m_held_slots.empty()) {
        __builtin_prefetch(&m_held_slots[HeldHome(hash, m_held_slots.size())]);
    }
}

std::optional<NameOwner> DefineNames::FindWritten(std::string_view name, std::uint64_t hash) {
    // Both tables are far larger than a cache: their two misses are waited for at once.
    if (!m_marks.empty()) {
        __builtin_prefetch(&m_marks[MarkHome(hash, m_marks.size())]);
    }
    if (!m_held_slots.empty()) {
        const std::size_t slot = HeldSlot(name, hash);
        if (const std::uint64_t entry = m_held_slots[slot]; entry != 0) {
            const Held& held = m_held[(entry & 0xFFFFFFFFu) - 1];
            return NameOwner{static_cast<std::uint32_t>(held.place_rgb & 0xFFFFFFu), held.written,
                             held.place_rgb >> 24};
        }
        m_free_slot = {hash, slot};
    }
    if (m_marks.empty()) {
        return std::nullopt;
    }
    const std::size_t slots = m_marks.size();
    const Mark mark = MarkOf(hash, 0);
    for (std::size_t slot = MarkHome(hash, slots); m_marks[slot][2] != 0;
         slot = slot + 1 == slots ? 0 : slot + 1) {
        if (m_marks[slot][0] == mark[0] && m_marks[slot][1] == mark[1]) {
            if (std::optional<NameOwner> owner = FindInBatch(m_marks[slot][2] - 1u, name, hash)) {
                return owner;
            }
        }
    }
    return std::nullopt;
}

void DefineNames::TakeWritten(std::string_view name, std::uint64_t hash, const NameOwner& owner) {
    if (!m_held.empty() &&
        (m_held.size() >= m_held_limit || m_held_text.size() + name.size() > kHeldText) &&
        m_batches.size() < kMostBatches) {
        PutAway();
    }
    if (m_held.empty()) {
        // Pages that are never written take no memory.
        m_held.reserve(m_held_limit);
        m_held_text.reserve(kHeldText);
    }
    if ((m_held.size() + 1) * 2 > m_held_slots.size()) {
        GrowHeldSlots();
    }
    // Most names are taken right after a look for them that ended at their free slot.
    const std::size_t slot =
        m_free_slot && m_free_slot->first == hash ? m_free_slot->second : HeldSlot(name, hash);
    m_free_slot.reset();
    const std::uint64_t place = owner.place < (std::uint64_t{1} << 40) ? owner.place : 0;
    m_held.push_back({hash, place << 24 | (owner.rgb & 0xFFFFFFu), owner.written,
                      m_held_text.size(), name.size()});
    m_held_text.append(name);
    m_held_slots[slot] = SlotEntry(hash, m_held.size() - 1);
}

// The slot that holds `name`, or the empty slot where it belongs.
std::size_t DefineNames::HeldSlot(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = m_held_slots.size() - 1;
    for (std::size_t slot = HeldHome(hash, m_held_slots.size());; slot = (slot + 1) & mask) {
        const std::uint64_t entry = m_held_slots[slot];
        if (entry == 0) {
            return slot;
        }
        if (entry >> 32 != hash >> 32) {
            continue;
        }
        const Held& held = m_held[(entry & 0xFFFFFFFFu) - 1];
        if (held.hash == hash &&
            std::string_view(m_held_text).substr(held.start, held.size) == name) {
            return slot;
        }
    }
}

void DefineNames::GrowHeldSlots() {
    std::vector<std::uint64_t> slots(std::max<std::size_t>(1024, m_held_slots.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t index = 0; index < m_held.size(); ++index) {
        std::size_t slot = HeldHome(m_held[index].hash, slots.size());
        while (slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = SlotEntry(m_held[index].hash, index);
    }
    m_held_slots = std::move(slots);
    m_free_slot.reset();
}

// The names in memory go to the file as one batch, sorted by hash, and each gets its mark.
void DefineNames::PutAway() {
    if (m_file < 0) {
        m_file = TemporaryFile();
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted(m_held.size());
    for (std::size_t index = 0; index < m_held.size(); ++index) {
        sorted[index] = {m_held[index].hash, static_cast<std::uint32_t>(index)};
    }
    SortByHash(sorted);
    Batch batch;
    std::uint64_t written = m_file_size;  // what is in the file or in m_write
    m_write.resize(kWritePiece);
    std::size_t used = 0;  // of m_write
    // Room for `size` bytes at m_write's end, for pieces at `written` in the file.
    const auto room = [&](std::size_t size) {
        if (used + size > m_write.size()) {
            WriteFile({m_write.data(), used}, written - used);
            used = 0;
            m_write.resize(std::max(kWritePiece, size));
        }
        char* at = m_write.data() + used;
        used += size;
        written += size;
        return at;
    };
    for (const auto& entry : sorted) {
        const Held& held = m_held[entry.second];
        if (batch.block_starts.empty() || written - batch.block_starts.back() >= kBlock) {
            batch.block_starts.push_back(written);
            batch.block_hashes.push_back(held.hash);
        }
        char* at = room(kRecordHead + held.size);
        const std::uint64_t head[] = {held.hash, held.place_rgb, held.written, held.size};
        std::memcpy(at, head, kRecordHead);
        std::memcpy(at + kRecordHead, m_held_text.data() + held.start, held.size);
    }
    batch.end = written;
    batch.hashes_at = written;
    batch.count = m_held.size();
    for (const auto& entry : sorted) {
        std::memcpy(room(8), &entry.first, 8);
    }
    WriteFile({m_write.data(), used}, written - used);
    m_write = {};
    m_file_size = written;

    const std::size_t number = m_batches.size();
    m_batches.push_back(std::move(batch));
    // At most four slots in five taken, so that a look passes a few marks only.
    const std::uint64_t marked = m_marked + m_held.size();
    if (marked * 5 > m_marks.size() * 4) {
        MakeMarks(std::max<std::size_t>(m_marks.size() * 3 / 2, marked * 5 / 4 + 1024), number);
    }
    for (const auto& entry : sorted) {
        AddMark(entry.first, number);
    }
    m_marked = marked;
    m_held.clear();
    m_held_text.clear();
    std::fill(m_held_slots.begin(), m_held_slots.end(), std::uint64_t{0});
    m_free_slot.reset();
}

// A larger table of marks, made anew from the hashes of the batches before `batches`, read back
// from the file: the old table goes first, so that the two are never in memory together.
void DefineNames::MakeMarks(std::size_t slots, std::size_t batches) {
    m_marks.Reset(slots);
    constexpr std::uint64_t kHashesRead = kWritePiece / 8;
    for (std::size_t number = 0; number < batches; ++number) {
        const Batch& batch = m_batches[number];
        for (std::uint64_t first = 0; first < batch.count; first += kHashesRead) {
            const std::uint64_t count = std::min(kHashesRead, batch.count - first);
            ReadFile(batch.hashes_at + 8 * first, static_cast<std::size_t>(8 * count));
            for (std::uint64_t i = 0; i < count; ++i) {
                AddMark(WordAt(m_read.data() + 8 * i), number);
            }
        }
    }
}

// Mapped afresh, so the slots start as zeros, empty; aligned to a huge page, which the system
// then backs the table with where it can.
void DefineNames::MarkTable::Reset(std::size_t slots) {
    Free();
    const std::size_t bytes = slots * sizeof(Mark);
    const std::size_t mapped = bytes + kHugePage;
    void* map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) {
        throw std::bad_alloc();
    }
    char* const start = static_cast<char*>(map);
    const std::size_t lead =
        (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
    if (lead > 0) {
        ::munmap(start, lead);
    }
    m_slots = reinterpret_cast<Mark*>(start + lead);
    m_mapped = mapped - lead;
    m_size = slots;
    ::madvise(m_slots, m_mapped, MADV_HUGEPAGE);
}

void DefineNames::MarkTable::Free() {
    if (m_slots != nullptr) {
        ::munmap(m_slots, m_mapped);
    }
    m_slots = nullptr;
    m_size = 0;
    m_mapped = 0;
}

void DefineNames::AddMark(std::uint64_t hash, std::size_t batch) {
    const std::size_t slots = m_marks.size();
    std::size_t slot = MarkHome(hash, slots);
    while (m_marks[slot][2] != 0) {
        slot = slot + 1 == slots ? 0 : slot + 1;
    }
    m_marks[slot] = MarkOf(hash, batch);
}

// The name in the batch, read from the blocks where its hash may be.
std::optional<NameOwner> DefineNames::FindInBatch(std::size_t number, std::string_view name,
                                                  std::uint64_t hash) {
    const Batch& batch = m_batches[number];
    std::size_t block = static_cast<std::size_t>(
        std::lower_bound(batch.block_hashes.begin(), batch.block_hashes.end(), hash) -
        batch.block_hashes.begin());
    // The block before may end with names of the same hash.
    block -= block > 0 ? 1 : 0;
    for (; block < batch.block_hashes.size() && batch.block_hashes[block] <= hash; ++block) {
        const std::uint64_t start = batch.block_starts[block];
        const std::uint64_t end =
            block + 1 < batch.block_starts.size() ? batch.block_starts[block + 1] : batch.end;
        ReadFile(start, static_cast<std::size_t>(end - start));
        for (std::size_t at = 0; at + kRecordHead <= m_read.size();) {
            const std::uint64_t record_hash = WordAt(m_read.data() + at);
            const std::uint64_t size = WordAt(m_read.data() + at + 24);
            if (record_hash > hash) {
                return std::nullopt;
            }
            if (record_hash == hash &&
                std::string_view(m_read).substr(at + kRecordHead, static_cast<std::size_t>(size)) ==
                    name) {
                const std::uint64_t place_rgb = WordAt(m_read.data() + at + 8);
                return NameOwner{static_cast<std::uint32_t>(place_rgb & 0xFFFFFFu),
                                 WordAt(m_read.data() + at + 16), place_rgb >> 24};
            }
            at += kRecordHead + static_cast<std::size_t>(size);
        }
    }
    return std::nullopt;
}

void DefineNames::WriteFile(std::string_view text, std::uint64_t at) {
    while (!text.empty()) {
        const ssize_t written = ::pwrite(m_file, text.data(), text.size(), static_cast<off_t>(at));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw HoldError(Why("cannot hold the C names in a temporary file"));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
        at += static_cast<std::uint64_t>(written);
    }
}

void DefineNames::ReadFile(std::uint64_t at, std::size_t size) {
    m_read.resize(size);
    for (std::size_t got = 0; got < size;) {
        const ssize_t read =
            ::pread(m_file, m_read.data() + got, size - got, static_cast<off_t>(at + got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            throw HoldError(Why("cannot read back the C names from the temporary file"));
        }
        got += static_cast<std::size_t>(read);
    }
}

}  // namespace kivo::cli
