"""Why each sorting method takes its time, as a cost model fitted over the methods of one run:

    time = a · comparisons + b · mispredicted branches

A comparison that the processor guesses right costs little, a fraction of a nanosecond with the loop around it;
a wrong guess throws away the work begun and costs many. Bubble and shaker sort exchange almost equally often,
but shaker sort guesses wrong far less often; selection sort compares as often as they do but its `a[j] < a[min]`
is almost never true, so it is almost never guessed wrong. Two costs, fitted to the quadratic methods' sampled
times, account for all of them: that is the finding the page states, with the fitted costs and how far each
prediction lies from the measurement.

The fit weighs each method by its sampling's variance (a time from n samples of period p varies by n·p²), so a
method with few samples counts little. Uncertainties are two standard deviations (about 95 %), like every other
on the page."""

from dataclasses import dataclass
from math import sqrt

# A prediction holds where it lies within the measured time's sampling uncertainty or within this share of the
# measured time, whichever is larger.
TOLERANCE = 0.15


@dataclass(frozen=True)
class Method:
    name: str
    comparisons: int
    mispredicted: int
    seconds: float  # sampled self time
    samples: int
    period: float

    @property
    def uncertainty(self) -> float:
        """Two standard deviations of the sampled time."""
        return 2 * sqrt(self.samples) * self.period


@dataclass(frozen=True)
class Prediction:
    method: Method
    seconds: float
    uncertainty: float  # two standard deviations, from the fitted costs'

    @property
    def deviation(self) -> float:
        """How far the prediction lies from the measurement, as a share of the measurement."""
        return (self.seconds - self.method.seconds) / self.method.seconds if self.method.seconds else 0.0

    @property
    def allowed(self) -> float:
        """The distance from the measurement within which the prediction holds, in seconds."""
        return max(self.method.uncertainty, TOLERANCE * self.method.seconds)

    @property
    def holds(self) -> bool:
        return abs(self.seconds - self.method.seconds) <= self.allowed


@dataclass(frozen=True)
class Fit:
    per_comparison: float  # seconds
    per_misprediction: float  # seconds
    per_comparison_uncertainty: float  # two standard deviations
    per_misprediction_uncertainty: float
    covariance: tuple[tuple[float, float], tuple[float, float]]
    methods: tuple[Method, ...]  # those fitted

    def predict(self, comparisons: int, mispredicted: int) -> tuple[float, float]:
        """The model's time for this work, with its uncertainty (two standard deviations)."""
        (caa, cab), (_cba, cbb) = self.covariance
        variance = comparisons ** 2 * caa + 2 * comparisons * mispredicted * cab + mispredicted ** 2 * cbb
        return (self.per_comparison * comparisons + self.per_misprediction * mispredicted,
                2 * sqrt(max(variance, 0.0)))

    def prediction(self, method: Method) -> Prediction:
        return Prediction(method, *self.predict(method.comparisons, method.mispredicted))

    @property
    def predictions(self) -> list[Prediction]:
        return [self.prediction(m) for m in self.methods]

    @property
    def holds(self) -> bool:
        return all(p.holds for p in self.predictions)


def fit(methods: list[Method]) -> Fit | None:
    """The weighted least-squares fit of both costs; None where the methods cannot test a model of two costs:
    fewer than three with samples (two would fit any two times exactly, and so show nothing), or work that does
    not tell comparisons and mispredictions apart."""
    used = tuple(m for m in methods if m.samples > 0)
    if len(used) < 3:
        return None
    # The normal equations X'WX c = X'Wt, with W the inverse of each time's variance.
    saa = sab = sbb = sat = sbt = 0.0
    for m in used:
        weight = 1.0 / (m.samples * m.period ** 2)
        c, b = float(m.comparisons), float(m.mispredicted)
        saa, sab, sbb = saa + weight * c * c, sab + weight * c * b, sbb + weight * b * b
        sat, sbt = sat + weight * c * m.seconds, sbt + weight * b * m.seconds
    determinant = saa * sbb - sab * sab
    if determinant <= 1e-12 * saa * sbb:
        return None
    # The inverse of X'WX is the covariance of the fitted costs.
    caa, cab, cbb = sbb / determinant, -sab / determinant, saa / determinant
    a, b = caa * sat + cab * sbt, cab * sat + cbb * sbt
    return Fit(a, b, 2 * sqrt(caa), 2 * sqrt(cbb), ((caa, cab), (cab, cbb)), used)
