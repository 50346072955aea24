// SPDX-License-Identifier: GPL-3.0-or-later
// Every operation of the software extended type against the x87, bit for bit: operands either
// straight from the input's bytes or made from them as the comparison program makes its own
// (ties, carries, denormals, both ends of the range).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "extended_oracle.h"
#include "oracle.h"

namespace {

using namespace brusvol;

template <typename T>
T Take(const std::uint8_t *&data, std::size_t &size) {
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

Extended TakeExtended(const std::uint8_t *&data, std::size_t &size) {
    const auto significand = Take<std::uint64_t>(data, size);
    const auto signExponent = Take<std::uint16_t>(data, size);
    return Extended::FromBits(signExponent, significand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if constexpr (!oracle::kHaveX87) return 0;
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    const auto operation = static_cast<oracle::Operation>(mode % oracle::kOperations);
    Extended a;
    Extended b;
    double d = 0;
    std::uint64_t integer = 0;
    int power = 0;
    if ((mode & 0x80U) != 0) {
        oracle::OperandMaker maker(Take<std::uint64_t>(data, size));
        a = maker.Any();
        b = (mode & 0x40U) != 0 ? maker.Near(a) : maker.Any();
        d = maker.AnyDouble();
        integer = maker.Next();
        power = static_cast<int>(maker.Next() % 33000) - 16500;
    } else {
        a = TakeExtended(data, size);
        b = TakeExtended(data, size);
        d = Take<double>(data, size);
        integer = Take<std::uint64_t>(data, size);
        power = Take<std::int16_t>(data, size);
    }
    // The x87 reads a value without its leading bit as an unnormal, which the type never makes.
    const auto wellFormed = [](Extended x) {
        const bool leading = (x.Significand() >> 63) != 0;
        return (x.SignExponent() & 0x7FFF) == 0 ? !leading : leading;
    };
    if (!wellFormed(a) || !wellFormed(b)) return 0;
    std::string what;
    FUZZ_CHECK(oracle::Agree(operation, a, b, d, integer, power, what), what);
    return 0;
}
