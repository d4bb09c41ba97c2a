from typing import Callable, Literal, Optional, Sequence

import numpy as np
import numpy.typing as npt

__version__: str
__all__ = ["Stream", "contacts", "place", "sample"]

Progress = Callable[[int, int], object]
Method = Literal["sweep", "continuous"]

class Stream:
    def __init__(self, size: int = 10, *, mean: float = 2.0, variance: float = 0.5,
                 radii: Optional[Sequence[float]] = None, accuracy: Optional[int] = None,
                 method: Method = "sweep", seed: Optional[int] = None,
                 skip: int = 0) -> None: ...
    @property
    def seed(self) -> int: ...
    @property
    def position(self) -> int: ...
    @property
    def size(self) -> int: ...
    def sample(self, samples: int = 1, *, jobs: Optional[int] = None,
               progress: Optional[Progress] = None) -> npt.NDArray[np.float64]: ...
    def jump(self, samples: int) -> None: ...

def sample(size: int = 10, *, mean: float = 2.0, variance: float = 0.5,
           accuracy: Optional[int] = None, method: Method = "sweep", seed: Optional[int] = None,
           samples: int = 1, skip: int = 0, jobs: Optional[int] = None,
           progress: Optional[Progress] = None) -> npt.NDArray[np.float64]: ...

def place(radii: Sequence[float], *, accuracy: Optional[int] = None, method: Method = "sweep",
          seed: Optional[int] = None,
          samples: int = 1, skip: int = 0, jobs: Optional[int] = None,
          progress: Optional[Progress] = None) -> npt.NDArray[np.float64]: ...

def contacts(circles: npt.ArrayLike) -> npt.NDArray[np.int64]: ...
