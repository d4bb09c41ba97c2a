"""Circles packed greedily around an origin, as samplegen places them.

Each circle in turn goes to the free spot nearest the origin that a sweep of
directions finds (the accuracy sets how fine the sweep is), touching allowed;
or, with method="continuous", to the free point of the plane nearest the
origin, touching the circles around it.
The first circle of a sample sits at the origin. The numbers are exactly
those of samplegen-batch for the same settings, and one seed always gives
the same samples, on any number of threads.

sample(size, ...)    circles with normally distributed radii
place(radii, ...)    circles of the radii given, in order
Stream(size, ...)    one seed's stream, sample after sample
contacts(circles)    the pairs of one sample's circles that touch

Each returns a float64 array of shape (samples, circles, 3): x, y and r of
each circle in placement order, y upwards. A setting of the wrong type
raises TypeError, one out of its range ValueError, each in one line.
Without a seed a stream takes one from the operating system's entropy;
Stream.seed tells it. Ctrl+C stops any call within a fraction of a second.
"""

import numbers
import operator

import numpy as np

from . import _samplegen

__all__ = ["Stream", "contacts", "place", "sample"]
__version__ = _samplegen.__version__

# The library's defaults and ranges, by the settings' names here.
_DEFAULTS = _samplegen.defaults
_RANGES = _samplegen.settings()


def _whole(name, value, setting=None):
    """A whole number Python knows (int, numpy integer), in its range."""
    if isinstance(value, bool) or not hasattr(type(value), "__index__"):
        raise TypeError(f"{name} takes a whole number, not {type(value).__name__} {value!r}")
    value = operator.index(value)
    lo, hi, _, words = _RANGES[setting or name]
    if not lo <= value <= hi:
        raise ValueError(f"{name} takes {words}, not {value}")
    return value


def _number(name, value):
    """A real number (int, float, numpy number, not bool), in its range."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} takes a number, not {type(value).__name__} {value!r}")
    value = float(value)
    lo, hi, _, words = _RANGES[name]
    if not lo <= value <= hi:  # NaN too
        raise ValueError(f"{name} takes {words}, not {value!r}")
    return value


def _radii(radii):
    """A one-dimensional list of numbers, each in the radius's range."""
    if isinstance(radii, (str, bytes)):
        raise TypeError(f"radii takes a sequence of numbers, not {type(radii).__name__}")
    array = np.asarray(radii)
    if array.ndim != 1 or array.dtype.kind not in "iuf":
        raise TypeError("radii takes a sequence of numbers, one radius each, not "
                        f"{array.ndim}-dimensional {array.dtype}")
    most = int(_RANGES["size"][1])
    if not 1 <= array.size <= most:
        raise ValueError(f"radii takes 1 to {most} radii, not {array.size}")
    lo, hi, _, words = _RANGES["radius"]
    values = array.astype(np.float64)
    bad = np.flatnonzero(~((values >= lo) & (values <= hi)))
    if bad.size:
        i = int(bad[0])
        raise ValueError(f"radii[{i}] takes {words}, not {values[i]!r}")
    return values


_METHODS = ("sweep", "continuous")


def _method(method, accuracy):
    """The method's name, and the accuracy it takes (None: the default)."""
    if not isinstance(method, str):
        raise TypeError(f"method takes a str, not {type(method).__name__} {method!r}")
    if method not in _METHODS:
        raise ValueError(f"method takes sweep or continuous, not {method!r}")
    if method == "continuous" and accuracy is not None:
        raise ValueError("method continuous has no step: accuracy does not apply")
    return method, _whole("accuracy", _DEFAULTS["accuracy"] if accuracy is None else accuracy)


def _jobs(jobs):
    return None if jobs is None else _whole("jobs", jobs)


def _progress(progress):
    if progress is not None and not callable(progress):
        raise TypeError(f"progress takes a callable or None, not {type(progress).__name__}")
    return progress


class Stream:
    """One seed's stream of samples, taken a part at a time.

    Parameters
    ----------
    size : int, default 10
        Circles a sample, 1..1000000, with normally distributed radii.
    mean, variance : float, default 2.0 and 0.5
        Of the radius: mean 0.01..5, variance 0..5.
    radii : sequence of float, optional
        Radii to place in order instead (1..1000000 of them, each -100..100);
        then size, mean and variance do not apply.
    accuracy : int, default 3
        0 (coarse, fast) .. 6 (fine): the window's slider; the sweep's only.
    method : {"sweep", "continuous"}, default "sweep"
        "sweep", the window's way: each circle at the nearest free spot a
        sweep of directions finds. "continuous": at the free point of the
        plane nearest the origin, touching its neighbours (equal distances
        go to the smaller polar angle); no accuracy then. One seed gives the
        same radii by either.
    seed : int, optional
        0..4294967295; without one the stream draws its seed from the
        operating system's entropy, and `seed` tells it.
    skip : int, default 0
        Samples of the stream passed over first, 0..10**15, at once.

    Attributes
    ----------
    seed : int
        The stream's seed, given or drawn.
    position : int
        Samples of the stream passed so far: skipped, jumped or placed.
    size : int
        Circles a sample.

    Each call of `sample` continues where the last stopped, so that three
    calls of ``sample(1)`` give what one call of ``sample(3)`` gives.
    """

    def __init__(self, size=_DEFAULTS["size"], *, mean=_DEFAULTS["mean"],
                 variance=_DEFAULTS["variance"], radii=None, accuracy=None, method="sweep",
                 seed=None, skip=0):
        size = _whole("size", size)
        mean = _number("mean", mean)
        variance = _number("variance", variance)
        if radii is not None:
            if (size, mean, variance) != (_DEFAULTS["size"], _DEFAULTS["mean"],
                                          _DEFAULTS["variance"]):
                raise ValueError("radii gives the radii; size, mean and variance do not apply")
            radii = _radii(radii)
        method, accuracy = _method(method, accuracy)
        seed = None if seed is None else _whole("seed", seed)
        skip = _whole("skip", skip)
        self._stream = _samplegen.Stream(size, mean, variance, radii, accuracy, seed, skip,
                                         method)

    @property
    def seed(self):
        """The stream's seed, given or drawn."""
        return self._stream.seed

    @property
    def position(self):
        """Samples of the stream passed so far: skipped, jumped or placed."""
        return self._stream.position

    @property
    def size(self):
        """Circles a sample."""
        return self._stream.size

    def sample(self, samples=1, *, jobs=None, progress=None):
        """The next samples; the stream moves past them.

        Parameters
        ----------
        samples : int, default 1
            Samples to place, 1..1000000.
        jobs : int, optional
            Threads, 1..256; None, one per hardware thread. The numbers are
            the same for every value.
        progress : callable, optional
            ``progress(done, total)``, called about ten times a second while the
            samples are placed; what it raises ends the call.

        Returns
        -------
        numpy.ndarray
            float64, shape (samples, size, 3): x, y and r of each circle.

        A call that raises (Ctrl+C among others) leaves the stream where it
        was.
        """
        return self._stream.sample(_whole("samples", samples), _jobs(jobs),
                                   _progress(progress))

    def jump(self, samples):
        """Pass over `samples` samples, 0..10**15, at once whatever the count."""
        self._stream.jump(_whole("jump", samples, "skip"))

    def __repr__(self):
        return f"samplegen.Stream(seed={self.seed}, position={self.position}, size={self.size})"


def sample(size=_DEFAULTS["size"], *, mean=_DEFAULTS["mean"], variance=_DEFAULTS["variance"],
           accuracy=None, method="sweep", seed=None, samples=1, skip=0, jobs=None,
           progress=None):
    """Samples of `size` circles whose radii are drawn from a normal law.

    Parameters
    ----------
    size : int, default 10
        Circles a sample, 1..1000000. Each goes to the nearest free spot the
        sweep finds, however far out.
    mean : float, default 2.0
        Mean of the radius, 0.01..5.
    variance : float, default 0.5
        Variance of the radius, 0..5.
    accuracy : int, default 3
        0 (coarse, fast) .. 6 (fine): the window's slider; the sweep's only.
    method : {"sweep", "continuous"}, default "sweep"
        As for `Stream`: "continuous" puts each circle at the free point
        nearest the origin, touching its neighbours.
    seed : int, optional
        0..4294967295. None draws one from the operating system's entropy,
        different for every call; ``Stream(...).seed`` tells the one drawn.
    samples : int, default 1
        Samples to place, 1..1000000, one after another on the stream.
    skip : int, default 0
        Samples of the stream passed over first, 0..10**15, at once whatever
        the count, so that runs split into parts join up.
    jobs : int, optional
        Threads, 1..256; None, one per hardware thread. The numbers are the
        same for every value.
    progress : callable, optional
        ``progress(done, total)``, called about ten times a second while samples
        are placed; what it raises ends the call.

    Returns
    -------
    numpy.ndarray
        float64, shape (samples, size, 3): x, y and r of each circle in
        placement order.

    Notes
    -----
    The radii are the normal law's as drawn, never clamped: some come out
    zero or negative (about 0.2 % at the defaults, about 19 % at mean 2 and
    variance 5), and keep their sign in the result. The rule treats every
    radius alike: a circle goes to the nearest spot whose distance from
    each placed centre is at least R_i + r, so one of radius r <= 0 may lie
    within others, and counts as that radius for the circles after it.
    """
    return Stream(size, mean=mean, variance=variance, accuracy=accuracy, method=method,
                  seed=seed, skip=skip).sample(samples, jobs=jobs, progress=progress)


def place(radii, *, accuracy=None, method="sweep", seed=None, samples=1, skip=0, jobs=None,
          progress=None):
    """Samples of circles with the radii given, placed in the order given.

    Parameters
    ----------
    radii : sequence of float
        1..1000000 numbers, each -100..100. Zero and negative radii are
        placed as the window places them.
    accuracy, method, seed, samples, skip, jobs, progress
        As for `sample`. Each circle takes one draw of the stream, its start
        angle, so each sample places the list with fresh angles.

    Returns
    -------
    numpy.ndarray
        float64, shape (samples, len(radii), 3): x, y and r of each circle.
    """
    if radii is None:
        raise TypeError("radii takes a sequence of numbers, not None")
    return Stream(radii=radii, accuracy=accuracy, method=method, seed=seed,
                  skip=skip).sample(samples, jobs=jobs, progress=progress)


def contacts(circles):
    """The pairs of one sample's circles that touch.

    Parameters
    ----------
    circles : array_like
        One sample, shape (circles, 3): x, y and r, as `sample` gives each
        (``contacts(samplegen.sample(100, method="continuous")[0])``).

    Returns
    -------
    numpy.ndarray
        int64, shape (m, 2): the pairs (i, j), i < j, counted from 0, in
        order of i, then j, whose gap |C_i - C_j| - R_i - R_j is at most
        2**-30 (about 9.3e-10) of the sample's size, its largest
        |x| + |y| + |r|. The continuous method places every circle far
        closer than that to those it touches; the sweep's seldom touch.
    """
    if isinstance(circles, (str, bytes)):
        raise TypeError(f"contacts takes an array of shape (circles, 3), not "
                        f"{type(circles).__name__}")
    array = np.asarray(circles)
    if array.ndim != 2 or array.shape[1] != 3 or array.dtype.kind not in "iuf":
        raise TypeError("contacts takes one sample, an array of shape (circles, 3), not "
                        f"shape {array.shape} of {array.dtype}")
    return _samplegen.contacts(np.ascontiguousarray(array, dtype=np.float64))
