#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace eng {

class Transform;

/// The transforms of one World whose local pose or parent changed, for subsystems that keep world poses of their
/// own (physics): each reads what changed since its last read instead of looking at every transform.
///
/// A change lists only the transform itself; its descendants moved with it and are not listed, so a reader that
/// cares walks down from what it reads (IsUnread tells it when an ancestor's walk already covers a transform).
/// Nothing is listed while there is no reader, and a change costs the Transform one compare unless it is the first
/// since a reader's last read. A transform that is destroyed leaves the list at once.
class TransformChangeList {
public:
    TransformChangeList() = default;
    TransformChangeList(const TransformChangeList&) = delete;
    TransformChangeList& operator=(const TransformChangeList&) = delete;
    ~TransformChangeList();

    /// A new reader; its first read gives the changes made from now on. Returns its id.
    int AddReader();
    /// Ends a reader; unknown ids are ignored.
    void RemoveReader(int reader);

    /// Calls `fn(Transform&)` once for every transform changed since `reader` last read, in the order of their
    /// latest changes, and marks them read for it. `fn` must change no transform.
    template <class Fn> void Read(int reader, Fn&& fn) {
        const std::size_t from = static_cast<std::size_t>(cursors_[static_cast<std::size_t>(reader)]);
        for (std::size_t i = from; i < list_.size(); ++i)
            if (Transform* t = list_[i]) fn(*t);
        FinishRead(reader);
    }
    /// Whether `t` changed since `reader` last read; during that reader's Read, whether `t` is in the batch.
    bool IsUnread(int reader, const Transform& t) const;
    /// Transforms listed and not yet read by every reader.
    std::size_t Size() const { return list_.size() - holes_; }

private:
    friend class Transform;

    /// Whether a change of a transform at `slot` (-1: not listed) must be listed: it is not, or a reader has read
    /// it already. Always false without readers.
    bool MustRecord(std::int32_t slot) const { return slot < relistBelow_; }
    void Record(Transform& t);
    void Forget(Transform& t);
    void FinishRead(int reader);
    void Recompute();
    void Compact();

    std::vector<Transform*> list_; // null where a transform was listed again later, or destroyed
    std::size_t holes_ = 0;
    std::vector<std::int32_t> cursors_; // per reader: what it has read; -1 for a free id
    // The furthest any reader has read: a listed transform below it is listed again when it changes.
    std::int32_t relistBelow_ = std::numeric_limits<std::int32_t>::min();
};

} // namespace eng
