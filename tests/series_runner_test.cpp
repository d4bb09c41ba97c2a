// The series runner: the same samples in the same order on any number of
// threads, and every way a series can end early (a stop, an error on a
// worker or on the calling thread, a thread that cannot start) ends it
// with every thread joined.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "generation/series_runner.h"
#include "output/coord_text.h"

namespace {

using samplegen::RunSeries;
using samplegen::TSeriesControl;
using samplegen::TSeriesEnd;

samplegen::TSampleSettings Small() {
  samplegen::TSampleSettings s;
  s.Size = 7;
  s.Mean = 1.5;
  s.Variance = 2.0;
  s.Accuracy = 2;
  return s;
}

// Keeps each sample's text and the order of delivery.
class TRecordingSink : public samplegen::TSeriesSink {
 public:
  std::string Take(std::uint64_t index, const samplegen::TCircleList& circles,
                   const std::vector<samplegen::TPlacement>&) override {
    std::string text = std::to_string(index) + ":";
    for (const samplegen::TCircle& c : circles) samplegen::AppendCoordLine(text, c);
    return text;
  }
  bool Deliver(std::uint64_t first, std::vector<std::string>& texts) override {
    if (first != Delivered.size()) OutOfOrder = true;
    Delivered.insert(Delivered.end(), texts.begin(), texts.end());
    return true;
  }
  std::vector<std::string> Delivered;
  bool OutOfOrder = false;
};

// The series on one thread with nothing to stop it: the calling thread
// places it, block by block.
std::vector<std::string> Alone(std::uint64_t count) {
  TRecordingSink sink;
  EXPECT_EQ(RunSeries(Small(), samplegen::TRandomStream(8), count, 1, sink), TSeriesEnd::Completed);
  return sink.Delivered;
}

TEST(SeriesRunner, AnyNumberOfThreadsGivesTheSameSamplesInOrder) {
  const std::vector<std::string> expected = Alone(41);
  ASSERT_EQ(expected.size(), 41u);
  for (const int jobs : {1, 2, 3, 7, 64}) {
    TRecordingSink sink;
    TSeriesControl control;
    control.Tick = [](std::uint64_t) { return true; };  // worker threads even for one job
    EXPECT_EQ(RunSeries(Small(), samplegen::TRandomStream(8), 41, jobs, sink, control),
              TSeriesEnd::Completed);
    EXPECT_FALSE(sink.OutOfOrder) << jobs << " jobs";
    EXPECT_EQ(sink.Delivered, expected) << jobs << " jobs";
  }
}

// A sink that fails at one sample, on whichever thread places it.
class TFailingSink : public TRecordingSink {
 public:
  explicit TFailingSink(std::uint64_t at) : At_(at) {}
  std::string Take(std::uint64_t index, const samplegen::TCircleList& circles,
                   const std::vector<samplegen::TPlacement>& p) override {
    if (index == At_) throw std::runtime_error("sample " + std::to_string(index));
    return TRecordingSink::Take(index, circles, p);
  }

 private:
  std::uint64_t At_;
};

TEST(SeriesRunner, AWorkersErrorReachesTheCallerAfterTheThreadsJoin) {
  for (const int jobs : {1, 2, 5}) {
    for (const bool ticked : {false, true}) {
      TFailingSink sink(23);
      TSeriesControl control;
      if (ticked) control.Tick = [](std::uint64_t) { return true; };
      try {
        RunSeries(Small(), samplegen::TRandomStream(1), 60, jobs, sink, control);
        ADD_FAILURE() << "no error, " << jobs << " jobs";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sample 23");
      }
      // Nothing past the failed sample's block was delivered.
      EXPECT_LE(sink.Delivered.size(), 23u);
    }
  }
}

TEST(SeriesRunner, AThreadThatCannotStartIsAnErrorOnceTheOthersJoin) {
  std::atomic<int> started{0};
  TSeriesControl control;
  control.StartThread = [&](std::function<void()> work) {
    if (started == 2)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    ++started;
    return std::thread(std::move(work));
  };
  TRecordingSink sink;
  EXPECT_THROW(RunSeries(Small(), samplegen::TRandomStream(1), 200, 4, sink, control),
               std::system_error);
  EXPECT_EQ(started, 2);
  // None at all: the same, with no thread to join.
  started = 2;
  EXPECT_THROW(RunSeries(Small(), samplegen::TRandomStream(1), 200, 4, sink, control),
               std::system_error);
}

TEST(SeriesRunner, TheCallingThreadsErrorsAndRefusalsStopTheSeries) {
  {
    TSeriesControl control;
    control.Tick = [](std::uint64_t done) {
      if (done >= 10) throw std::logic_error("tick");
      return true;
    };
    TRecordingSink sink;
    EXPECT_THROW(RunSeries(Small(), samplegen::TRandomStream(1), 500, 2, sink, control),
                 std::logic_error);
  }
  {
    // A million samples take seconds; the first tick, a tenth of a second
    // in, refuses, and the rest are never placed.
    TSeriesControl control;
    int ticks = 0;
    control.Tick = [&](std::uint64_t) { return ++ticks < 1; };
    TRecordingSink sink;
    EXPECT_EQ(RunSeries(Small(), samplegen::TRandomStream(1), 1000000, 2, sink, control),
              TSeriesEnd::Stopped);
    EXPECT_LT(sink.Delivered.size(), 1000000u);
    EXPECT_EQ(ticks, 1);
  }
  for (const bool ticked : {false, true}) {
    class TRefusing : public TRecordingSink {
      bool Deliver(std::uint64_t, std::vector<std::string>&) override { return false; }
    } sink;
    TSeriesControl control;
    if (ticked) control.Tick = [](std::uint64_t) { return true; };
    EXPECT_EQ(RunSeries(Small(), samplegen::TRandomStream(1), 100, 1, sink, control),
              TSeriesEnd::Stopped);
  }
}

// A sample of 10^5 circles at the finest accuracy takes many minutes; a stop
// asked for at the first tick ends it between two circles. Nothing here is
// timed: a stop seen only between samples fails by the test's time limit.
TEST(SeriesRunner, AStopEndsALongSampleBetweenTwoCircles) {
  samplegen::TSampleSettings huge;
  huge.Size = 100000;
  huge.Accuracy = 6;
  TSeriesControl control;
  control.Tick = [](std::uint64_t) { return false; };
  TRecordingSink sink;
  EXPECT_EQ(RunSeries(huge, samplegen::TRandomStream(1), 1, 1, sink, control), TSeriesEnd::Stopped);
  EXPECT_TRUE(sink.Delivered.empty());
}

}  // namespace
