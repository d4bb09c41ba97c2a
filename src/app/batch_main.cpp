// samplegen-batch: the window's sample generator for scripts. It draws
// reproducible samples from a seed and writes their centres to standard
// output, or one file a sample into a folder; it reads no files.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_progress.h"
#include "app/batch_run.h"
#include "app/batch_writer.h"
#include "app/escaped_argument.h"
#include "app/sample_files.h"
#include "app/version.h"
#include "generation/random_stream.h"

namespace {

using namespace samplegen::batch;

int WriteError(int error) {
  std::fprintf(stderr, "samplegen-batch: write error: %s\n", std::strerror(error));
  return 1;
}

// A text written whole, for --help and --version.
int WriteText(const std::string& text) {
  TFdWriter out(STDOUT_FILENO);
  return out.Put(text) && out.Flush() ? 0 : WriteError(out.Error());
}

// The signal that asked the run to end, or 0.
volatile std::sig_atomic_t Interrupted = 0;

extern "C" void OnInterrupt(int signal) { Interrupted = signal; }

// Ctrl+C and kill end the run between two samples, so the progress line can
// be cleared first; a signal ignored at start (nohup, a background job)
// stays ignored.
void CatchInterrupts() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

// A file of the output folder that could not be made or written.
int FileError(const char* what, const TSampleFiles& files) {
  std::fprintf(stderr, "samplegen-batch: %s%s: %s\n", what,
               samplegen::EscapedArgument(files.FailedPath()).c_str(),
               std::strerror(files.Error()));
  return 1;
}

int DefaultJobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(std::min(n, 256u));
}

}  // namespace

int main(int argc, char** argv) {
  TParsed parsed;
  try {
    parsed = ParseOptions(argc, argv);
  } catch (const EUsage& e) {
    std::fprintf(stderr, "samplegen-batch: %s (see --help)\n", e.Message.c_str());
    return 2;
  }
  if (parsed.Action == TAction::Help) return WriteText(UsageText);
  if (parsed.Action == TAction::Version) {
    return WriteText(std::string("samplegen-batch ") + samplegen::Version + "\n");
  }

  const TOptions& o = parsed.Options;
  const std::uint32_t seed = o.HaveSeed ? o.Seed : samplegen::ClockSeed();
  if (!o.HaveSeed) std::fprintf(stderr, "seed %u\n", seed);

  TFdWriter out(STDOUT_FILENO);
  TSampleFiles files(o.OutputDir);
  const bool toFiles = !o.OutputDir.empty();
  if (toFiles && !files.Open()) return FileError("cannot make ", files);
  bool fileFailed = false;
  const bool showProgress = !o.Quiet && ::isatty(STDERR_FILENO) == 1;
  TProgress skipping(STDERR_FILENO, o.Skip, showProgress, "skipped");
  TProgress progress(STDERR_FILENO, o.Samples, showProgress, "samples");
  TRunHooks hooks;
  hooks.Skipped = [&](long done) {
    if (done < o.Skip) {
      skipping.Update(done);
    } else {
      skipping.Clear();
      progress.Restart();
    }
    return Interrupted == 0;
  };
  hooks.Deliver = [&](const std::vector<std::string>& samples, long first) {
    for (std::size_t i = 0; i < samples.size() && Interrupted == 0; ++i) {
      const long index = first + static_cast<long>(i);
      if (toFiles) {
        const long number = o.Skip + index + 1;
        if (!files.Write(SampleFileName(number, o.Format), samples[i])) {
          fileFailed = true;
          return false;
        }
        continue;
      }
      // Samples on one stream are parted by an empty line.
      if (index > 0 && !out.Put("\n")) return false;
      if (!out.Put(samples[i])) return false;
    }
    return Interrupted == 0;
  };
  hooks.Tick = [&](long done) {
    progress.Update(done);
    return Interrupted == 0;
  };
  CatchInterrupts();
  RunSamples(o, seed, o.Jobs > 0 ? o.Jobs : DefaultJobs(), hooks);
  skipping.Clear();
  progress.Clear();
  if (Interrupted != 0) {
    // End by the signal, as the caller expects of an interrupted command.
    const int signal = Interrupted;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  if (fileFailed) return FileError("write error: ", files);
  out.Flush();
  return out.Failed() ? WriteError(out.Error()) : 0;
}
