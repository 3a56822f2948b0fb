// ExtensionMethodsList: the studio's operations on lists of any element type, taking the
// list first: swaps of two elements or of two index ranges, rotation (Shift), shuffling,
// random picks, whether a list holds all of some values, and a printable form.
//
// Two kinds of list: an indexable list (anything with size() and [] that reads and writes
// by index: std::vector, std::array, std::deque, std::span...) and the growable list,
// std::vector, which also takes, removes and inserts ranges. The operations that change a
// list take it by pointer, so a missing list (null) is one warning line, as is every other
// wrong request; a refused request leaves the list as it was and never throws.
//
// Ranges give both ends: {2, 4} covers the elements at 2, 3 and 4. Random draws come from
// the engine's stream of the world in use (engine::Random).
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <cxxabi.h>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Morvo::Utils::ExtensionMethodsList {

// Any sequence with a count that is read and written by index.
template <class L>
concept IndexableList = requires(L& list, std::size_t i) {
    { list.size() } -> std::convertible_to<std::size_t>;
    list[i];
};

template <IndexableList L> using ElementOf = std::remove_cvref_t<decltype(std::declval<L&>()[0])>;

// Two indexes of a list, both ends included.
struct IndexRange {
    int start = 0;
    int end = 0;
};

namespace detail {

template <class L> int Count(const L& list) { return static_cast<int>(list.size()); }

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};

// The text of one element for ToString; an absent element (a null pointer, an empty
// optional) is empty text.
template <class T> std::string ElementText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return {};
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_pointer_v<T> || IsShared<T>::value) {
        return value ? ElementText(*value) : std::string();
    } else if constexpr (IsOptional<T>::value) {
        return value ? ElementText(*value) : std::string();
    } else if constexpr (requires { value.Name(); }) {
        return std::string(value.Name());
    } else {
        std::ostringstream text;
        text << value;
        return text.str();
    }
}

// What a list is, as its type names it ("std::vector<int, std::allocator<int> >").
template <class L> std::string TypeText() {
    int status = 0;
    const char* mangled = typeid(L).name();
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// Writes a growable copy back over an indexable list, element by element from index 0.
template <class L, class T> void WriteBack(L& list, const std::vector<T>& copy) {
    for (std::size_t i = 0; i < copy.size(); ++i) list[i] = copy[i];
}

template <class L> std::vector<ElementOf<L>> CopyOf(const L& list) {
    std::vector<ElementOf<L>> copy;
    copy.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) copy.push_back(list[i]);
    return copy;
}

}  // namespace detail

// Exchanges the elements at two indexes (an index with itself leaves the list as it was).
template <IndexableList L> void Swap(L* list, int firstIndex, int secondIndex) {
    if (list == nullptr) {
        engine::Log::Warning("Can't swap indexes, the list is null");
        return;
    }
    const int count = detail::Count(*list);
    if (firstIndex >= count || secondIndex >= count) {
        engine::Log::Warning("Can't swap indexes, the list is out of range : " +
                             std::to_string(std::max(firstIndex, secondIndex)) + " > " + std::to_string(count));
        return;
    }
    if (firstIndex < 0 || secondIndex < 0) {
        engine::Log::Warning("Can't swap indexes, the list is out of range : " +
                             std::to_string(std::min(firstIndex, secondIndex)) + " < 0");
        return;
    }
    using std::swap;
    swap((*list)[static_cast<std::size_t>(firstIndex)], (*list)[static_cast<std::size_t>(secondIndex)]);
}

// Exchanges two blocks of a growable list. Blocks of equal length that do not overlap
// trade places; for blocks of different lengths, the base block goes in where the
// destination block starts and the other way round, the elements between moving with them:
// in (a, b, c, d, e, f), {0, 0} with {3, 5} gives (d, e, f, b, c, a).
template <class T> void SwapRange(std::vector<T>* list, IndexRange baseRange, IndexRange destRange) {
    if (list == nullptr) {
        engine::Log::Warning("Can't swap index range, the list is null");
        return;
    }
    const int count = detail::Count(*list);
    const int largest = std::max({baseRange.start, baseRange.end, destRange.start, destRange.end});
    if (largest >= count) {
        engine::Log::Warning("Can't swap index range, the list is out of range : " + std::to_string(largest) + " > " +
                             std::to_string(count));
        return;
    }
    const int smallest = std::min({baseRange.start, baseRange.end, destRange.start, destRange.end});
    if (smallest < 0) {
        engine::Log::Warning("Can't swap index range, the list is out of range : " + std::to_string(smallest) + " < 0");
        return;
    }
    if (baseRange.end < baseRange.start || destRange.end < destRange.start) {
        engine::Log::Warning(
            "Can't swap index range, baseRange.end < baseRange.start OR destRange.end < destRange.start");
        return;
    }
    std::vector<T>& items = *list;
    const auto at = [&items](int index) { return items.begin() + index; };
    const std::vector<T> a(at(baseRange.start), at(baseRange.end + 1));
    const std::vector<T> b(at(destRange.start), at(destRange.end + 1));
    const int lengthA = static_cast<int>(a.size());
    const int lengthB = static_cast<int>(b.size());
    if (destRange.start < baseRange.start) {
        items.insert(at(baseRange.start), b.begin(), b.end());
        items.erase(at(destRange.start), at(destRange.start + lengthB));
        items.erase(at(baseRange.start), at(baseRange.start + lengthA));
        items.insert(at(destRange.start), a.begin(), a.end());
    } else {
        items.insert(at(destRange.start), a.begin(), a.end());
        items.erase(at(baseRange.start), at(baseRange.start + lengthA));
        items.erase(at(destRange.start), at(destRange.start + lengthB));
        items.insert(at(baseRange.start), b.begin(), b.end());
    }
}

// The same on any indexable list, through a growable copy written back.
template <IndexableList L> void SwapRange(L* list, IndexRange baseRange, IndexRange destRange) {
    if (list == nullptr) {
        engine::Log::Warning("Can't swap index range, the list is null");
        return;
    }
    std::vector<ElementOf<L>> copy = detail::CopyOf(*list);
    SwapRange(&copy, baseRange, destRange);
    detail::WriteBack(*list, copy);
}

// Swaps each element in turn, from the first, with one drawn from the whole list.
template <IndexableList L> void Shuffle(L* list) {
    if (list == nullptr) {
        engine::Log::Warning("Can't shuffle, the list is null");
        return;
    }
    const int count = detail::Count(*list);
    for (int i = 0; i < count; ++i) Swap(list, i, engine::Random::Range(0, count));
}

// Rotates a growable list: by a positive offset its last elements come to the front, by a
// negative one its first elements go to the end. The offset wraps around the count (a list
// of five shifted by 5 is as it was, by 6 as by 1); a list needs two elements to turn.
template <class T> void Shift(std::vector<T>* list, int offset) {
    if (offset == 0) return;
    if (list == nullptr) {
        engine::Log::Warning("Can't shift, the list is null");
        return;
    }
    const int count = detail::Count(*list);
    if (count < 2) {
        engine::Log::Warning("Can't shift, the list does not have enough elements");
        return;
    }
    const int reduced = offset % count;  // keeps the offset's sign, |reduced| < count
    if (reduced > 0)
        std::rotate(list->begin(), list->end() - reduced, list->end());
    else if (reduced < 0)
        std::rotate(list->begin(), list->begin() - reduced, list->end());
}

// The same on any indexable list, through a growable copy written back.
template <IndexableList L> void Shift(L* list, int offset) {
    if (offset == 0) return;
    if (list == nullptr) {
        engine::Log::Warning("Can't shift, the list is null");
        return;
    }
    std::vector<ElementOf<L>> copy = detail::CopyOf(*list);
    Shift(&copy, offset);
    detail::WriteBack(*list, copy);
}

// One element drawn uniformly; the element type's empty value (null, zero) for an empty list.
template <IndexableList L> ElementOf<L> GetRandomValue(const L& list) {
    const int count = detail::Count(list);
    if (count == 0) return ElementOf<L>{};
    return list[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

// `amount` elements drawn without putting back (an element that occurs twice in `source`
// can come twice); nothing when `source` holds fewer, an empty list for 0 or less.
template <IndexableList L> std::optional<std::vector<ElementOf<L>>> GetDistinctRandomValues(const L& source, int amount) {
    if (detail::Count(source) < amount) return std::nullopt;
    std::vector<ElementOf<L>> working = detail::CopyOf(source);
    std::vector<ElementOf<L>> result;
    for (int i = 0; i < amount; ++i) {
        const auto picked = working[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(working.size())))];
        working.erase(std::find(working.begin(), working.end(), picked));
        result.push_back(picked);
    }
    return result;
}

// Whether `source` holds an element equal to each of `values` (a value named twice needs
// only one); true for no values.
template <IndexableList L, class T> bool ContainsAll(const L& source, const std::vector<T>& values) {
    std::vector<T> working = values;
    const auto inSource = [&source](const T& value) {
        for (std::size_t i = 0; i < source.size(); ++i)
            if (source[i] == value) return true;
        return false;
    };
    for (const T& value : values)
        if (inSource(value)) {
            const auto first = std::find(working.begin(), working.end(), value);
            if (first != working.end()) working.erase(first);
        }
    return working.empty();
}

// "[1,2,3]" with the content shown (an absent element is empty text); otherwise what the
// list is, by its type's name.
template <IndexableList L> std::string ToString(const L& list, bool showListContent) {
    if (!showListContent) return detail::TypeText<L>();
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ",";
        text += detail::ElementText(list[i]);
    }
    return text + "]";
}

}  // namespace Morvo::Utils::ExtensionMethodsList
