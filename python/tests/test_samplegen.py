"""The Python module against samplegen-batch: the same doubles for the same
settings, the same words for settings out of range."""

import os
import re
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
    ],
)
def test_sample_gives_the_batchs_doubles(kwargs, args):
    assert_same_bits(samplegen.sample(**kwargs), traced(*args))


def test_place_gives_the_batchs_doubles_for_a_radius_list():
    radii = [3, 0, -1.5, 2.25, 0.5, -4, 1, 1, 1]
    text = "".join(f"{r!r}\n" for r in radii)
    expected = traced("-s", "11", "-a", "4", "-k", "3", "--radius-file", "-", stdin=text)
    assert_same_bits(samplegen.place(radii, accuracy=4, seed=11, samples=3), expected)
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
    pytest.param(dict(size=100001), ["--size", "100001"], id="size-too-large"),
    pytest.param(dict(mean=0.001), ["--mean", "0.001"], id="mean-too-small"),
    pytest.param(dict(variance=-1.5), ["--variance", "-1.5"], id="variance-negative"),
    pytest.param(dict(mean=float("nan")), ["--mean", "nan"], id="mean-nan"),
    pytest.param(dict(accuracy=7), ["--accuracy", "7"], id="accuracy-seven"),
    pytest.param(dict(seed=2**32), ["--seed", "4294967296"], id="seed-too-large"),
    pytest.param(dict(samples=0), ["--samples", "0"], id="samples-zero"),
    pytest.param(dict(skip=-1), ["--skip", "-1"], id="skip-negative"),
    pytest.param(dict(jobs=257), ["--jobs", "257"], id="jobs-too-many"),
]


@pytest.mark.parametrize("kwargs, args", BAD)
def test_bad_settings_raise_value_error_in_the_batchs_words(kwargs, args):
    run = batch(*args)
    assert run.returncode == 2
    words = re.fullmatch(r"samplegen-batch: --(.*) \(see --help\)\n", run.stderr).group(1)
    with pytest.raises(ValueError) as raised:
        samplegen.sample(**kwargs)
    assert str(raised.value) == words


@pytest.mark.parametrize(
    "radii, message",
    [
        pytest.param([], "radii: no radius given", id="empty"),
        pytest.param([1, float("inf")], "radii: item 2, inf, is not a number from -100 to 100",
                     id="infinite"),
        pytest.param([1, 2, 100.5], "radii: item 3, 100.5, is not a number from -100 to 100",
                     id="too-large"),
        pytest.param([[1, 2]], "radii takes a sequence of numbers, one radius each", id="nested"),
        pytest.param(["a"], "radii takes a sequence of numbers, one radius each", id="word"),
        pytest.param([1] * 100001, "radii: more than 100000 radii", id="too-many"),
    ],
)
def test_bad_radius_lists_raise_value_error(radii, message):
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        samplegen.place(radii, seed=1)


def test_every_parameter_is_documented():
    for function in (samplegen.sample, samplegen.place):
        doc = function.__doc__
        names = re.search(r"\((.*?)\) ->", doc).group(1)
        for name in re.findall(r"(\w+):", names):
            assert re.search(rf"^{name}\b|, {name}\b|^{name},", doc, re.M), (function, name)


def test_the_readmes_example_runs():
    with open(os.environ["SAMPLEGEN_README"], encoding="utf-8") as f:
        readme = f.read()
    code = re.search(r"```python readme-example\n(.*?)```", readme, re.S).group(1)
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines()[0] == "(3, 80, 3)"
