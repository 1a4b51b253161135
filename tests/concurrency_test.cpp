// The library started from several threads at once, and documents and expressions used from
// several threads at once. Threads hold parents that share
// sub-documents and sub-expressions, and render, print, compare, differentiate and drop them at
// the same time; the last thread to let a shared node go frees it while the others may just
// have read it. Run under ThreadSanitizer (make tsan) this shows every such release ordered
// after the other threads' reads; in every build it checks that the answers stay right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/FreshProcess.hpp"

namespace core = QZBrastovin::core;

namespace {

using core::Doc;
using QZBrastovin::Foundation::Symbolic::Expr;
namespace S = QZBrastovin::Foundation::Symbolic;

constexpr int kThreads = 4;
constexpr int kRounds = 100;

// Runs each job on a thread of its own, all released at once, and waits for them.
void runTogether(std::vector<std::function<void()>> jobs) {
  std::latch start(static_cast<std::ptrdiff_t>(jobs.size()));
  std::vector<std::thread> threads;
  for (std::function<void()>& job : jobs) {
    threads.emplace_back([&start, &job] {
      start.arrive_and_wait();
      job();
      job = nullptr;  // what the job still holds is let go on its own thread
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// In a process where nothing is built yet, threads start the library at once, some through
// the umbrella and some through a module below it first. Each must be answered only once the
// constants it reaches are built, and read them at once; every module is built once.
TEST(ConcurrencyOfInitialization, ThreadsStartTheLibraryAtOnceAndReadItsConstants) {
  QZB_RUN_IN_FRESH_PROCESS();
  const auto readEvidence = [] {
    EXPECT_EQ(QZBrastovin::Evidence::evidenceStanding(QZBrastovin::Evidence::packagedEvidence()),
              QZBrastovin::Standing::COMPLETE);
    EXPECT_TRUE(QZBrastovin::buildGate().receipt);
  };
  const auto readLibrary = [&readEvidence] {
    readEvidence();
    EXPECT_EQ(QZBrastovin::Precision::limbBits(), core::Nat(32));
    EXPECT_EQ(QZBrastovin::Precision::limbBase(), core::Nat(4294967296u));
    EXPECT_TRUE(QZBrastovin::Precision::fromNatZeroChecks());
    EXPECT_EQ(QZBrastovin::CertificateFormulas::recordCount(), core::Nat(16));
    EXPECT_EQ(QZBrastovin::CertificateFormulas::records().size(), 16u);
    EXPECT_TRUE(QZBrastovin::CertificateFormulas::sourceComplete());
  };
  std::vector<std::function<void()>> jobs;
  for (int t = 0; t < 2 * kThreads; ++t) {
    jobs.push_back([t, &readEvidence, &readLibrary] {
      if (t % 2 == 1) {
        ASSERT_TRUE(initialize_QZBrastovin_Evidence(true).ok());
        readEvidence();
      }
      ASSERT_TRUE(initialize_QZBrastovin(true).ok());
      readLibrary();
    });
  }
  runTogether(std::move(jobs));

  std::vector<std::string> built = core::constructionLog();
  std::sort(built.begin(), built.end());
  const auto repeated = std::adjacent_find(built.begin(), built.end());
  EXPECT_EQ(repeated, built.end()) << *repeated << " was built twice";
  EXPECT_EQ(built.size(), 19u);
}

Doc sharedGroup(int round) {
  return Doc::group(Doc::nest(2, Doc::text("alpha" + std::to_string(round)) + Doc::line() +
                                     Doc::text("beta") + Doc::line() + Doc::text("gamma")));
}

// Four different parents of one sub-document.
Doc parent(int which, const Doc& shared) {
  switch (which % 4) {
    case 0:
      return Doc::text("[") + shared + Doc::text("]");
    case 1:
      return shared + Doc::line() + shared;
    case 2:
      return Doc::fill(Doc::nest(1, shared + Doc::text(",") + Doc::line() + Doc::text("z")));
    default:
      return Doc::group(Doc::nest(4, Doc::text("k := ") + shared));
  }
}

TEST(Concurrency, ThreadsRenderAndDropParentsOfOneSharedDocument) {
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::function<void()>> jobs;
    {
      const Doc shared = sharedGroup(round);
      for (int t = 0; t < kThreads; ++t) {
        const std::size_t width = static_cast<std::size_t>(8 + 10 * (t % 3));
        // The expected text comes from a document that shares nothing with the threads'.
        const std::string expected = core::render(parent(t, sharedGroup(round)), width);
        jobs.push_back([doc = parent(t, shared), width, expected]() mutable {
          for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(core::render(doc, width), expected);
          doc = Doc();
        });
      }
    }  // the threads' parents are now the only owners of the shared group
    runTogether(std::move(jobs));
  }
}

class ConcurrencyOfExpressions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(initialize_QZBrastovin_Foundation_Symbolic(true).ok()); }
};

// x + round * x^3, squared `levels` times by sharing: mul e e at every level.
Expr sharedSquaring(int round, int levels) {
  Expr e = Expr::add(Expr::symbol("x"),
                     Expr::mul(Expr::constant(round), Expr::power(Expr::symbol("x"), 3)));
  for (int i = 0; i < levels; ++i) e = Expr::mul(e, e);
  return e;
}

// Four different parents of one sub-expression, all sums: their derivatives reuse the parts
// of the shared expression but not the expression itself, so a thread's parent holds the
// thread's last reference to it.
Expr exprParent(int which, const Expr& shared) {
  switch (which % 4) {
    case 0:
      return Expr::add(shared, Expr::symbol("y"));
    case 1:
      return Expr::add(Expr::constant(-1), shared);
    case 2:
      return Expr::add(shared, shared);
    default:
      return Expr::add(Expr::add(shared, Expr::symbol("x")), Expr::symbol("y"));
  }
}

TEST_F(ConcurrencyOfExpressions, ThreadsPrintCompareDifferentiateAndDropSharedSubExpressions) {
  constexpr int kLevels = 3;
  for (int round = 0; round < kRounds / 2; ++round) {
    std::vector<std::function<void()>> jobs;
    {
      const Expr shared = sharedSquaring(round, kLevels);
      for (int t = 0; t < kThreads; ++t) {
        // Expectations from trees built apart, sharing no node with the threads' trees.
        Expr apart = exprParent(t, sharedSquaring(round, kLevels));
        std::string printed = core::render(S::instReprExpr(apart, 0));
        Expr derivative = S::derivative("x", apart);
        std::string printedDerivative = core::render(S::instReprExpr(derivative, 1024), 100);
        jobs.push_back(
            [e = exprParent(t, shared), apart, printed, derivative, printedDerivative]() mutable {
              {
                const Expr d = S::derivative("x", e);
                EXPECT_TRUE(S::instBEqExpr(d, derivative));
                EXPECT_EQ(core::render(S::instReprExpr(d, 1024), 100), printedDerivative);
              }
              EXPECT_EQ(core::render(S::instReprExpr(e, 0)), printed);
              // The comparison only reads: the release of the parent, next, is then all that
              // orders these reads before another thread takes the shared tree apart.
              EXPECT_TRUE(S::instBEqExpr(e, apart));
              e = Expr::constant(0);
            });
      }
    }
    runTogether(std::move(jobs));
  }
}

}  // namespace
