// Bounded_array: an array of 1 to 4 dimensions with inclusive integer bounds that may be
// negative (for example channels -1 to 7). Elements are laid out with the last index
// varying fastest. Element access is unchecked and inline (the event loop uses it);
// In_Bounds tells whether an index lies inside.
//
// An erased array, or one never dimensioned, has no storage; asked for its bounds it gives
// 0 for every lower and -1 for every upper bound. A re-dimensioning that cannot be carried
// out (an upper bound below its lower bound, a bound beyond +-2^28, more than 2^32
// elements, or no storage to be had) leaves the array erased and returns false.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace zov::support {

// Inclusive bounds of one dimension.
struct Bounds {
    int64_t lo;
    int64_t hi;
};

template <class T>
struct Bounded_array {
    Bounded_array() = default;
    Bounded_array(const Bounded_array& o) { Copy_From(o); }
    Bounded_array& operator=(const Bounded_array& o) {
        if (this != &o) Copy_From(o);
        return *this;
    }
    Bounded_array(Bounded_array&& o) noexcept { Move_From(o); }
    Bounded_array& operator=(Bounded_array&& o) noexcept {
        if (this != &o) Move_From(o);
        return *this;
    }

    // Re-dimension with clearing: old contents are released first, every new element is
    // value-initialised (0 for numbers, empty for texts).
    bool Redim(Bounds b1) { return Redim_N(1, {b1, {0, 0}, {0, 0}, {0, 0}}); }
    bool Redim(Bounds b1, Bounds b2) { return Redim_N(2, {b1, b2, {0, 0}, {0, 0}}); }
    bool Redim(Bounds b1, Bounds b2, Bounds b3) { return Redim_N(3, {b1, b2, b3, {0, 0}}); }
    bool Redim(Bounds b1, Bounds b2, Bounds b3, Bounds b4) { return Redim_N(4, {b1, b2, b3, b4}); }

    // One dimension only: moves the upper bound to hi keeping the contents of the common
    // indices; new elements are value-initialised. An erased array becomes LBound..hi
    // with LBound 0. Fails (array erased) when hi < lower bound or no storage is to be had;
    // fails without change on an array of more than one dimension.
    bool Redim_Preserve_Upper(int64_t hi) {
        if (dims_ > 1) return false;
        const int64_t lo = (dims_ == 1) ? lo_[0] : 0;
        if (hi < lo) {
            Erase();
            return false;
        }
        if (!Bound_Ok(hi)) {
            Erase();
            return false;
        }
        const uint64_t n = static_cast<uint64_t>(hi - lo) + 1;
        std::unique_ptr<T[]> fresh = n <= Max_Elements ? Allocate(n) : nullptr;
        if (!fresh) {
            Erase();
            return false;
        }
        const size_t keep = static_cast<size_t>(std::min<uint64_t>(n, size_));
        for (size_t i = 0; i < keep; ++i) fresh[i] = std::move(data_[i]);
        data_ = std::move(fresh);
        size_ = static_cast<size_t>(n);
        dims_ = 1;
        lo_[0] = lo;
        hi_[0] = hi;
        Set_Strides();
        return true;
    }

    // Releases the storage; bounds become 0 / -1.
    void Erase() {
        data_.reset();
        size_ = 0;
        dims_ = 0;
        for (int d = 0; d < 4; ++d) {
            lo_[d] = 0;
            hi_[d] = -1;
            stride_[d] = 0;
        }
        base_ = 0;
    }

    // Number of dimensions, 0 when erased.
    int Dims() const { return dims_; }
    // Bounds of dimension dim (1-based); 0 / -1 when erased or dim is not a dimension.
    int64_t LBound(int dim = 1) const { return (dim >= 1 && dim <= dims_) ? lo_[dim - 1] : 0; }
    int64_t UBound(int dim = 1) const { return (dim >= 1 && dim <= dims_) ? hi_[dim - 1] : -1; }

    // Unchecked element access.
    T& operator()(int64_t i) { return data_[i - base_]; }
    const T& operator()(int64_t i) const { return data_[i - base_]; }
    T& operator()(int64_t i, int64_t j) { return data_[i * stride_[0] + j - base_]; }
    const T& operator()(int64_t i, int64_t j) const { return data_[i * stride_[0] + j - base_]; }
    T& operator()(int64_t i, int64_t j, int64_t k) {
        return data_[i * stride_[0] + j * stride_[1] + k - base_];
    }
    const T& operator()(int64_t i, int64_t j, int64_t k) const {
        return data_[i * stride_[0] + j * stride_[1] + k - base_];
    }
    T& operator()(int64_t i, int64_t j, int64_t k, int64_t l) {
        return data_[i * stride_[0] + j * stride_[1] + k * stride_[2] + l - base_];
    }
    const T& operator()(int64_t i, int64_t j, int64_t k, int64_t l) const {
        return data_[i * stride_[0] + j * stride_[1] + k * stride_[2] + l - base_];
    }

    // True when the array has exactly as many dimensions as indices given and every index
    // lies within its bounds.
    bool In_Bounds(int64_t i) const { return dims_ == 1 && In(0, i); }
    bool In_Bounds(int64_t i, int64_t j) const { return dims_ == 2 && In(0, i) && In(1, j); }
    bool In_Bounds(int64_t i, int64_t j, int64_t k) const {
        return dims_ == 3 && In(0, i) && In(1, j) && In(2, k);
    }
    bool In_Bounds(int64_t i, int64_t j, int64_t k, int64_t l) const {
        return dims_ == 4 && In(0, i) && In(1, j) && In(2, k) && In(3, l);
    }

    // Storage in layout order (last index fastest); null when erased.
    T* Data() { return data_.get(); }
    const T* Data() const { return data_.get(); }
    // Number of elements, 0 when erased.
    size_t Size() const { return size_; }
    // Sets every element (the bounds stay).
    void Fill(const T& v) {
        for (size_t i = 0; i < size_; ++i) data_[i] = v;
    }

    void swap(Bounded_array& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(dims_, o.dims_);
        std::swap(lo_, o.lo_);
        std::swap(hi_, o.hi_);
        std::swap(stride_, o.stride_);
        std::swap(base_, o.base_);
    }

private:
    // Limits that keep all index arithmetic within int64_t: every bound within +-2^28,
    // at most 2^32 elements. Larger requests fail like a failed allocation.
    static constexpr int64_t Max_Bound = int64_t{1} << 28;
    static constexpr uint64_t Max_Elements = uint64_t{1} << 32;
    static bool Bound_Ok(int64_t v) { return v >= -Max_Bound && v <= Max_Bound; }

    bool In(int d, int64_t i) const { return i >= lo_[d] && i <= hi_[d]; }

    static std::unique_ptr<T[]> Allocate(uint64_t n) {
        if (n == 0 || n > std::numeric_limits<size_t>::max() / sizeof(T)) return nullptr;
        try {
            return std::unique_ptr<T[]>(new T[static_cast<size_t>(n)]());
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    bool Redim_N(int dims, const Bounds (&b)[4]) {
        Erase();
        uint64_t n = 1;
        for (int d = 0; d < dims; ++d) {
            if (b[d].hi < b[d].lo || !Bound_Ok(b[d].lo) || !Bound_Ok(b[d].hi)) return false;
            n *= static_cast<uint64_t>(b[d].hi - b[d].lo) + 1;  // each extent <= 2^29
            if (n > Max_Elements) return false;
        }
        std::unique_ptr<T[]> fresh = Allocate(n);
        if (!fresh) return false;
        data_ = std::move(fresh);
        size_ = static_cast<size_t>(n);
        dims_ = dims;
        for (int d = 0; d < dims; ++d) {
            lo_[d] = b[d].lo;
            hi_[d] = b[d].hi;
        }
        Set_Strides();
        return true;
    }

    // stride_[d] is the step of index d+1 for d < dims-1 (the last index has step 1);
    // base_ is the linear offset of the element at all lower bounds.
    void Set_Strides() {
        int64_t s = 1;
        int64_t st[4] = {0, 0, 0, 0};
        for (int d = dims_ - 1; d >= 0; --d) {
            st[d] = s;
            s *= hi_[d] - lo_[d] + 1;
        }
        base_ = 0;
        for (int d = 0; d < dims_; ++d) base_ += lo_[d] * st[d];
        for (int d = 0; d < 3; ++d) stride_[d] = (d < dims_ - 1) ? st[d] : 0;
        stride_[3] = 0;
    }

    void Copy_From(const Bounded_array& o) {
        Erase();
        if (o.dims_ == 0) return;
        std::unique_ptr<T[]> fresh = Allocate(o.size_);
        if (!fresh) throw std::bad_alloc();
        for (size_t i = 0; i < o.size_; ++i) fresh[i] = o.data_[i];
        data_ = std::move(fresh);
        size_ = o.size_;
        dims_ = o.dims_;
        for (int d = 0; d < 4; ++d) {
            lo_[d] = o.lo_[d];
            hi_[d] = o.hi_[d];
            stride_[d] = o.stride_[d];
        }
        base_ = o.base_;
    }

    void Move_From(Bounded_array& o) {
        Erase();
        swap(o);
    }

    std::unique_ptr<T[]> data_;
    size_t size_ = 0;
    int dims_ = 0;
    int64_t lo_[4] = {0, 0, 0, 0};
    int64_t hi_[4] = {-1, -1, -1, -1};
    int64_t stride_[4] = {0, 0, 0, 0};
    int64_t base_ = 0;
};

template <class T>
void swap(Bounded_array<T>& a, Bounded_array<T>& b) noexcept {
    a.swap(b);
}

}  // namespace zov::support
