#include "framework/core/EventDispatchManager.h"

#include "engine/core/World.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace Tavrin::Core {

namespace {

bool IsAsciiWhiteSpace(unsigned char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

void LowerAsciiAndHyphenate(std::string& text) {
    for (char& c : text) {
        if (c == ' ')
            c = '-';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

/// The root locale's case map: lower-casing that does not depend on the device's language.
const UCaseMap* RootCaseMap() {
    static const std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCaseMap* opened = ucasemap_open("", 0, &status);
        if (U_FAILURE(status)) {
            ucasemap_close(opened);
            opened = nullptr;
        }
        return std::unique_ptr<UCaseMap, void (*)(UCaseMap*)>(opened, &ucasemap_close);
    }();
    return map.get();
}

// The lookup of a known name runs on every dispatch: its helpers are forced inline, which more than halves
// the cost of a dispatch without listeners (bench/events.cpp).
[[gnu::always_inline]] inline std::uint64_t Load64(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

[[gnu::always_inline]] inline std::uint64_t Load32(const char* p) {
    std::uint32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

/// Equality of two texts; short ones (as event names are) are compared inline, a word at a time.
[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n > 16) return std::memcmp(a.data(), b.data(), n) == 0;
    if (n >= 8) return Load64(a.data()) == Load64(b.data()) && Load64(a.data() + n - 8) == Load64(b.data() + n - 8);
    if (n >= 4) return Load32(a.data()) == Load32(b.data()) && Load32(a.data() + n - 4) == Load32(b.data() + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

/// A hash of a name, a word at a time: names are short, so the last words are read overlapping instead of
/// byte by byte.
[[gnu::always_inline]] inline std::uint64_t HashName(std::string_view name) {
    constexpr std::uint64_t K1 = 0xff51afd7ed558ccdull;
    constexpr std::uint64_t K2 = 0xc4ceb9fe1a85ec53ull;
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ n;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 16 < n; i += 8)
            hash = ((hash ^ Load64(p + i)) * K1) ^ (hash >> 29);
        a = Load64(p + i);
        b = Load64(p + n - 8);
    } else if (n >= 4) {
        a = Load32(p);
        b = Load32(p + n - 4);
    } else if (n > 0) {
        a = static_cast<unsigned char>(p[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    hash = (hash ^ a) * K1;
    hash = (hash ^ (hash >> 32) ^ b) * K2;
    return hash ^ (hash >> 29);
}

/// Trims Unicode white space at both ends of UTF-8 text; an ill-formed sequence counts as not white space.
std::string_view TrimUnicode(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(s, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(s, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

/// The normalised form of `name`: `name` itself when it is already normal (the common case, no copy), else
/// text written into `out` (`work` is a second reused buffer).
std::string_view Normalise(std::string_view name, std::string& out, std::string& work) {
    bool ascii = true;
    bool changes = false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        changes = changes || c == ' ' || (c >= 'A' && c <= 'Z');
    }

    if (ascii) {
        std::size_t begin = 0;
        std::size_t end = name.size();
        while (begin < end && IsAsciiWhiteSpace(static_cast<unsigned char>(name[begin])))
            ++begin;
        while (end > begin && IsAsciiWhiteSpace(static_cast<unsigned char>(name[end - 1])))
            --end;
        if (!changes && begin == 0 && end == name.size()) return name;
        out.assign(name.substr(begin, end - begin));
        LowerAsciiAndHyphenate(out);
        return out;
    }

    work.assign(TrimUnicode(name));
    for (char& c : work)
        if (c == ' ') c = '-';
    const UCaseMap* caseMap = RootCaseMap();
    if (caseMap != nullptr) {
        // Lower-casing may lengthen the text (U+0130 becomes two code points): retry once with the size asked.
        for (int attempt = 0; attempt < 2; ++attempt) {
            out.resize(out.capacity() > work.size() ? out.capacity() : work.size());
            UErrorCode status = U_ZERO_ERROR;
            const std::int32_t length =
                ucasemap_utf8ToLower(caseMap, out.data(), static_cast<std::int32_t>(out.size()), work.data(),
                                     static_cast<std::int32_t>(work.size()), &status);
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                out.resize(static_cast<std::size_t>(length));
                continue;
            }
            if (U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING) {
                out.resize(static_cast<std::size_t>(length));
                return out;
            }
            break;
        }
    }
    // Without ICU's case data (or for text it refuses) only the ASCII letters are lowered.
    out.assign(work);
    LowerAsciiAndHyphenate(out);
    return out;
}

} // namespace

[[gnu::always_inline]] inline EventDispatchManager::Entry* EventDispatchManager::Find(std::string_view name,
                                                                                      std::uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == nullptr) return nullptr;
        if (slot.hash == hash && SameText(slot.entry->name, name)) return slot.entry;
    }
}

EventDispatchManager::Entry& EventDispatchManager::Add(std::string_view name, std::uint64_t hash) {
    const auto place = [this](Entry* entry) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = entry->hash & mask;
        while (slots_[i].entry != nullptr)
            i = (i + 1) & mask;
        slots_[i] = Slot{entry->hash, entry};
    };
    // At most half full, so probes stay short and always end at a free slot.
    if ((events.size() + 1) * 2 > slots_.size()) {
        slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, Slot{});
        for (const auto& existing : events)
            place(existing.get());
    }
    auto entry = std::make_unique<Entry>();
    entry->name = std::string(name);
    entry->hash = hash;
    place(entry.get());
    events.push_back(std::move(entry));
    return *events.back();
}

[[gnu::always_inline]] inline Dispatcher& EventDispatchManager::RequireInit(std::string_view& eventName) {
    // Normalised names are fixed points of the normalisation, so a name equal to an entry's is already
    // normal: the usual dispatch of a known name skips the normalisation.
    if (Entry* entry = Find(eventName, HashName(eventName))) {
        eventName = entry->name;
        return entry->dispatcher;
    }
    Entry& entry = FindOrAddNormalised(eventName);
    eventName = entry.name;
    return entry.dispatcher;
}

EventDispatchManager::Entry& EventDispatchManager::FindOrAddNormalised(std::string_view name) {
    const std::string_view normal = Normalise(name, scratch_, unicodeScratch_);
    const std::uint64_t hash = HashName(normal);
    if (Entry* entry = Find(normal, hash)) return *entry;
    return Add(normal, hash);
}

void EventDispatchManager::Dispatch(std::string_view name, eng::SceneObject* invoker) {
    Dispatcher& dispatcher = RequireInit(name);
    GetWorld().Events().namedEventDispatched.Invoke(name, invoker);
    dispatcher.Invoke(invoker);
}

void EventDispatchManager::Subscribe(std::string_view name, EventCallback callback) {
    RequireInit(name).Add(std::move(callback));
}

void EventDispatchManager::Unsubscribe(std::string_view name, const EventCallback& callback) {
    RequireInit(name).Remove(callback);
}

std::vector<std::string> EventDispatchManager::GetSubscribedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(events.size());
    for (const auto& entry : events)
        keys.push_back(entry->name);
    return keys;
}

void EventDispatchManager::OnCreate() {
    Singleton::OnCreate();
    events.clear();
    slots_.clear();
}

} // namespace Tavrin::Core
