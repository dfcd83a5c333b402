"""The one statistics convention of the report. Every uncertainty it states is DEVIATIONS standard deviations,
about 95 % confidence: a sampled time's, a fitted growth's, a cost model's. A time read from the profile is a count
of samples, one per sampling period, and a count of n samples varies by the square root of n (one standard
deviation), as a Poisson process does. (The clock's times follow clocked.py's rule, its notches.)"""

from math import sqrt

DEVIATIONS = 2

# A time from n samples is stated within the uncertainty of this
# convention, two standard deviations of sqrt(n) samples. Below 25 samples that
# is more than two fifths of the time: a figure per call from so few is noise
# shown as precision, and the report says so instead.
MIN_SAMPLES = 25

# A time on a source line, or a method's that few samples catch (quicksort's),
# is stated only where it is larger than its uncertainty, 2·sqrt(n) samples:
# from 5 samples on. Fewer are "too few".
MIN_LINE_SAMPLES = 5

# Time spread over a run draws samples like a Poisson process: a function that
# took three sampling periods in all draws none with a chance of e^-3, about
# 5 %. So "no sample" means, with 95 % confidence, less than three periods.
NO_SAMPLE_PERIODS = 3


def stated(deviation: float) -> float:
    """The uncertainty stated of a figure with this standard deviation."""
    return DEVIATIONS * deviation


def count(seconds: float, period: float) -> int:
    """A sampled time as the number of samples it stands for."""
    return round(seconds / period)


def sample_uncertainty(samples: int) -> float:
    """The uncertainty of a count of samples, in samples: DEVIATIONS·sqrt(n)."""
    return DEVIATIONS * sqrt(samples)


def uncertainty(seconds: float, samples: int) -> float:
    """The uncertainty of a time from n samples, in seconds; 0 where no sample fell in it."""
    return sample_uncertainty(samples) * seconds / samples if samples else 0.0
