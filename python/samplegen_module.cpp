// The Python module samplegen over the public C++ library: the engine
// behind the window and the batch, for normal radii or a list of your own,
// returning numpy arrays. Settings are checked as samplegen-batch checks
// them, with its words. The GIL is let go while circles are placed, so other
// Python threads run meanwhile; Ctrl+C stops a call within a tenth of a
// second.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "samplegen/samplegen.h"

namespace py = pybind11;

namespace {

using samplegen::TSetting;

int Jobs(const std::optional<long long>& jobs) {
  if (!jobs) return samplegen::DefaultJobs();
  samplegen::CheckWhole(TSetting::Jobs, *jobs, "jobs");
  return static_cast<int>(*jobs);
}

std::optional<std::uint32_t> Seed(const std::optional<long long>& seed) {
  if (!seed) return std::nullopt;
  samplegen::CheckWhole(TSetting::Seed, *seed, "seed");
  return static_cast<std::uint32_t>(*seed);
}

// A count of samples to pass over: any whole number Python knows (an int,
// a numpy integer), in its range; anything else, a fraction or a number too
// large for any range among them, is a ValueError in the batch's words.
long long SkipCount(const py::handle& value, const char* name) {
  const auto refuse = [&] {
    throw py::value_error(std::string(name) + " takes " + samplegen::RangeWords(TSetting::Skip) +
                          ", not '" + std::string(py::str(value)) + "'");
  };
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) refuse();
  const py::int_ whole = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  if (overflow != 0) refuse();
  samplegen::CheckWhole(TSetting::Skip, v, name);
  return v;
}

std::vector<double> Radii(const py::object& radii) {
  const auto list = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(radii);
  if (!list || list.ndim() != 1) {
    throw py::value_error("radii takes a sequence of numbers, one radius each");
  }
  std::vector<double> out(list.data(), list.data() + list.size());
  samplegen::CheckRadii(out, "radii");
  return out;
}

// samplegen.Stream: one seed's stream of samples, placed where it stopped.
class TStream {
 public:
  TStream(long long size, double mean, double variance, const py::object& radii, long long accuracy,
          std::optional<long long> seed, const py::object& skip)
      : Stream_(Options(size, mean, variance, radii, accuracy, seed, skip)) {}

  std::uint32_t Seed() const { return Stream_.Seed(); }
  unsigned long long Position() const { return Stream_.Position(); }
  std::size_t Size() const { return Stream_.SampleSize(); }

  void Jump(const py::object& samples) { Stream_.Jump(SkipCount(samples, "jump")); }

  // The next samples as a new (samples, size, 3) array, placed with the GIL
  // let go. The tick looks for a signal first, then tells `progress`; what
  // either raises ends the call once its threads have joined.
  py::array_t<double> Sample(long long samples, std::optional<long long> jobs,
                             const py::object& progress) {
    samplegen::CheckWhole(TSetting::Samples, samples, "samples");
    const int threads = Jobs(jobs);
    const auto count = static_cast<std::size_t>(samples);
    py::array_t<double> out({static_cast<py::ssize_t>(count),
                             static_cast<py::ssize_t>(Stream_.SampleSize()),
                             static_cast<py::ssize_t>(3)});
    double* const values = out.mutable_data();
    Stream_.SetProgress([&progress](unsigned long long done, unsigned long long total) {
      py::gil_scoped_acquire gil;
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      if (!progress.is_none()) progress(done, total);
      return true;
    });
    struct TForget {
      samplegen::TSampleStream& Stream;
      ~TForget() { Stream.SetProgress({}); }
    } forget{Stream_};
    {
      py::gil_scoped_release unlocked;
      Stream_.NextInto(count, threads, values);
    }
    return out;
  }

 private:
  static samplegen::TSampleOptions Options(long long size, double mean, double variance,
                                           const py::object& radii, long long accuracy,
                                           std::optional<long long> seed, const py::object& skip) {
    samplegen::TSampleOptions o;
    const samplegen::TSampleOptions defaults;
    if (!radii.is_none() &&
        (size != defaults.Size || mean != defaults.Mean || variance != defaults.Variance)) {
      throw py::value_error("radii gives the radii; size, mean and variance do not apply");
    }
    if (radii.is_none()) {
      samplegen::CheckWhole(TSetting::Size, size, "size");
      samplegen::CheckNumber(TSetting::Mean, mean, "mean");
      samplegen::CheckNumber(TSetting::Variance, variance, "variance");
      o.Size = static_cast<int>(size);
      o.Mean = mean;
      o.Variance = variance;
    } else {
      o.Radii = Radii(radii);
    }
    samplegen::CheckWhole(TSetting::Accuracy, accuracy, "accuracy");
    o.Accuracy = static_cast<int>(accuracy);
    o.Seed = ::Seed(seed);
    o.Skip = SkipCount(skip, "skip");
    return o;
  }

  samplegen::TSampleStream Stream_;
};

constexpr const char* ModuleDoc =
    R"(Circles packed greedily around an origin, as samplegen places them.

Each circle in turn goes to the free spot nearest the origin that a sweep
of directions finds (the accuracy sets how fine the sweep is), touching
allowed. The first circle of a sample sits at the origin. The numbers are
exactly those of samplegen-batch for the same settings, and one seed always
gives the same samples, on any number of threads.

  sample(size, mean, variance, ...)  circles with normally distributed radii
  place(radii, ...)                  circles of the radii given, in order
  Stream(...)                        a seed's stream, sample after sample

Each returns a float64 array of shape (samples, circles, 3): x, y and r of
each circle in placement order, y upwards. Settings outside their ranges
raise ValueError with samplegen-batch's words. Without a seed, a stream
takes one from the operating system's entropy; Stream.seed tells it.)";

constexpr const char* SampleDoc =
    R"(Samples of `size` circles whose radii are drawn from a normal law.

size      circles a sample, 1..100000; each goes to the nearest free spot
          the sweep finds, however far out
mean      mean of the radius, 0.01..5
variance  variance of the radius, 0..5
accuracy  0 (coarse, fast) .. 6 (fine): the window's slider
seed      0..4294967295; None takes one from the operating system's
          entropy, different for every call (Stream(...).seed tells it)
samples   samples to place, 1..1000000, one after another on the stream
skip      samples of the stream passed over first, 0..10**15, at once
          whatever the count, so that runs split into parts join up
jobs      threads, 1..256; None: one per hardware thread. The numbers are
          the same for every value.
progress  None, or a callable progress(done, total) called ten times a
          second while samples are placed; what it raises ends the call

Returns a float64 array of shape (samples, size, 3): x, y, r.)";

constexpr const char* PlaceDoc =
    R"(Samples of circles with the radii given, placed in the order given.

radii     a sequence of 1..100000 numbers, each -100..100; zero and negative
          radii are placed as the window places them (they never overlap)
accuracy, seed, samples, skip, jobs, progress
          as for sample(); each circle takes one draw of the stream, its
          start angle, so each sample places the list with fresh angles

Returns a float64 array of shape (samples, len(radii), 3): x, y, r.)";

constexpr const char* StreamDoc = R"(One seed's stream of samples, taken a part at a time.

Stream(size=10, mean=2.0, variance=0.5, radii=None, accuracy=3, seed=None,
skip=0) takes the settings of sample() (or the radii of place(), in place
of size, mean and variance). The stream stands at sample `skip`; each
.sample() call continues where the last stopped, so that Stream(seed=s)
.sample(3) gives what three calls of .sample(1) give.

seed      the seed, given or drawn from the operating system's entropy
position  samples of the stream passed so far: skipped, jumped or placed
size      circles a sample)";

}  // namespace

PYBIND11_MODULE(samplegen, m) {
  // The defaults are the library's.
  const samplegen::TSampleOptions d;
  m.doc() = ModuleDoc;
  m.attr("__version__") = SAMPLEGEN_VERSION;

  py::class_<TStream>(m, "Stream", StreamDoc)
      .def(py::init<long long, double, double, const py::object&, long long,
                    std::optional<long long>, const py::object&>(),
           py::arg("size") = d.Size, py::arg("mean") = d.Mean, py::arg("variance") = d.Variance,
           py::arg("radii") = py::none(), py::arg("accuracy") = d.Accuracy,
           py::arg("seed") = py::none(), py::arg("skip") = 0)
      .def_property_readonly("seed", &TStream::Seed, "The stream's seed.")
      .def_property_readonly("position", &TStream::Position, "Samples of the stream passed so far.")
      .def_property_readonly("size", &TStream::Size, "Circles a sample.")
      .def("sample", &TStream::Sample, py::arg("samples") = 1, py::arg("jobs") = py::none(),
           py::arg("progress") = py::none(),
           R"(The next samples, as sample() returns them; the stream moves past them.
A call that raises leaves the stream where it was.)")
      .def("jump", &TStream::Jump, py::arg("samples"),
           "Passes over `samples` samples, 0..10**15, at once whatever the count.");

  m.def(
      "sample",
      [](long long size, double mean, double variance, long long accuracy,
         std::optional<long long> seed, long long samples, const py::object& skip,
         std::optional<long long> jobs, const py::object& progress) {
        return TStream(size, mean, variance, py::none(), accuracy, seed, skip)
            .Sample(samples, jobs, progress);
      },
      py::arg("size") = d.Size, py::arg("mean") = d.Mean, py::arg("variance") = d.Variance,
      py::arg("accuracy") = d.Accuracy, py::arg("seed") = py::none(), py::arg("samples") = 1,
      py::arg("skip") = 0, py::arg("jobs") = py::none(), py::arg("progress") = py::none(),
      SampleDoc);

  m.def(
      "place",
      [d](const py::object& radii, long long accuracy, std::optional<long long> seed,
          long long samples, const py::object& skip, std::optional<long long> jobs,
          const py::object& progress) {
        if (radii.is_none())
          throw py::value_error("radii takes a sequence of numbers, one radius each");
        return TStream(d.Size, d.Mean, d.Variance, radii, accuracy, seed, skip)
            .Sample(samples, jobs, progress);
      },
      py::arg("radii"), py::arg("accuracy") = d.Accuracy, py::arg("seed") = py::none(),
      py::arg("samples") = 1, py::arg("skip") = 0, py::arg("jobs") = py::none(),
      py::arg("progress") = py::none(), PlaceDoc);
}
