// samplegen._samplegen: the extension under the Python package samplegen,
// over the public C++ library. The package (samplegen/__init__.py) checks
// every argument's type and value in Python's words and passes them on as
// they are meant; what reaches here is checked again by the library. The
// GIL is let go while circles are placed, so other Python threads run
// meanwhile; Ctrl+C stops a call within a tenth of a second.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "samplegen/samplegen.h"

namespace py = pybind11;

namespace {

using samplegen::TSetting;
using TRadii = py::array_t<double, py::array::c_style | py::array::forcecast>;

samplegen::TSampleOptions Options(int size, double mean, double variance,
                                  const std::optional<TRadii>& radii, int accuracy,
                                  std::optional<std::uint32_t> seed, long long skip,
                                  const std::string& method) {
  samplegen::TSampleOptions o;
  o.SetSize(size).SetMean(mean).SetVariance(variance).SetAccuracy(accuracy).SetSkip(skip);
  o.SetMethod(samplegen::ReadMethod(method.c_str(), "method"));
  if (radii) o.SetRadii(std::vector<double>(radii->data(), radii->data() + radii->size()));
  if (seed) o.SetSeed(*seed);
  return o;
}

// The package's Stream, one seed's stream of samples, placed where it stopped.
class TStream {
 public:
  TStream(int size, double mean, double variance, const std::optional<TRadii>& radii, int accuracy,
          std::optional<std::uint32_t> seed, long long skip, const std::string& method)
      : Stream_(Options(size, mean, variance, radii, accuracy, seed, skip, method)) {}

  std::uint32_t Seed() const { return Stream_.Seed(); }
  unsigned long long Position() const { return Stream_.Position(); }
  std::size_t Size() const { return Stream_.SampleSize(); }
  void Jump(long long samples) { Stream_.Jump(samples); }

  // The next samples as a new (samples, size, 3) array, placed with the GIL
  // let go. The tick looks for a signal first, then tells `progress`; what
  // either raises ends the call once its threads have joined.
  py::array_t<double> Sample(std::size_t count, std::optional<int> jobs,
                             const py::object& progress) {
    const int threads = jobs ? *jobs : samplegen::DefaultJobs();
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
  samplegen::TSampleStream Stream_;
};

// The touching pairs of one sample, an (n, 3) array, as an (m, 2) array.
py::array_t<std::int64_t> Contacts(const TRadii& circles) {
  if (circles.ndim() != 2 || circles.shape(1) != 3) {
    throw py::type_error("contacts takes one sample, an array of shape (circles, 3)");
  }
  const double* v = circles.data();
  samplegen::TSample sample;
  sample.reserve(static_cast<std::size_t>(circles.shape(0)));
  for (py::ssize_t i = 0; i < circles.shape(0); ++i)
    sample.push_back({v[3 * i], v[3 * i + 1], v[3 * i + 2]});
  std::vector<samplegen::TContact> pairs;
  {
    py::gil_scoped_release unlocked;
    pairs = samplegen::Contacts(sample);
  }
  py::array_t<std::int64_t> out(
      {static_cast<py::ssize_t>(pairs.size()), static_cast<py::ssize_t>(2)});
  std::int64_t* o = out.mutable_data();
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    o[2 * k] = static_cast<std::int64_t>(pairs[k].First);
    o[2 * k + 1] = static_cast<std::int64_t>(pairs[k].Second);
  }
  return out;
}

// The library's ranges by the names the package gives the settings.
py::dict Settings() {
  const std::pair<const char*, TSetting> named[] = {
      {"size", TSetting::Size},         {"mean", TSetting::Mean}, {"variance", TSetting::Variance},
      {"accuracy", TSetting::Accuracy}, {"seed", TSetting::Seed}, {"samples", TSetting::Samples},
      {"skip", TSetting::Skip},         {"jobs", TSetting::Jobs}, {"radius", TSetting::Radius}};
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
  m.def("contacts", &Contacts);
  const samplegen::TSampleOptions d;
  m.attr("defaults") =
      py::dict(py::arg("size") = d.Size(), py::arg("mean") = d.Mean(),
               py::arg("variance") = d.Variance(), py::arg("accuracy") = d.Accuracy());
  py::class_<TStream>(m, "Stream")
      .def(py::init<int, double, double, const std::optional<TRadii>&, int,
                    std::optional<std::uint32_t>, long long, const std::string&>())
      .def_property_readonly("seed", &TStream::Seed)
      .def_property_readonly("position", &TStream::Position)
      .def_property_readonly("size", &TStream::Size)
      .def("sample", &TStream::Sample)
      .def("jump", &TStream::Jump);
}
