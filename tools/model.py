"""A cost model of the sorting methods' clocked times, fitted on some cases and judged on others:

    time = a · comparisons                               (comparisons alone)
    time = a · comparisons + b · mispredicted branches   (comparisons and wrong guesses)

A model earns its place only by predicting what it was not fitted on: the control experiment (control.py) fits it
on the program's data and sorted data and sets its predictions beside the clocked times of reversed data and of a
permutation.

The fit weighs each case by its clocked median's uncertainty (its notch, clocked.py; at least a hundredth of the
time), so that quicksort's fractions of a millisecond count as much, relatively, as bubble sort's seconds. Where
the cases scatter about the fitted line more than their uncertainties say, the costs' uncertainty grows with the
scatter. The costs' uncertainties are two standard deviations (about 95 %)."""

from dataclasses import dataclass
from math import sqrt

import sampling

# A prediction holds where it lies within the measured median's uncertainty (its notch) or within this share of
# it, whichever is larger.
TOLERANCE = 0.15
# The least uncertainty a case is weighed with, as a share of its time: a time clocked alike every call is no
# more certain than that.
LEAST_UNCERTAINTY = 0.01


@dataclass(frozen=True)
class Method:
    name: str
    comparisons: int
    mispredicted: int
    seconds: float  # the clocked median
    uncertainty: float  # its notch (clocked.py)

    @property
    def sigma(self) -> float:
        return max(self.uncertainty, LEAST_UNCERTAINTY * self.seconds)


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
    per_misprediction: float  # seconds; 0 where the model counts comparisons alone
    per_comparison_uncertainty: float  # two standard deviations
    per_misprediction_uncertainty: float
    covariance: tuple[tuple[float, float], tuple[float, float]]
    methods: tuple[Method, ...]  # those fitted

    def predict(self, comparisons: int, mispredicted: int) -> tuple[float, float]:
        """The model's time for this work, with its uncertainty (two standard deviations)."""
        (caa, cab), (_cba, cbb) = self.covariance
        variance = comparisons ** 2 * caa + 2 * comparisons * mispredicted * cab + mispredicted ** 2 * cbb
        return (self.per_comparison * comparisons + self.per_misprediction * mispredicted,
                sampling.stated(sqrt(max(variance, 0.0))))

    def prediction(self, method: Method) -> Prediction:
        return Prediction(method, *self.predict(method.comparisons, method.mispredicted))


def fit(methods: list[Method], guesses: bool = True) -> Fit | None:
    """The weighted least-squares fit of the cost of a comparison and, with guesses, of a misprediction; None
    where the cases cannot test it: no more cases than costs, or work that does not tell the two apart."""
    used = tuple(m for m in methods if m.seconds > 0)
    parameters = 2 if guesses else 1
    if len(used) <= parameters:
        return None
    # The normal equations X'WX c = X'Wt, with W the inverse of each time's variance.
    saa = sab = sbb = sat = sbt = 0.0
    for m in used:
        weight = 1.0 / m.sigma ** 2
        c, b = float(m.comparisons), float(m.mispredicted) if guesses else 0.0
        saa, sab, sbb = saa + weight * c * c, sab + weight * c * b, sbb + weight * b * b
        sat, sbt = sat + weight * c * m.seconds, sbt + weight * b * m.seconds
    if not guesses:
        if saa <= 0:
            return None
        caa, cab, cbb = 1 / saa, 0.0, 0.0
    else:
        determinant = saa * sbb - sab * sab
        if determinant <= 1e-12 * saa * sbb:
            return None
        # The inverse of X'WX is the covariance of the fitted costs.
        caa, cab, cbb = sbb / determinant, -sab / determinant, saa / determinant
    a, b = caa * sat + cab * sbt, cab * sat + cbb * sbt
    # the scatter about the fit beyond what the uncertainties say widens them
    chi2 = sum(((m.seconds - a * m.comparisons - b * (m.mispredicted if guesses else 0)) / m.sigma) ** 2
               for m in used)
    scale = max(1.0, chi2 / (len(used) - parameters))
    caa, cab, cbb = caa * scale, cab * scale, cbb * scale
    return Fit(a, b, sampling.stated(sqrt(caa)), sampling.stated(sqrt(cbb)), ((caa, cab), (cab, cbb)), used)
