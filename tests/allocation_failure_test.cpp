// Shared trees under failing allocations. This program replaces the global operator new so
// that allocations can be made to fail from a chosen one on, and counts the blocks alive:
// dropping a tree must allocate nothing, a process-wide table whose first build fails half-way
// must leave nothing behind and be built on a later call, and so must the library's constants
// when their first initialisation runs out of memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/ChildProcess.hpp"
#include "tests/FreshProcess.hpp"
#include "tests/SmallStack.hpp"

namespace core = QZBrastovin::core;

// The replaced operator delete hands malloc's blocks back to free, which GCC takes for a
// mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<long> liveBlocks{0};
// Allocations still allowed before every further one fails; negative: no limit.
std::atomic<long> allowedAllocations{-1};

}  // namespace

void* operator new(std::size_t size) {
  long allowed = allowedAllocations.load(std::memory_order_relaxed);
  while (allowed >= 0) {
    if (allowed == 0) throw std::bad_alloc();
    if (allowedAllocations.compare_exchange_weak(allowed, allowed - 1)) break;
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  liveBlocks.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void* operator new[](std::size_t size) {
  return ::operator new(size);
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

void operator delete[](void* block) noexcept {
  ::operator delete(block);
}

void operator delete(void* block, std::size_t) noexcept {
  ::operator delete(block);
}

void operator delete[](void* block, std::size_t) noexcept {
  ::operator delete(block);
}

namespace {

using core::Doc;
using QZBrastovin::Foundation::Symbolic::Expr;
namespace S = QZBrastovin::Foundation::Symbolic;

// Runs the work with the first `allowed` allocations succeeding and every later one failing;
// answers whether it ran out of memory.
bool ranOutOfMemory(long allowed, const std::function<void()>& work) {
  allowedAllocations.store(allowed);
  bool failed = false;
  try {
    work();
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  allowedAllocations.store(-1);
  return failed;
}

Expr leftComb(std::size_t depth) {
  Expr e = Expr::symbol("x");
  for (std::size_t i = 0; i < depth; ++i) {
    e = i % 2 == 0 ? Expr::add(std::move(e), Expr::constant(static_cast<std::int64_t>(i)))
                   : Expr::mul(std::move(e), Expr::power(Expr::symbol("y"), 3));
  }
  return e;
}

Expr rightComb(std::size_t depth) {
  Expr e = Expr::constant(0);
  for (std::size_t i = 0; i < depth; ++i) e = Expr::mul(Expr::symbol("a long symbol name"), e);
  return e;
}

// Every level has two dying children that both have children of their own.
Expr zigzag(std::size_t depth) {
  Expr e = Expr::symbol("z");
  for (std::size_t i = 0; i < depth; ++i) {
    Expr other = Expr::add(Expr::constant(1), Expr::symbol("w"));
    e = i % 2 == 0 ? Expr::add(std::move(e), std::move(other))
                   : Expr::mul(std::move(other), std::move(e));
  }
  return e;
}

Expr balanced(std::size_t leaves) {
  std::vector<Expr> level;
  for (std::size_t i = 0; i < leaves; ++i) {
    level.push_back(Expr::constant(static_cast<std::int64_t>(i)));
  }
  while (level.size() > 1) {
    std::vector<Expr> next;
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
      next.push_back(Expr::mul(std::move(level[i]), Expr::power(std::move(level[i + 1]), 2)));
    }
    if (level.size() % 2 == 1) next.push_back(std::move(level.back()));
    level = std::move(next);
  }
  return level.front();
}

// Sub-trees shared inside the tree and with a handle kept outside it.
Expr sharing(const Expr& kept) {
  Expr e = Expr::add(kept, Expr::symbol("s"));
  for (int i = 0; i < 1000; ++i) e = Expr::mul(e, Expr::add(e, kept));
  return e;
}

TEST(AllocationFailure, DroppingAnExpressionAllocatesNothing) {
  test_stack::runOnSmallStack([] {
    constexpr std::size_t kDepth = 100'000;
    const Expr kept = Expr::add(Expr::symbol("k"), Expr::constant(2));
    const std::vector<std::function<Expr()>> builds = {
        [] { return leftComb(kDepth); }, [] { return rightComb(kDepth); },
        [] { return zigzag(kDepth); }, [] { return balanced(kDepth); },
        [&kept] { return sharing(kept); }};
    for (std::size_t i = 0; i < builds.size(); ++i) {
      const long before = liveBlocks.load();
      std::optional<Expr> tree(builds[i]());
      EXPECT_FALSE(ranOutOfMemory(0, [&tree] { tree.reset(); })) << i;
      EXPECT_EQ(liveBlocks.load(), before) << i;  // everything it held alone is freed
    }
    EXPECT_TRUE(S::instBEqExpr(kept, Expr::add(Expr::symbol("k"), Expr::constant(2))));
  });
}

TEST(AllocationFailure, OneCharacterTextsAreBuiltAgainAfterAFailedFirstBuild) {
  QZB_RUN_IN_FRESH_PROCESS();
  long allowed = 0;
  for (;; ++allowed) {
    const long before = liveBlocks.load();
    if (!ranOutOfMemory(allowed, [] { (void)Doc::text("a"); })) break;
    EXPECT_EQ(liveBlocks.load(), before) << "after " << allowed << " allocations";
  }
  EXPECT_GT(allowed, 100);  // the first builds did fail, on the way
  EXPECT_EQ(core::render(Doc::text("a") + Doc::text("b")), "ab");
}

TEST(AllocationFailure, PrintedNamesAreBuiltAgainAfterAFailedFirstBuild) {
  QZB_RUN_IN_FRESH_PROCESS();
  const Expr x = Expr::symbol("x");
  // Everything else the printer builds once for the process, so that its first allocations
  // are those of the names.
  EXPECT_EQ(core::render(core::reprConstructor("c", {core::reprText("x")}, 0)), "c \"x\"");
  // The names take at least one allocation each and one for their table.
  for (long allowed = 0; allowed < 6; ++allowed) {
    const long before = liveBlocks.load();
    EXPECT_TRUE(ranOutOfMemory(allowed, [&x] { (void)S::instReprExpr(x, 0); })) << allowed;
    EXPECT_EQ(liveBlocks.load(), before) << "after " << allowed << " allocations";
  }
  EXPECT_EQ(core::render(S::instReprExpr(x, 0)),
            "QZBrastovin.Foundation.Symbolic.Expr.symbol \"x\"");
}

// Every allocation of the library's first initialisation is made to fail in turn, each time in
// a child of a process where nothing is built yet: the failure reaches the caller, and the next
// call builds every module once, in order, with constants that read right.
TEST(AllocationFailure, InitialisationAfterOneThatRanOutOfMemoryFinishesTheBuild) {
  QZB_RUN_IN_FRESH_PROCESS();
  long allowed = 0;
  for (;; ++allowed) {
    const std::string firstCall = child_process::run([allowed](std::string& answer) {
      answer =
          ranOutOfMemory(allowed, [] { (void)initialize_QZBrastovin(true); }) ? "failed" : "built";
      ASSERT_TRUE(initialize_QZBrastovin(true).ok()) << "after " << allowed << " allocations";
      const std::vector<std::string> log = core::constructionLog();
      ASSERT_EQ(log.size(), 19u) << "after " << allowed << " allocations";
      EXPECT_EQ(log.front(), "core");
      EXPECT_EQ(log.back(), "QZBrastovin");
      EXPECT_EQ(QZBrastovin::Precision::limbBase(), core::Nat(4294967296u));
      EXPECT_TRUE(QZBrastovin::Precision::fromNatZeroChecks());
      EXPECT_EQ(QZBrastovin::CertificateFormulas::records().size(), 16u);
      EXPECT_EQ(QZBrastovin::CertificateFormulas::recordCount(), core::Nat(16));
      EXPECT_TRUE(QZBrastovin::CertificateFormulas::sourceComplete());
      EXPECT_EQ(QZBrastovin::Evidence::evidenceStanding(QZBrastovin::Evidence::packagedEvidence()),
                QZBrastovin::Standing::COMPLETE);
    });
    if (firstCall != "failed") break;
  }
  EXPECT_GT(allowed, 20);  // the first calls did fail, at many points
}

}  // namespace
