// The Python module samplegen: the engine behind the window and the batch,
// for normal radii or a list of your own, returning numpy arrays. Settings
// are checked as samplegen-batch checks them, with its words; the GIL is let
// go while circles are placed, so other Python threads run meanwhile.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/sample_checks.h"
#include "generation/random_stream.h"
#include "generation/sample_series.h"

namespace py = pybind11;

namespace {

using samplegen::CheckSetting;

int Jobs(const std::optional<long long>& jobs) {
  if (jobs) {
    CheckSetting("jobs", *jobs, samplegen::JobsRange);
    return static_cast<int>(*jobs);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(std::min(n, 256u));
}

std::uint32_t Seed(const std::optional<long long>& seed) {
  if (!seed) return samplegen::ClockSeed();
  CheckSetting("seed", *seed, samplegen::SeedRange);
  return static_cast<std::uint32_t>(*seed);
}

// Places the samples with the GIL let go, into a new (samples, size, 3) array.
py::array_t<double> Place(samplegen::TSeriesSettings settings, long long samples, int jobs) {
  const std::size_t size =
      settings.Radii.empty() ? static_cast<std::size_t>(settings.Size) : settings.Radii.size();
  const auto count = static_cast<std::size_t>(samples);
  py::array_t<double> out({static_cast<py::ssize_t>(count), static_cast<py::ssize_t>(size),
                           static_cast<py::ssize_t>(3)});
  double* const values = out.mutable_data();
  {
    py::gil_scoped_release unlocked;
    samplegen::TSampleSeries series(std::move(settings));
    series.Next(count, jobs, values);
  }
  return out;
}

// The settings every call shares.
void CheckCommon(long long accuracy, long long samples, long long skip) {
  CheckSetting("accuracy", accuracy, samplegen::AccuracyRange);
  CheckSetting("samples", samples, samplegen::SamplesRange);
  CheckSetting("skip", skip, samplegen::SkipRange);
}

py::array_t<double> Sample(long long size, double mean, double variance, long long accuracy,
                           std::optional<long long> seed, long long samples, long long skip,
                           std::optional<long long> jobs) {
  samplegen::TSeriesSettings settings;
  try {
    CheckSetting("size", size, samplegen::SizeRange);
    CheckSetting("mean", mean, samplegen::MeanRange);
    CheckSetting("variance", variance, samplegen::VarianceRange);
    CheckCommon(accuracy, samples, skip);
    settings.Seed = Seed(seed);
    const int threads = Jobs(jobs);
    settings.Size = static_cast<int>(size);
    settings.Mean = mean;
    settings.Variance = variance;
    settings.Accuracy = static_cast<int>(accuracy);
    settings.Skip = static_cast<unsigned long long>(skip);
    return Place(std::move(settings), samples, threads);
  } catch (const samplegen::EBadSetting& e) {
    throw py::value_error(e.Message);
  }
}

py::array_t<double> PlaceRadii(const py::object& radii, long long accuracy,
                               std::optional<long long> seed, long long samples, long long skip,
                               std::optional<long long> jobs) {
  samplegen::TSeriesSettings settings;
  try {
    const auto list = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(radii);
    if (!list || list.ndim() != 1) {
      throw py::value_error("radii takes a sequence of numbers, one radius each");
    }
    settings.Radii.assign(list.data(), list.data() + list.size());
    samplegen::CheckRadii(settings.Radii);
    CheckCommon(accuracy, samples, skip);
    settings.Seed = Seed(seed);
    const int threads = Jobs(jobs);
    settings.Accuracy = static_cast<int>(accuracy);
    settings.Skip = static_cast<unsigned long long>(skip);
    return Place(std::move(settings), samples, threads);
  } catch (const samplegen::EBadSetting& e) {
    throw py::value_error(e.Message);
  } catch (const samplegen::EBadRadii& e) {
    throw py::value_error("radii: " + e.Message);
  }
}

}  // namespace

PYBIND11_MODULE(samplegen, m) {
  m.doc() = R"(Circles packed greedily around an origin, as samplegen places them.

Each circle in turn goes to the free spot nearest the origin that a sweep
of directions finds (the accuracy sets how fine the sweep is), touching
allowed. The first circle of a sample sits at the origin. The numbers are
exactly those of samplegen-batch for the same settings, and one seed always
gives the same samples, on any number of threads.

  sample(size, mean, variance, ...)  circles with normally distributed radii
  place(radii, ...)                  circles of the radii given, in order

Both return a float64 array of shape (samples, circles, 3): x, y and r of
each circle in placement order, y upwards. Settings outside their ranges
raise ValueError with samplegen-batch's words.)";
  m.attr("__version__") = SAMPLEGEN_MODULE_VERSION;

  m.def("sample", &Sample, py::arg("size") = 10, py::arg("mean") = 2.0, py::arg("variance") = 0.5,
        py::arg("accuracy") = 3, py::arg("seed") = py::none(), py::arg("samples") = 1,
        py::arg("skip") = 0, py::arg("jobs") = py::none(),
        R"(Samples of `size` circles whose radii are drawn from a normal law.

size      circles a sample, 1..100000 (up to 80, the window's largest, a
          circle with no free spot within 400 of the origin goes 400 out,
          as in the window; larger samples search without that limit)
mean      mean of the radius, 0.01..5
variance  variance of the radius, 0..5
accuracy  0 (coarse, fast) .. 6 (fine): the window's slider
seed      0..4294967295; None takes the milliseconds since midnight UTC,
          as samplegen does: pass one to get the samples again
samples   samples to place, 1..1000000, one after another on the stream
skip      samples of the stream passed over first, 0..1000000000, so that
          runs split into parts join up
jobs      threads, 1..256; None: one per hardware thread. The numbers are
          the same for every value.

Returns a float64 array of shape (samples, size, 3): x, y, r.)");

  m.def("place", &PlaceRadii, py::arg("radii"), py::arg("accuracy") = 3,
        py::arg("seed") = py::none(), py::arg("samples") = 1, py::arg("skip") = 0,
        py::arg("jobs") = py::none(),
        R"(Samples of circles with the radii given, placed in the order given.

radii     a sequence of 1..100000 numbers, each -100..100; zero and negative
          radii are placed as the window places them (they never overlap)
accuracy, seed, samples, skip, jobs
          as for sample(); each circle takes one draw of the stream, its
          start angle, so each sample places the list with fresh angles

Returns a float64 array of shape (samples, len(radii), 3): x, y, r.)");
}
