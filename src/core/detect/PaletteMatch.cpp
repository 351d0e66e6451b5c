#include "detect/PaletteMatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace quarmel {

namespace {

constexpr size_t MaxColours = 256;
// Colours between the two palette colours tried, end points included.
constexpr int Steps = 12;
// Two palettes of 256 colours never move a colour further apart than this in one channel: a
// palette lacking a colour altogether makes no difference of it.
constexpr double MaximumShift = 64;

// The distinct colours of a picture, each with its index, in a small open-addressing table.
class Palette {
public:
    // False when the picture has more colours than a palette holds.
    bool read(const Picture& picture) {
        const size_t count = size_t(picture.width) * size_t(picture.height);
        const auto* pixels = picture.rgba.data();
        std::uint32_t last = 0;
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            std::uint32_t colour;
            std::memcpy(&colour, pixels + 4 * i, 4);
            if (any && colour == last)
                continue;
            any = true;
            last = colour;
            if (indexOf(colour) < 0 && !add(colour))
                return false;
        }
        return true;
    }

    int indexOf(std::uint32_t colour) const {
        for (size_t slot = hash(colour);; slot = (slot + 1) % Slots) {
            if (fIndex[slot] < 0)
                return -1;
            if (fKey[slot] == colour)
                return fIndex[slot];
        }
    }

    const std::vector<std::uint32_t>& colours() const { return fColours; }

    // Whether no palette colour is nearer to the colour given by its channels than colour index.
    bool isNearest(const std::array<double, 4>& colour, int index) const {
        const double own = distance(colour, fColours[size_t(index)]);
        return std::none_of(fColours.begin(), fColours.end(),
                            [&](std::uint32_t other) { return distance(colour, other) < own; });
    }

    static double channel(std::uint32_t colour, int c) { return double((colour >> (8 * c)) & 255); }

private:
    static constexpr size_t Slots = 1024;

    static double distance(const std::array<double, 4>& colour, std::uint32_t other) {
        double sum = 0;
        for (int c = 0; c < 4; ++c) {
            const double d = colour[size_t(c)] - channel(other, c);
            sum += d * d;
        }
        return sum;
    }

    static size_t hash(std::uint32_t colour) { return (colour * 2654435761u) >> 22; }

    bool add(std::uint32_t colour) {
        if (fColours.size() == MaxColours)
            return false;
        size_t slot = hash(colour);
        while (fIndex[slot] >= 0)
            slot = (slot + 1) % Slots;
        fKey[slot] = colour;
        fIndex[slot] = int(fColours.size());
        fColours.push_back(colour);
        return true;
    }

    std::array<std::uint32_t, Slots> fKey{};
    std::array<int, Slots> fIndex = [] {
        std::array<int, Slots> empty;
        empty.fill(-1);
        return empty;
    }();
    std::vector<std::uint32_t> fColours;
};

// Whether some colour between a (of the left palette) and b (of the right) has a as its
// nearest left colour and b as its nearest right one.
bool sameColour(const Palette& left, int a, const Palette& right, int b) {
    const std::uint32_t from = left.colours()[size_t(a)], to = right.colours()[size_t(b)];
    for (int c = 0; c < 4; ++c)
        if (std::abs(Palette::channel(to, c) - Palette::channel(from, c)) > MaximumShift)
            return false;
    for (int step = 0; step <= Steps; ++step) {
        std::array<double, 4> colour;
        for (int c = 0; c < 4; ++c)
            colour[size_t(c)] =
                Palette::channel(from, c) +
                (Palette::channel(to, c) - Palette::channel(from, c)) * step / Steps;
        if (right.isNearest(colour, b) && left.isNearest(colour, a))
            return true;
    }
    return false;
}

} // namespace

std::optional<Picture> MatchedToLeftPalette(const Picture& left, const Picture& right) {
    Palette leftPalette, rightPalette;
    if (!leftPalette.read(left) || !rightPalette.read(right))
        return std::nullopt;
    // Per pair of colours: not yet known, different, or one colour.
    std::vector<std::int8_t> same(MaxColours * MaxColours, -1);
    Picture matched = right;
    const size_t count = size_t(left.width) * size_t(left.height);
    for (size_t i = 0; i < count; ++i) {
        std::uint32_t a, b;
        std::memcpy(&a, left.rgba.data() + 4 * i, 4);
        std::memcpy(&b, right.rgba.data() + 4 * i, 4);
        if (a == b)
            continue;
        const int ia = leftPalette.indexOf(a), ib = rightPalette.indexOf(b);
        std::int8_t& known = same[size_t(ia) * MaxColours + size_t(ib)];
        if (known < 0)
            known = sameColour(leftPalette, ia, rightPalette, ib) ? 1 : 0;
        if (known)
            std::memcpy(matched.rgba.data() + 4 * i, &a, 4);
    }
    return matched;
}

} // namespace quarmel
