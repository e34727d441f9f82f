#pragma once
// Memory for large images in pages of 2 MiB where the system allows it. A
// run's image is fresh memory, touched page by page: with pages of 4 KiB a
// side of 3000 took 24 ms of page faults to fill on a virtual machine (a
// side of 16384 most of a second, and 0.1 s to give back), against 4 ms with
// large pages. Small images keep the usual allocator. Pixels made without a
// value are left as the memory has them (see HoloImage::unfilled()).

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace frangeur {

template <class T> struct ImageAllocator {
    using value_type = T;
    static constexpr size_t kLargePage = size_t{2} << 20;
    // From this size on, the memory goes in large pages.
    static constexpr size_t kLargeImage = size_t{4} << 20;

    ImageAllocator() = default;
    template <class U> ImageAllocator(const ImageAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > (SIZE_MAX - kLargePage) / sizeof(T)) throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        if (bytes < kLargeImage) return std::allocator<T>().allocate(n);
        const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* p = std::aligned_alloc(kLargePage, rounded);
        if (!p) throw std::bad_alloc();
        // Only advice: without large pages the memory works all the same.
        madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n * sizeof(T) < kLargeImage)
            std::allocator<T>().deallocate(p, n);
        else
            std::free(p);
    }
    // A pixel made without a value gets none: an image to be written whole
    // is not written twice.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const ImageAllocator<U>&) const noexcept { return true; }
};

} // namespace frangeur
