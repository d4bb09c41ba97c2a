// samplegen._samplegen: the extension under the Python package samplegen,
// over the public C++ library. The package (samplegen/__init__.py) checks
// every argument's type and value and passes them on as they are meant;
// the checks here only keep a wrong call from reaching the library. The
// GIL is let go while circles are placed, so other Python threads run
// meanwhile; Ctrl+C stops a call within a tenth of a second.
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

// The library's ranges by the names the package gives the settings.
py::dict Settings() {
  const std::pair<const char*, TSetting> named[] = {
      {"size", TSetting::Size},         {"mean", TSetting::Mean},
      {"variance", TSetting::Variance}, {"accuracy", TSetting::Accuracy},
      {"seed", TSetting::Seed},         {"samples", TSetting::Samples},
      {"skip", TSetting::Skip},         {"jobs", TSetting::Jobs},
      {"radius", TSetting::Radius}};
  py::dict out;
  for (const auto& [name, setting] : named) {
    const samplegen::TSettingBounds b = samplegen::Bounds(setting);
    out[name] = py::make_tuple(b.Lo, b.Hi, b.Whole, samplegen::RangeWords(setting));
  }
  return out;
}

}  // namespace

PYBIND11_MODULE(_samplegen, m) {
  m.doc() = "The extension behind the samplegen package; use samplegen itself.";
  m.attr("__version__") = SAMPLEGEN_VERSION;
  m.def("settings", &Settings);
  const samplegen::TSampleOptions d;
  m.attr("defaults") = py::dict(py::arg("size") = d.Size, py::arg("mean") = d.Mean,
                                py::arg("variance") = d.Variance,
                                py::arg("accuracy") = d.Accuracy);
  py::class_<TStream>(m, "Stream")
      .def(py::init<long long, double, double, const py::object&, long long,
                    std::optional<long long>, const py::object&>())
      .def_property_readonly("seed", &TStream::Seed)
      .def_property_readonly("position", &TStream::Position)
      .def_property_readonly("size", &TStream::Size)
      .def("sample", &TStream::Sample)
      .def("jump", &TStream::Jump);
}
