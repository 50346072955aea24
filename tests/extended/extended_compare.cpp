// SPDX-License-Identifier: GPL-3.0-or-later
// Compares every operation of brusvol::Extended with the x87's long double on made operands, bit
// for bit, and prints the rate: brusvol_extended_compare [operations per kind] [seed].
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "extended_oracle.h"

namespace {

using namespace brusvol;
using oracle::Operation;

// Runs count operations of one kind from one seed; returns the differences found (printing the
// first few).
std::uint64_t Run(Operation operation, std::uint64_t count, std::uint64_t seed) {
    oracle::OperandMaker maker(seed * 131 + static_cast<std::uint64_t>(operation));
    std::uint64_t differences = 0;
    std::string what;
    for (std::uint64_t i = 0; i < count; ++i) {
        const Extended a = maker.Any();
        const Extended b = (i & 1U) != 0 ? maker.Near(a) : maker.Any();
        const double d = maker.AnyDouble();
        const std::uint64_t r = maker.Next();
        const std::uint64_t integer = r >> (r & 63U);
        const int power = static_cast<int>(maker.Next() % 33000) - 16500;
        if (!oracle::Agree(operation, a, b, d, integer, power, what) && ++differences <= 5) {
            std::fprintf(stderr, "DIFFERENCE: %s\n", what.c_str());
        }
    }
    return differences;
}

}  // namespace

int main(int argc, char **argv) {
    if constexpr (!oracle::kHaveX87) {
        std::puts("no x87 long double on this machine: nothing to compare with");
        return 0;
    }
    const std::uint64_t perKind = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    std::uint64_t total = 0;
    for (int kind = 0; kind < oracle::kOperations; ++kind) {
        const auto operation = static_cast<Operation>(kind);
        const auto start = std::chrono::steady_clock::now();
        std::atomic<std::uint64_t> differences{0};
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            const std::uint64_t share = perKind / threads + (t < perKind % threads ? 1 : 0);
            workers.emplace_back([&differences, operation, share, seed, t, threads] {
                differences += Run(operation, share, seed * threads + t);
            });
        }
        for (auto &worker : workers) worker.join();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        std::printf("%-13s %12llu compared, %llu differences, %.1f million/s\n",
                    oracle::kOperationNames[static_cast<std::size_t>(kind)],
                    static_cast<unsigned long long>(perKind),
                    static_cast<unsigned long long>(differences.load()),
                    static_cast<double>(perKind) / seconds.count() / 1e6);
        total += differences;
    }
    std::printf("%s\n", total == 0 ? "all alike, bit for bit" : "DIFFERENCES FOUND");
    return total == 0 ? 0 : 1;
}
