// ListExtensions: sorting a range of a list, plain and stable. Both end in an insertion sort, which
// is safe with any comparison (one that is not a strict weak ordering only gives some order, never
// a read outside the list), and keeps equal elements in their order.
#pragma once

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

class ListExtensions {
public:
    template <typename T>
    using Comparison = std::function<int(const T&, const T&)>;

    // Turns a comparison function into a comparer object.
    template <typename T>
    struct FunctorComparer {
        Comparison<T> comparison;
        int Compare(const T& a, const T& b) const { return comparison(a, b); }
    };

    template <typename T>
    static void Sort(std::vector<T>& list, int index, int count, const Comparison<T>& comparison) {
        if (!comparison) throw std::invalid_argument("comparison");
        if (list.size() <= 1) return;
        StableSort(list, index, count, FunctorComparer<T>{comparison});
    }

    template <typename T>
    static void StableSort(std::vector<T>& list, const Comparison<T>& comparison) {
        if (!comparison) throw std::invalid_argument("comparison");
        if (list.size() <= 1) return;
        StableSort(list, 0, static_cast<int>(list.size()), FunctorComparer<T>{comparison});
    }
    template <typename T>
    static void StableSort(std::vector<T>& list, int index, int count, const Comparison<T>& comparison) {
        if (!comparison) throw std::invalid_argument("comparison");
        if (list.size() <= 1) return;
        StableSort(list, index, count, FunctorComparer<T>{comparison});
    }
    template <typename T>
    static void StableSort(std::vector<T>& list, const FunctorComparer<T>& comparer) {
        StableSort(list, 0, static_cast<int>(list.size()), comparer);
    }

    // The stable range sort; a comparer without a comparison uses the element type's ordering.
    template <typename T>
    static void StableSort(std::vector<T>& list, int index, int count, const FunctorComparer<T>& comparer) {
        if (index < 0) throw std::out_of_range("index");
        if (count < 0) throw std::out_of_range("count");
        if (static_cast<size_t>(index) + static_cast<size_t>(count) > list.size())
            throw std::invalid_argument("index");
        auto compare = [&](const T& a, const T& b) {
            if (comparer.comparison) return comparer.comparison(a, b);
            return a < b ? -1 : (b < a ? 1 : 0);
        };
        for (int i = index + 1; i < index + count; ++i) {
            T item = std::move(list[static_cast<size_t>(i)]);
            int j = i - 1;
            while (j >= index && compare(list[static_cast<size_t>(j)], item) > 0) {
                list[static_cast<size_t>(j + 1)] = std::move(list[static_cast<size_t>(j)]);
                --j;
            }
            list[static_cast<size_t>(j + 1)] = std::move(item);
        }
    }
};

}  // namespace game
