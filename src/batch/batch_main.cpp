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
#include <exception>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_progress.h"
#include "batch/batch_run.h"
#include "batch/batch_writer.h"
#include "batch/sample_files.h"
#include "samplegen/samplegen.h"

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

// Ctrl+C and kill end the run between two circles, so the progress line can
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
               samplegen::PrintableWord(files.FailedPath()).c_str(), std::strerror(files.Error()));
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

// Fills the sample's radii from the file named; false, with the message
// written, when it cannot be read or is no radius list.
bool LoadRadii(TOptions& o) {
  const std::string shown =
      o.RadiusFile == "-" ? "standard input" : samplegen::PrintableWord(o.RadiusFile);
  std::string text;
  int error = 0;
  if (!ReadRadiusFile(o.RadiusFile, text, error)) {
    std::fprintf(stderr, "samplegen-batch: --radius-file: %s: %s\n", shown.c_str(),
                 std::strerror(error));
    return false;
  }
  try {
    o.Sample.SetRadii(samplegen::ReadRadii(text));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "samplegen-batch: --radius-file: %s: %s\n", shown.c_str(), e.what());
    return false;
  }
  return true;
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
    return WriteText(std::string("samplegen-batch ") + SAMPLEGEN_VERSION + "\n");
  }

  if (!parsed.Options.RadiusFile.empty() && !LoadRadii(parsed.Options)) return 2;
  const TOptions& o = parsed.Options;
  // The options were checked as they were read: the stream takes them as
  // they are, the skip at once whatever its length.
  samplegen::TSampleStream stream(o.Sample);
  if (!o.Sample.Seed()) std::fprintf(stderr, "seed %u\n", stream.Seed());

  TFdWriter out(STDOUT_FILENO);
  TSampleFiles files(o.OutputDir);
  const bool toFiles = !o.OutputDir.empty();
  if (toFiles && !files.Open()) return FileError("cannot make ", files);
  bool fileFailed = false;
  const bool showProgress = !o.Quiet && ::isatty(STDERR_FILENO) == 1;
  TProgress progress(STDERR_FILENO, static_cast<long>(o.Samples), showProgress, "samples");
  // Files are numbered in the seed's stream: the first of this run follows
  // the skipped ones.
  const unsigned long long skipped = stream.Position();
  TRunHooks hooks;
  hooks.Deliver = [&](const std::vector<std::string>& samples, unsigned long long first) {
    for (std::size_t i = 0; i < samples.size() && Interrupted == 0; ++i) {
      const unsigned long long index = first + i;
      if (toFiles) {
        const unsigned long long number = skipped + index + 1;
        if (!files.Write(SampleFileName(number, o.Format, o.Contacts), samples[i])) {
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
  hooks.Tick = [&](unsigned long long done) {
    progress.Update(static_cast<long>(done));
    return Interrupted == 0;
  };
  CatchInterrupts();
  try {
    RunSamples(stream, o, o.Jobs > 0 ? o.Jobs : samplegen::DefaultJobs(), hooks);
  } catch (const std::exception& e) {
    // What the machine refused (a thread that cannot start, memory), once
    // every thread of the run has stopped; what was written stays written.
    progress.Clear();
    out.Flush();
    std::fprintf(stderr, "samplegen-batch: the run cannot go on: %s\n", e.what());
    return 1;
  }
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
