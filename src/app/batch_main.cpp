// samplegen-batch: the window's sample generator for scripts. It draws
// reproducible samples from a seed and writes their centres to standard
// output, or one file a sample into a folder; the only file it reads is a
// list of radii, when it is given one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
#include "app/sample_checks.h"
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

// A radius file is read whole, up to this: far more than the longest list
// takes in any sane layout, and a bound on what a wrong file can cost.
constexpr std::size_t RadiusFileMax = 64u << 20;

// The text of a radius file, or false with errno's reason; "-" is standard
// input.
bool ReadRadiusFile(const std::string& path, std::string& text, int& error) {
  const bool stdinput = path == "-";
  const int fd = stdinput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  char buf[1 << 16];
  error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > RadiusFileMax) {
      error = EFBIG;
      break;
    }
  }
  if (!stdinput) ::close(fd);
  return error == 0;
}

// Fills GivenRadii from the file named; false, with the message written,
// when it cannot be read or is no radius list.
bool LoadRadii(TOptions& o) {
  const std::string shown =
      o.RadiusFile == "-" ? "standard input" : samplegen::EscapedArgument(o.RadiusFile);
  std::string text;
  int error = 0;
  if (!ReadRadiusFile(o.RadiusFile, text, error)) {
    std::fprintf(stderr, "samplegen-batch: --radius-file: %s: %s\n", shown.c_str(),
                 std::strerror(error));
    return false;
  }
  try {
    o.GivenRadii = samplegen::ParseRadii(text);
  } catch (const samplegen::EBadRadii& e) {
    std::fprintf(stderr, "samplegen-batch: --radius-file: %s: %s\n", shown.c_str(),
                 e.Message.c_str());
    return false;
  }
  return true;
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

  if (!parsed.Options.RadiusFile.empty() && !LoadRadii(parsed.Options)) return 2;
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
