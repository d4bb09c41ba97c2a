/*
 * Turns argv into a TParsed. ParseOptions walks the words with getopt_long; a numeric value goes
 * through Value, which hands it to the library's ReadNumber and turns a refusal into EUsage. The
 * loop collects settings and notes which were given, and combinations are judged only after it, so
 * the order in which options are typed does not matter to those checks. LongName leads from an
 * option's code back to its name for messages. SampleFileName uses the same name table as
 * --format, so a file's suffix is the word that option takes.
 */
#include "batch/batch_options.h"

#include <getopt.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "samplegen/settings.h"

namespace samplegen::batch {

// The ranges and defaults in this text are plain words: nothing ties them to the library's checks
// or to the defaults in TOptions, so a change there has to be repeated here. The extern
// declaration in the header gives this constant external linkage; without it, a const at namespace
// scope would be local to this file.
const char* const UsageText =
    "Usage: samplegen-batch [options]\n"
    "Draws random samples of circle centres: N non-overlapping circles with normally\n"
    "distributed radii, packed greedily around the origin. Each sample is printed as\n"
    "one line per circle, X<TAB>Y, in placement order; samples are separated by an\n"
    "empty line.\n"
    "\n"
    "  -n, --size N        sample size, 1..1000000 (default 10)\n"
    "  -m, --mean M        mean radius, 0.01..5 (default 2)\n"
    "  -v, --variance V    variance of the radius, 0..5 (default 0.5)\n"
    "  -a, --accuracy P    accuracy, whole number 0 (poor) ..6 (good) (default 3)\n"
    "      --method M      sweep (the default: the nearest free spot a sweep of\n"
    "                      directions finds, at the accuracy's step) or continuous\n"
    "                      (the free point nearest the origin, touching its\n"
    "                      neighbours; not with --accuracy)\n"
    "      --radius-file F place the radii of file F (- for standard input) in\n"
    "                      order instead: one a line, -100..100, decimal point;\n"
    "                      each sample gives them fresh start angles\n"
    "  -s, --seed S        seed, 0..4294967295 (default: one drawn from the\n"
    "                      system's entropy, printed on standard error as 'seed S')\n"
    "  -k, --samples K     number of samples, 1..1000000 (default 1)\n"
    "      --skip K        start after the first K samples of the seed's stream,\n"
    "                      0..1000000000000000 (default 0), at once whatever K,\n"
    "                      so that runs split into shards join up\n"
    "  -j, --jobs J        place samples on J threads, 1..256 (default: one per\n"
    "                      hardware thread); the output is the same for every J\n"
    "  -r, --radii         add each circle's radius as a third column\n"
    "  -c, --decimal-comma\n"
    "                      write decimal commas instead of points\n"
    "      --contacts      write each sample's touching pairs instead, I<TAB>J a\n"
    "                      line (I < J, circles numbered from 1 in placement\n"
    "                      order): the pairs whose gap |C_I - C_J| - R_I - R_J is\n"
    "                      at most 2^-30 of the sample's size, its largest\n"
    "                      |X| + |Y| + |R|; csv: the header i,j; files\n"
    "                      contacts-0001.tsv, ... (not with --trace, --radii,\n"
    "                      --decimal-comma or --format svg)\n"
    "  -t, --trace         print start angle, radius, X and Y of each circle as\n"
    "                      hexadecimal floats instead (not with --radii or\n"
    "                      --decimal-comma)\n"
    "  -f, --format F      tsv (the default), csv (a header line x,y or x,y,r,\n"
    "                      then the lines, decimal points) or svg (one SVG\n"
    "                      document a sample, coordinates written exactly)\n"
    "  -o, --output-dir D  write each sample to its own file in D (made if\n"
    "                      missing): sample-0001.tsv, ..., numbered in the\n"
    "                      seed's stream; svg needs it for more than one sample\n"
    "  -q, --quiet         no progress line on a terminal\n"
    "  -h, --help          show this help\n"
    "      --version       show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when standard output cannot be written or the\n"
    "run cannot go on (a thread that cannot start), 2 for a bad command line.\n"
    "SIGINT and SIGTERM end a run between two circles, by the same signal.\n";

namespace {

// Codes for the options without a short letter. They start above the range of a byte, so in the
// switch they cannot collide with a letter, ':' or '?'.
enum : int { OptSkip = 256, OptVersion, OptRadiusFile, OptMethod, OptContacts };

// The formats' names, in the order of TFormat.
constexpr std::string_view FormatNames[] = {"tsv", "csv", "svg"};

// A null flag pointer makes getopt_long return the last field, so --size and -n both arrive as 'n'
// and share one case. The row of nulls ends the table for getopt_long; the range-for loops below
// do reach it, hence their tests for a null name.
constexpr option LongOptions[] = {
    {"size", required_argument, nullptr, 'n'},
    {"mean", required_argument, nullptr, 'm'},
    {"variance", required_argument, nullptr, 'v'},
    {"accuracy", required_argument, nullptr, 'a'},
    {"seed", required_argument, nullptr, 's'},
    {"samples", required_argument, nullptr, 'k'},
    {"skip", required_argument, nullptr, OptSkip},
    {"jobs", required_argument, nullptr, 'j'},
    {"radii", no_argument, nullptr, 'r'},
    {"decimal-comma", no_argument, nullptr, 'c'},
    {"trace", no_argument, nullptr, 't'},
    {"quiet", no_argument, nullptr, 'q'},
    {"format", required_argument, nullptr, 'f'},
    {"output-dir", required_argument, nullptr, 'o'},
    {"radius-file", required_argument, nullptr, OptRadiusFile},
    {"method", required_argument, nullptr, OptMethod},
    {"contacts", no_argument, nullptr, OptContacts},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, OptVersion},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes getopt report a missing value as ':' rather than '?'.
constexpr const char* ShortOptions = ":n:m:v:a:s:k:j:f:o:rctqh";

// The long name of an option, for messages, whatever form was typed.
std::string LongName(int val) {
  for (const option& o : LongOptions) {
    if (o.name != nullptr && o.val == val) return std::string("--") + o.name;
  }
  // Reached for a letter that has no row in the table, such as the x of an unknown -x; it may be
  // any byte the user typed, so it passes through PrintableWord.
  return "-" + PrintableWord(std::string(1, static_cast<char>(val)));
}

// A setting's value, read and checked by the library (whole settings as
// whole numbers; each fits a double exactly), or EUsage with its words.
double Value(int val, TSetting setting, const char* text) {
  try {
    return ReadNumber(setting, text, LongName(val));
  } catch (const std::invalid_argument& e) {
    // Only invalid_argument is turned into a usage error; other exceptions pass through. EUsage
    // does not derive from std::exception, so a handler for that type does not catch it.
    throw EUsage{e.what()};
  }
}

}  // namespace

// Pads the number to four digits but never cuts it: 7 in Tsv gives sample-0007.tsv, 12345 gives
// sample-12345.tsv. Names therefore sort in number order only up to 9999.
std::string SampleFileName(unsigned long long number, TFormat format, bool contacts) {
  std::string digits = std::to_string(number);
  // The test also guards the subtraction, which is unsigned and would wrap for five digits or
  // more.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return (contacts ? "contacts-" : "sample-") + digits + "." +
         std::string(FormatNames[static_cast<int>(format)]);
}

// Throws at the first bad word, so a caller never gets half-read options. A repeated option
// overwrites the earlier one: -j 2 -j 4 leaves Jobs at 4. As getopt's state is global, two threads
// must not parse at once.
TParsed ParseOptions(int argc, char** argv) {
  TParsed parsed;
  TOptions& o = parsed.Options;
  // Help and version are only noted during the loop, so a bad word elsewhere still counts: --help
  // --format x ends in EUsage.
  bool help = false;
  bool version = false;
  // Whether an option was given cannot be read back from the settings, since --size 10 looks just
  // like the default.
  bool sizeGiven = false;
  bool meanGiven = false;  // or the variance
  bool accuracyGiven = false;
  // getopt keeps its place in globals: start afresh, and keep its own
  // messages off standard error (ours name the option the same way for
  // every form).
  optind = 0;
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, ShortOptions, LongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'n':
        o.Sample.SetSize(static_cast<int>(Value(c, TSetting::Size, optarg)));
        sizeGiven = true;
        break;
      case 'm':
        o.Sample.SetMean(Value(c, TSetting::Mean, optarg));
        meanGiven = true;
        break;
      case 'v':
        o.Sample.SetVariance(Value(c, TSetting::Variance, optarg));
        meanGiven = true;
        break;
      case 'a':
        o.Sample.SetAccuracy(static_cast<int>(Value(c, TSetting::Accuracy, optarg)));
        accuracyGiven = true;
        break;
      // A method is a word, not a number, so it cannot go through Value and needs its own step
      // from invalid_argument to EUsage.
      case OptMethod: try { o.Sample.SetMethod(ReadMethod(optarg, "--method"));
        } catch (const std::invalid_argument& e) {
          throw EUsage{e.what()};
        }
        break;
      case OptContacts: o.Contacts = true; break;
      case 's':
        // Read as a signed number, so "-0" is 0 here as for every other option.
        o.Sample.SetSeed(static_cast<std::uint32_t>(Value(c, TSetting::Seed, optarg)));
        break;
      case 'k': o.Samples = static_cast<long long>(Value(c, TSetting::Samples, optarg)); break;
      case OptSkip:
        // The largest skip, 10^15, is below 2^53 (about 9 * 10^15), up to which a double holds
        // every whole number, so the way through double loses nothing.
        o.Sample.SetSkip(static_cast<long long>(Value(c, TSetting::Skip, optarg)));
        break;
      case 'j': o.Jobs = static_cast<int>(Value(c, TSetting::Jobs, optarg)); break;
      case OptRadiusFile:
        // An empty RadiusFile means normal radii, so an empty word let through would drop the
        // option without a message.
        if (*optarg == '\0') throw EUsage{"--radius-file needs a file, or - for standard input"};
        o.RadiusFile = optarg;
        break;
      case 'r': o.Radii = true; break;
      case 'c': o.DecimalComma = true; break;
      case 't': o.Trace = true; break;
      case 'q': o.Quiet = true; break;
      case 'f': {
        const auto known =
            std::find(std::begin(FormatNames), std::end(FormatNames), std::string_view(optarg));
        if (known == std::end(FormatNames)) {
          throw EUsage{"--format takes tsv, csv or svg, not '" + PrintableWord(optarg) + "'"};
        }
        // The index in the table is the enum's value: csv, found at index 1, becomes TFormat::Csv.
        // A new format must take the same place in both.
        o.Format = static_cast<TFormat>(known - std::begin(FormatNames));
        break;
      }
      case 'o':
        // Empty stands for standard output in OutputDir, so an empty word, say from an unset shell
        // variable, must stop here.
        if (*optarg == '\0') throw EUsage{"--output-dir needs a folder"};
        o.OutputDir = optarg;
        break;
      case 'h': help = true; break;
      case OptVersion: version = true; break;
      // For a missing value optopt holds the option's code, so a final -n and a final --size both
      // report "--size needs a value".
      case ':': throw EUsage{LongName(optopt) + " needs a value"};
      default: {
        // optopt names an unknown short option, or a flag given a value
        // ("--trace=1"); for an unknown long option or an ambiguous
        // abbreviation it is 0 and only the word itself tells.
        const std::string word(argv[optind - 1]);
        if (optopt != 0 && word.starts_with("--"))
          throw EUsage{LongName(optopt) + " takes no value"};
        if (optopt != 0) throw EUsage{"unknown option '" + LongName(optopt) + "'"};
        // Cuts off "=value", which would keep the word from matching a table name: --foo=3 is
        // looked up as --foo.
        const std::string name = PrintableWord(word.substr(0, word.find('=')));
        int matches = 0;
        for (const option& known : LongOptions) {
          // getopt_long accepts a long name shortened to any unique beginning, so the table names
          // that start with the word are counted: --s fits --size, --seed, --samples and --skip,
          // four matches, and is called ambiguous; --foo fits none and is unknown.
          if (known.name != nullptr && ("--" + std::string(known.name)).starts_with(name)) {
            ++matches;
          }
        }
        throw EUsage{(matches > 1 ? "ambiguous option '" : "unknown option '") + name + "'"};
      }
    }
  }
  // GNU getopt_long by default moves operands behind the options, so the first one stands at
  // optind wherever it was typed.
  if (optind < argc) {
    throw EUsage{"unexpected operand '" + PrintableWord(argv[optind]) + "'"};
  }
  // Help goes before version, and both before the checks of combinations: --help --trace --radii
  // shows the help. The chain reports only the first conflict it meets.
  if (help) {
    parsed.Action = TAction::Help;
  } else if (version) {
    parsed.Action = TAction::Version;
  } else if (accuracyGiven && o.Sample.Method() == TMethod::Continuous) {
    // The method looked at is the one that stands after the whole line is read. Giving --accuracy
    // is refused even with its default value.
    throw EUsage{"--method continuous has no step: --accuracy does not apply"};
  } else if (o.Contacts && (o.Trace || o.Radii || o.DecimalComma)) {
    throw EUsage{
        "--contacts writes pairs of circle numbers; --trace, --radii and "
        "--decimal-comma do not apply"};
  } else if (o.Contacts && o.Format == TFormat::Svg) {
    throw EUsage{"--contacts writes pairs of circle numbers; --format svg does not apply"};
  } else if (o.Trace && (o.Radii || o.DecimalComma)) {
    throw EUsage{"--trace writes hexadecimal floats; --radii and --decimal-comma do not apply"};
  } else if (o.Trace && o.Format != TFormat::Tsv) {
    // An explicit --format tsv passes, as it leaves the same value as the default.
    throw EUsage{"--trace writes its own lines; --format does not apply"};
  } else if (o.DecimalComma && o.Format == TFormat::Csv) {
    throw EUsage{"--decimal-comma does not go with --format csv, whose commas part the fields"};
  } else if (o.DecimalComma && o.Format == TFormat::Svg) {
    throw EUsage{"--decimal-comma does not apply to --format svg"};
  } else if (!o.RadiusFile.empty() && (sizeGiven || meanGiven)) {
    // Mean and variance share one flag, hence the joint wording; when the size was given too, only
    // --size is named.
    throw EUsage{std::string("--radius-file gives the radii; ") +
                 (sizeGiven ? "--size does" : "--mean and --variance do") + " not apply"};
  } else if (o.Format == TFormat::Svg && o.OutputDir.empty() && o.Samples > 1) {
    // A single drawing may go to standard output, but several in a row would not form one valid
    // document.
    throw EUsage{"--format svg writes one document: give --output-dir for more than one sample"};
  }
  return parsed;
}

}  // namespace samplegen::batch
