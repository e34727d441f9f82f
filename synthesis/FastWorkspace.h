#pragma once
// The large buffers of a pass: zone tables, the sums of the image and the
// workers' scratch. Fresh memory costs a page fault per page touched, which
// on small images takes as long as the arithmetic, so the engine keeps a
// workspace of moderate size from one pass to the next.

#include "synthesis/FastTermTables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace frangeur {

class FastWorkspace {
  public:
    // Buffer i of at least `entries` table entries.
    SplitTerm* table(size_t i, size_t entries) {
        if (tables_.size() <= i) tables_.resize(i + 1);
        Buffer<SplitTerm>& b = tables_[i];
        return b.reserve(entries);
    }
    // Room for `count` sums.
    double* sums(size_t count) { return sums_.reserve(count); }
    // Scratch of `workers` workers, for ranges of `span` squared distances and
    // rows of `side` sums and flags.
    TermScratch& scratch(unsigned worker) { return scratch_[worker]; }
    double* rowScratch(unsigned worker) { return rows_[worker].data(); }
    uint8_t* flagScratch(unsigned worker) { return flags_[worker].data(); }
    void prepareWorkers(unsigned workers, size_t span, size_t side) {
        if (scratch_.size() != workers || scratchSpan_ < span) {
            scratch_.clear();
            scratch_.reserve(workers);
            for (unsigned w = 0; w < workers; ++w)
                scratch_.emplace_back(span);
            scratchSpan_ = span;
        }
        if (rows_.size() != workers || rowSide_ < side) {
            rows_.assign(workers, std::vector<double>(side));
            flags_.assign(workers, std::vector<uint8_t>(side));
            rowSide_ = side;
        }
    }

    size_t bytes() const {
        size_t total = sums_.capacity * sizeof(double);
        for (const auto& b : tables_)
            total += b.capacity * sizeof(SplitTerm);
        total += scratch_.size() * scratchSpan_ * (sizeof(TermSlot) + 1);
        total += rows_.size() * rowSide_ * (sizeof(double) + 1);
        return total;
    }

  private:
    template <class T> struct Buffer {
        std::unique_ptr<T[]> data;
        size_t capacity = 0;
        T* reserve(size_t count) {
            if (capacity < count) {
                data.reset(); // the old block goes before the new one comes
                data.reset(new T[count]);
                capacity = count;
            }
            return data.get();
        }
    };
    std::vector<Buffer<SplitTerm>> tables_;
    Buffer<double> sums_;
    std::vector<TermScratch> scratch_;
    size_t scratchSpan_ = 0;
    std::vector<std::vector<double>> rows_;
    std::vector<std::vector<uint8_t>> flags_;
    size_t rowSide_ = 0;
};

} // namespace frangeur
