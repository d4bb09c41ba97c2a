"""The Python module against samplegen-batch: the same doubles for the same
settings, the same words for settings out of range."""

import ast
import inspect
import os
import re
import signal
import subprocess
import sys

import numpy as np
import pytest

import samplegen

BATCH = os.environ["SAMPLEGEN_BATCH"]


def batch(*args, stdin=None):
    return subprocess.run([BATCH, *args], input=stdin, capture_output=True, text=True)


def traced(*args, stdin=None):
    """The batch's exact doubles as an array (samples, circles, 3): x, y, r."""
    run = batch("--trace", *args, stdin=stdin)
    assert run.returncode == 0, run.stderr
    samples = []
    for block in run.stdout.split("\n\n"):
        rows = []
        for line in block.splitlines():
            _angle, r, x, y = (float.fromhex(w) for w in line.split())
            rows.append((x, y, r))
        samples.append(rows)
    return np.array(samples, dtype=np.float64)


def assert_same_bits(got, expected):
    assert got.dtype == np.float64 and got.shape == expected.shape
    # Bit for bit: -0.0 is not 0.0 here.
    assert np.array_equal(got.view(np.uint64), expected.view(np.uint64))


@pytest.mark.parametrize(
    "kwargs, args",
    [
        pytest.param(dict(seed=42), ["-s", "42"], id="defaults"),
        pytest.param(dict(size=80, mean=5, variance=5, accuracy=3, seed=42, samples=3),
                     ["-s", "42", "-n", "80", "-m", "5", "-v", "5", "-a", "3", "-k", "3"],
                     id="window-largest"),
        pytest.param(dict(size=300, mean=1.5, variance=0.3, accuracy=5, seed=7, samples=2,
                          skip=3, jobs=2),
                     ["-s", "7", "-n", "300", "-m", "1.5", "-v", "0.3", "-a", "5", "-k", "2",
                      "--skip", "3"], id="beyond-the-window"),
        pytest.param(dict(size=60, mean=3, variance=2, method="continuous", seed=5, samples=2),
                     ["-s", "5", "-n", "60", "-m", "3", "-v", "2", "--method", "continuous",
                      "-k", "2"], id="continuous"),
    ],
)
def test_sample_gives_the_batchs_doubles(kwargs, args):
    assert_same_bits(samplegen.sample(**kwargs), traced(*args))


def test_place_gives_the_batchs_doubles_for_a_radius_list():
    radii = [3, 0, -1.5, 2.25, 0.5, -4, 1, 1, 1]
    text = "".join(f"{r!r}\n" for r in radii)
    expected = traced("-s", "11", "-a", "4", "-k", "3", "--radius-file", "-", stdin=text)
    assert_same_bits(samplegen.place(radii, accuracy=4, seed=11, samples=3), expected)
    # The default accuracy is the batch's.
    assert_same_bits(samplegen.place(radii, seed=11),
                     traced("-s", "11", "--radius-file", "-", stdin=text))
    # A numpy array of another type is taken as its values.
    assert_same_bits(samplegen.place(np.array(radii, dtype=np.float32) * 1, accuracy=4, seed=11,
                                     samples=3), expected)


def test_threads_and_skip_give_the_same_stream():
    one = samplegen.sample(size=40, mean=3, variance=2, seed=5, samples=7, jobs=1)
    for jobs in (2, 3, 7, 32):
        assert_same_bits(samplegen.sample(size=40, mean=3, variance=2, seed=5, samples=7,
                                          jobs=jobs), one)
    assert_same_bits(samplegen.sample(size=40, mean=3, variance=2, seed=5, samples=2, skip=5),
                     one[5:])


def test_without_a_seed_every_sample_is_a_packing():
    # Whatever the clock gives: the first circle at the origin, none overlapping.
    c = samplegen.sample(size=50, mean=2, variance=0.5)[0]
    assert (c[0, 0], c[0, 1]) == (0.0, 0.0)
    d = np.hypot(c[:, None, 0] - c[None, :, 0], c[:, None, 1] - c[None, :, 1])
    gap = d - (c[:, None, 2] + c[None, :, 2])
    np.fill_diagonal(gap, 0)
    assert gap.min() >= -1e-9


# Each bad value, with the batch option that takes the same value.
BAD = [
    pytest.param(dict(size=0), ["--size", "0"], id="size-zero"),
    pytest.param(dict(size=1000001), ["--size", "1000001"], id="size-too-large"),
    pytest.param(dict(mean=0.001), ["--mean", "0.001"], id="mean-too-small"),
    pytest.param(dict(variance=-1.5), ["--variance", "-1.5"], id="variance-negative"),
    pytest.param(dict(mean=float("nan")), ["--mean", "nan"], id="mean-nan"),
    pytest.param(dict(accuracy=7), ["--accuracy", "7"], id="accuracy-seven"),
    pytest.param(dict(seed=2**32), ["--seed", "4294967296"], id="seed-too-large"),
    pytest.param(dict(samples=0), ["--samples", "0"], id="samples-zero"),
    pytest.param(dict(skip=-1), ["--skip", "-1"], id="skip-negative"),
    pytest.param(dict(skip=10**15 + 1), ["--skip", str(10**15 + 1)], id="skip-one-past"),
    pytest.param(dict(skip=10**20), ["--skip", str(10**20)], id="skip-past-64-bits"),
    pytest.param(dict(jobs=0), ["--jobs", "0"], id="jobs-zero"),
    pytest.param(dict(jobs=257), ["--jobs", "257"], id="jobs-too-many"),
]


@pytest.mark.parametrize("kwargs, args", BAD)
def test_bad_settings_raise_value_error_in_the_batchs_words(kwargs, args):
    run = batch(*args)
    assert run.returncode == 2
    words = re.fullmatch(r"samplegen-batch: --(.*) \(see --help\)\n", run.stderr).group(1)
    # The batch quotes what was typed; Python shows the number itself.
    words = re.sub(r", not '(.*)'$", r", not \1", words)
    with pytest.raises(ValueError) as raised:
        samplegen.sample(**kwargs)
    assert str(raised.value) == words
    # A stream takes its settings, and its samples' settings, alike.
    stream_kwargs = {k: v for k, v in kwargs.items() if k not in ("samples", "jobs")}
    with pytest.raises(ValueError) as raised:
        samplegen.Stream(**stream_kwargs).sample(**{k: v for k, v in kwargs.items()
                                                     if k in ("samples", "jobs")})
    assert str(raised.value) == words


@pytest.mark.parametrize(
    "radii, error, message",
    [
        pytest.param([], ValueError, "radii takes 1 to 1000000 radii, not 0", id="empty"),
        pytest.param([1, float("inf")], ValueError,
                     "radii[1] takes a number from -100 to 100, not inf", id="infinite"),
        pytest.param([1, 2, 100.5], ValueError,
                     "radii[2] takes a number from -100 to 100, not 100.5", id="too-large"),
        pytest.param([1] * 1000001, ValueError, "radii takes 1 to 1000000 radii, not 1000001",
                     id="too-many"),
        pytest.param([[1, 2]], TypeError, "radii takes a sequence of numbers, one radius each, "
                     "not 2-dimensional int64", id="nested"),
        pytest.param(["1", "2"], TypeError, "radii takes a sequence of numbers, one radius each, "
                     "not 1-dimensional <U1", id="words"),
        pytest.param([True, False], TypeError, "radii takes a sequence of numbers, one radius "
                     "each, not 1-dimensional bool", id="booleans"),
        pytest.param("12", TypeError, "radii takes a sequence of numbers, not str", id="text"),
        pytest.param(None, TypeError, "radii takes a sequence of numbers, not None", id="none"),
    ],
)
def test_bad_radius_lists_raise_one_line(radii, error, message):
    with pytest.raises(error, match=f"^{re.escape(message)}$"):
        samplegen.place(radii, seed=1)


# A wrong type: TypeError in one line, nothing taken by coercion.
@pytest.mark.parametrize(
    "call, message",
    [
        pytest.param(lambda: samplegen.sample(seed=1.5), "seed takes a whole number, not float 1.5",
                     id="seed-float"),
        pytest.param(lambda: samplegen.sample(size="5"), "size takes a whole number, not str '5'",
                     id="size-text"),
        pytest.param(lambda: samplegen.sample(size=True), "size takes a whole number, not bool True",
                     id="size-bool"),
        pytest.param(lambda: samplegen.sample(mean="2"), "mean takes a number, not str '2'",
                     id="mean-text"),
        pytest.param(lambda: samplegen.sample(variance=None), "variance takes a number, not "
                     "NoneType None", id="variance-none"),
        pytest.param(lambda: samplegen.sample(skip=1.5), "skip takes a whole number, not float 1.5",
                     id="skip-float"),
        pytest.param(lambda: samplegen.sample(jobs=2.0), "jobs takes a whole number, not float 2.0",
                     id="jobs-float"),
        pytest.param(lambda: samplegen.sample(progress=3), "progress takes a callable or None, "
                     "not int", id="progress-int"),
        pytest.param(lambda: samplegen.sample(n=5),
                     "sample() got an unexpected keyword argument 'n'", id="unknown-keyword"),
        pytest.param(lambda: samplegen.sample(80, 5, 5), "sample() takes from 0 to 1 positional "
                     "arguments but 3 were given", id="settings-positional"),
        pytest.param(lambda: samplegen.place([1], 3), "place() takes 1 positional argument but 2 "
                     "were given", id="accuracy-positional"),
        pytest.param(lambda: samplegen.Stream(seed=1).jump(True),
                     "jump takes a whole number, not bool True", id="jump-bool"),
        pytest.param(lambda: samplegen.sample(method=1), "method takes a str, not int 1",
                     id="method-int"),
        pytest.param(lambda: samplegen.contacts(np.zeros((2, 4, 3))),
                     "contacts takes one sample, an array of shape (circles, 3), not shape "
                     "(2, 4, 3) of float64", id="contacts-of-several-samples"),
    ],
)
def test_a_wrong_type_raises_type_error_in_one_line(call, message):
    with pytest.raises(TypeError) as raised:
        call()
    assert str(raised.value) == message


def settings_table():
    """tests/data/settings.csv, the table the C++ tests read too."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "settings.csv")
    with open(path) as f:
        rows = [line.strip().split(",") for line in f if line.strip() and line[0] != "#"]
    return {name: (default, float(lo), float(hi), whole == "1")
            for name, default, lo, hi, whole in rows[1:]}


def test_each_default_and_bound_is_the_tables():
    table = settings_table()
    parameters = inspect.signature(samplegen.sample).parameters
    for name, (default, lo, hi, whole) in table.items():
        if name in parameters:
            expected = None if default == "-" else (int(default) if whole else float(default))
            if name == "accuracy":
                # None stands for the default, as only the sweep takes one.
                assert parameters[name].default is None
                assert_same_bits(samplegen.sample(seed=1), samplegen.sample(seed=1,
                                                                            accuracy=expected))
                continue
            assert parameters[name].default == expected, name
        below, above = (lo - 1, hi + 1) if whole else (np.nextafter(lo, -np.inf),
                                                       np.nextafter(hi, np.inf))
        if whole:
            lo, hi, below, above = int(lo), int(hi), int(below), int(above)
        if name == "radius":
            take = lambda v: samplegen.Stream(radii=[v])  # noqa: E731
        elif name in ("samples", "jobs"):
            # Only the cheap end is placed: 10**6 samples would take a while.
            take = lambda v, n=name: samplegen.Stream(size=1, seed=1).sample(  # noqa: E731
                **{n: v, "samples" if n == "jobs" else "jobs": 1})
        else:
            take = lambda v, n=name: samplegen.Stream(**{n: v})  # noqa: E731
        for value in (below, above):
            with pytest.raises(ValueError):
                take(value)
        take(lo)
        if name != "samples":
            take(hi)
    assert samplegen.Stream(size=1, seed=1).sample(1, jobs=256).shape == (1, 1, 3)


# The batch takes and refuses the same values at every bound.
def test_each_bound_is_the_batchs():
    options = {"size": "--size", "mean": "--mean", "variance": "--variance",
               "accuracy": "--accuracy", "seed": "--seed", "samples": "--samples",
               "skip": "--skip", "jobs": "--jobs"}
    for name, (_, lo, hi, whole) in settings_table().items():
        if name not in options:
            continue
        shown = (lambda v: str(int(v))) if whole else repr
        for value, taken in ((lo, True), (hi, True), (lo - (1 if whole else 1e-4), False),
                             (hi + (1 if whole else 1e-4), False)):
            # --help after every check: nothing is placed.
            run = batch(options[name], shown(value), "--help")
            assert (run.returncode == 0) == taken, (name, value, run.stderr)


def test_signatures_defaults_and_stubs_agree():
    # accuracy=None stands for 3, as only the sweep takes one.
    defaults = {"size": 10, "mean": 2.0, "variance": 0.5, "accuracy": None, "seed": None,
                "samples": 1, "skip": 0, "jobs": None, "progress": None, "radii": None}
    # The defaults are the batch's: no option at all gives samples of these.
    assert_same_bits(samplegen.sample(seed=3, samples=2),
                     samplegen.sample(10, mean=2.0, variance=0.5, accuracy=3, seed=3, samples=2))
    with open(os.path.join(os.path.dirname(samplegen.__file__), "__init__.pyi")) as f:
        stub = ast.parse(f.read())
    stubbed = {}
    for node in ast.walk(stub):
        if isinstance(node, ast.FunctionDef):
            stubbed.setdefault(node.name, node)
    for name, function in (("sample", samplegen.sample), ("place", samplegen.place),
                           ("__init__", samplegen.Stream.__init__),
                           ("sample", samplegen.Stream.sample)):
        signature = inspect.signature(function)
        for p in signature.parameters.values():
            if p.name in defaults and p.default is not inspect.Parameter.empty:
                assert p.default == defaults[p.name], (name, p.name)
            if p.name != "self" and p.kind is not inspect.Parameter.POSITIONAL_OR_KEYWORD:
                assert p.kind is inspect.Parameter.KEYWORD_ONLY, (name, p.name)
    for name, function in (("sample", samplegen.sample), ("place", samplegen.place)):
        node = stubbed[name]
        stub_names = [a.arg for a in node.args.args + node.args.kwonlyargs]
        assert stub_names == list(inspect.signature(function).parameters), name
    assert os.path.exists(os.path.join(os.path.dirname(samplegen.__file__), "py.typed"))


@pytest.mark.parametrize(
    "kwargs, message",
    [
        pytest.param(dict(method="exact"), "method takes sweep or continuous, not 'exact'",
                     id="unknown"),
        pytest.param(dict(method="continuous", accuracy=3),
                     "method continuous has no step: accuracy does not apply", id="with-accuracy"),
    ],
)
def test_a_bad_method_raises_value_error(kwargs, message):
    for call in (samplegen.sample, samplegen.Stream, lambda **k: samplegen.place([1, 2], **k)):
        with pytest.raises(ValueError) as raised:
            call(**kwargs)
        assert str(raised.value) == message


def test_contacts_are_the_batchs_pairs_from_zero():
    # Variance 0.5 draws no radius below zero in any practical sample, and
    # only a circle of radius <= 0 can land free of every other.
    circles = samplegen.sample(300, mean=3, variance=0.5, method="continuous", seed=4)[0]
    assert (circles[:, 2] > 0).all()
    pairs = samplegen.contacts(circles)
    assert pairs.dtype == np.int64 and pairs.ndim == 2 and pairs.shape[1] == 2
    run = batch("-s", "4", "-n", "300", "-m", "3", "-v", "0.5", "--method", "continuous",
                "--contacts")
    assert run.returncode == 0, run.stderr
    expected = [[int(w) - 1 for w in line.split()] for line in run.stdout.splitlines()]
    assert pairs.tolist() == expected
    # Each circle after the first lands touching one placed before it.
    assert set(pairs[:, 1].tolist()) == set(range(1, 300))
    assert samplegen.contacts(samplegen.sample(19, mean=1, variance=0, method="continuous",
                                               seed=1)[0]).shape == (42, 2)


def test_every_parameter_is_documented():
    for function in (samplegen.sample, samplegen.place, samplegen.Stream,
                     samplegen.Stream.sample, samplegen.contacts):
        doc = inspect.getdoc(function)
        parameters = doc.split("Parameters\n----------\n")[1].split("\n\n")[0]
        for name in inspect.signature(function).parameters:
            if name != "self":
                assert re.search(rf"^{name}\b|, {name}\b", parameters, re.M), (function, name)
    assert "negative" in inspect.getdoc(samplegen.sample)
    assert "builtins" not in inspect.getdoc(samplegen.sample)


def test_the_readmes_example_runs():
    with open(os.environ["SAMPLEGEN_README"], encoding="utf-8") as f:
        readme = f.read()
    code = re.search(r"```python readme-example\n(.*?)```", readme, re.S).group(1)
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines()[0] == "(3, 80, 3)"
    code = re.search(r"```python readme-stream\n(.*?)```", readme, re.S).group(1)
    run = subprocess.run([sys.executable, "-c", "import samplegen\n" + code],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    seed, position = run.stdout.split()
    assert 0 <= int(seed) < 2**32 and position == "1000012"


def test_a_stream_continues_where_it_stopped():
    settings = dict(size=25, mean=3, variance=2, accuracy=4, seed=13)
    whole = samplegen.sample(samples=7, **settings)
    stream = samplegen.Stream(**settings)
    assert (stream.seed, stream.position, stream.size) == (13, 0, 25)
    assert_same_bits(stream.sample(2), whole[:2])
    assert stream.position == 2
    assert_same_bits(stream.sample(5, jobs=3), whole[2:])
    assert stream.position == 7


def test_a_jump_passes_over_samples_as_a_skip_does():
    stream = samplegen.Stream(size=30, seed=4, skip=10)
    assert stream.position == 10
    stream.jump(10**6)
    assert stream.position == 10**6 + 10
    assert_same_bits(stream.sample(), samplegen.sample(size=30, seed=4, skip=10**6 + 10))
    for bad in (-1, 10**15 + 1):
        with pytest.raises(ValueError, match=r"^jump takes a whole number from 0 to 1000000000000000"):
            stream.jump(bad)
    for bad in (2.0, True, "3"):
        with pytest.raises(TypeError, match=r"^jump takes a whole number, not "):
            stream.jump(bad)
    stream.jump(np.int64(0))  # any whole number Python knows
    assert stream.position == 10**6 + 11


def test_the_far_end_of_the_stream_is_the_batchs():
    far = samplegen.sample(size=80, seed=42, skip=10**15 - 1, samples=2)
    assert_same_bits(far, traced("-s", "42", "-n", "80", "--skip", str(10**15 - 1), "-k", "2"))
    assert_same_bits(samplegen.sample(size=80, seed=42, skip=10**15), far[1:])


def test_an_unseeded_stream_tells_the_seed_it_drew():
    # Whatever the seed: it is readable, and it gives the same samples again.
    stream = samplegen.Stream(size=30)
    got = stream.sample(2)
    assert 0 <= stream.seed < 2**32
    assert_same_bits(samplegen.sample(size=30, seed=stream.seed, samples=2), got)


def test_progress_sees_every_sample_and_what_it_raises_ends_the_call():
    seen = []
    samplegen.sample(size=20, seed=1, samples=40, jobs=2, progress=lambda d, t: seen.append((d, t)))
    assert seen and seen[-1] == (40, 40)
    assert seen == sorted(seen)

    def refuse(done, total):
        raise RuntimeError("enough")

    stream = samplegen.Stream(size=20, seed=1)
    with pytest.raises(RuntimeError, match="enough"):
        stream.sample(40, progress=refuse)
    assert stream.position == 0
    assert_same_bits(stream.sample(), samplegen.sample(size=20, seed=1))


def test_radii_do_not_go_with_size_mean_or_variance():
    with pytest.raises(ValueError, match="^radii gives the radii; size, mean and variance do not"):
        samplegen.Stream(size=5, radii=[1, 2])
    assert_same_bits(samplegen.Stream(radii=[1, 2, 3], seed=3).sample(2),
                     samplegen.place([1, 2, 3], seed=3, samples=2))


# The progress callable is list.insert, which runs no Python code and does
# no I/O, so nothing but the module itself looks for the signal during the
# call; a thread of the child's tells that the call has begun.
INTERRUPTED = """
import samplegen, threading, time
calls = []
progress = calls.insert
def tell():
    while not calls:
        time.sleep(0.01)
    print("placing", flush=True)
threading.Thread(target=tell, daemon=True).start()
try:
    CALL
    print("finished")
except KeyboardInterrupt:
    print("interrupted")
"""


# Calls of many hours, each Ctrl+C'ed once it has begun to place. Nothing is
# timed: a call that went on to its end would fail by the time limit.
@pytest.mark.parametrize("call", [
    pytest.param("samplegen.sample(size=100000, accuracy=6, samples=100, seed=1, progress=progress)",
                 id="sample"),
    pytest.param("samplegen.place([1.0] * 100000, accuracy=6, samples=100, seed=1, "
                 "progress=progress)", id="place"),
    pytest.param("samplegen.Stream(size=100000, accuracy=6, seed=1).sample(100, jobs=1, "
                 "progress=progress)", id="stream"),
])
def test_ctrl_c_raises_keyboard_interrupt(call):
    child = subprocess.Popen(
        [sys.executable, "-c", INTERRUPTED.replace("CALL", call)], stdout=subprocess.PIPE,
        text=True, preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        assert child.stdout.readline() == "placing\n"
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        child.kill()
    assert out == "interrupted\n"
    assert child.returncode == 0
