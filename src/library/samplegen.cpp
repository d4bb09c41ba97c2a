#include "samplegen/samplegen.h"

#include <utility>

#include "app/sample_checks.h"
#include "generation/sample_series.h"

namespace samplegen {

namespace {

// The options as a series takes them, checked; names as the header has them.
TSeriesSettings Checked(const TSampleOptions& o) {
  try {
    if (o.Radii.empty()) {
      CheckSetting("Size", o.Size, SizeRange);
      CheckSetting("Mean", o.Mean, MeanRange);
      CheckSetting("Variance", o.Variance, VarianceRange);
    } else {
      CheckRadii(o.Radii);
    }
    CheckSetting("Accuracy", o.Accuracy, AccuracyRange);
    CheckSetting("Skip", o.Skip, SkipRange);
  } catch (const EBadSetting& e) {
    throw std::invalid_argument(e.Message);
  } catch (const EBadRadii& e) {
    throw std::invalid_argument("Radii: " + e.Message);
  }
  TSeriesSettings settings;
  settings.Size = o.Size;
  settings.Mean = o.Mean;
  settings.Variance = o.Variance;
  settings.Radii = o.Radii;
  settings.Accuracy = o.Accuracy;
  settings.Seed = o.Seed;
  settings.Skip = static_cast<unsigned long long>(o.Skip);
  return settings;
}

}  // namespace

class TSampleStream::TImpl {
 public:
  explicit TImpl(const TSampleOptions& options) : Series(Checked(options)) {}
  TSampleSeries Series;
};

TSampleStream::TSampleStream(const TSampleOptions& options)
    : Impl_(std::make_unique<TImpl>(options)) {}
TSampleStream::~TSampleStream() = default;
TSampleStream::TSampleStream(TSampleStream&&) noexcept = default;
TSampleStream& TSampleStream::operator=(TSampleStream&&) noexcept = default;

std::size_t TSampleStream::SampleSize() const { return Impl_->Series.SampleSize(); }

TSample TSampleStream::Next() { return std::move(Next(1, 1).front()); }

std::vector<TSample> TSampleStream::Next(std::size_t count, int jobs) {
  const std::size_t n = SampleSize();
  std::vector<double> values(count * n * 3);
  Impl_->Series.Next(count, jobs, values.data());
  std::vector<TSample> samples(count);
  const double* v = values.data();
  for (TSample& sample : samples) {
    sample.resize(n);
    for (TPlacedCircle& c : sample) {
      c = {v[0], v[1], v[2]};
      v += 3;
    }
  }
  return samples;
}

TSample Sample(const TSampleOptions& options) { return TSampleStream(options).Next(); }

const char* LibraryVersion() { return SAMPLEGEN_VERSION; }

}  // namespace samplegen
