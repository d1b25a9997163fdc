#include "engine/core/TransformChangeList.h"

#include "engine/core/Transform.h"

namespace eng {

namespace {
// Holes left by transforms listed again or destroyed are closed once they are this many and half the list: a
// reader that reads rarely cannot make the list grow past about twice the transforms it holds.
constexpr std::size_t COMPACT_AT_LEAST = 64;
} // namespace

TransformChangeList::~TransformChangeList() {
    for (Transform* t : list_)
        if (t) t->changeSlot_ = -1;
}

int TransformChangeList::AddReader() {
    // A new reader starts past everything listed so far: it is told of changes from now on.
    const auto at = static_cast<std::int32_t>(list_.size());
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
        if (cursors_[i] < 0) {
            cursors_[i] = at;
            Recompute();
            return static_cast<int>(i);
        }
    }
    cursors_.push_back(at);
    Recompute();
    return static_cast<int>(cursors_.size() - 1);
}

void TransformChangeList::RemoveReader(int reader) {
    if (reader < 0 || static_cast<std::size_t>(reader) >= cursors_.size()) return;
    cursors_[static_cast<std::size_t>(reader)] = -1;
    Recompute();
}

bool TransformChangeList::IsUnread(int reader, const Transform& t) const {
    return t.changeSlot_ >= cursors_[static_cast<std::size_t>(reader)];
}

void TransformChangeList::Record(Transform& t) {
    if (t.changeSlot_ >= 0) {
        list_[static_cast<std::size_t>(t.changeSlot_)] = nullptr;
        ++holes_;
    }
    if (holes_ >= COMPACT_AT_LEAST && holes_ * 2 >= list_.size()) Compact();
    t.changeSlot_ = static_cast<std::int32_t>(list_.size());
    list_.push_back(&t);
}

void TransformChangeList::Forget(Transform& t) {
    list_[static_cast<std::size_t>(t.changeSlot_)] = nullptr;
    ++holes_;
    t.changeSlot_ = -1;
}

void TransformChangeList::FinishRead(int reader) {
    cursors_[static_cast<std::size_t>(reader)] = static_cast<std::int32_t>(list_.size());
    Recompute();
}

// Sets relistBelow_ from the readers, and empties the list once every reader has read all of it.
void TransformChangeList::Recompute() {
    std::int32_t furthest = std::numeric_limits<std::int32_t>::min();
    bool allRead = true;
    const auto end = static_cast<std::int32_t>(list_.size());
    for (std::int32_t c : cursors_) {
        if (c < 0) continue;
        furthest = c > furthest ? c : furthest;
        allRead = allRead && c == end;
    }
    if (allRead) {
        for (Transform* t : list_)
            if (t) t->changeSlot_ = -1;
        list_.clear();
        holes_ = 0;
        for (std::int32_t& c : cursors_)
            if (c >= 0) c = 0;
        // With no reader nothing is listed; with readers, every unlisted transform (slot -1) is listed.
        furthest = furthest == std::numeric_limits<std::int32_t>::min() ? furthest : 0;
    }
    relistBelow_ = furthest;
}

void TransformChangeList::Compact() {
    // Each reader's cursor becomes the number of live entries before it.
    for (std::int32_t& c : cursors_) {
        if (c < 0) continue;
        std::int32_t live = 0;
        for (std::int32_t i = 0; i < c; ++i)
            live += list_[static_cast<std::size_t>(i)] ? 1 : 0;
        c = live;
    }
    std::size_t out = 0;
    for (Transform* t : list_) {
        if (!t) continue;
        t->changeSlot_ = static_cast<std::int32_t>(out);
        list_[out++] = t;
    }
    list_.resize(out);
    holes_ = 0;
    Recompute();
}

} // namespace eng
