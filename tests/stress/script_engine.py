"""The script engine, each time under other settings."""

import functools
import random
import sys

import harness
from long_run import TESTS
from matrix import random_settings

sys.path.append(str(TESTS / "driver"))
from script_engine_test import COMPILED, FIXTURES, INTERPRETED, fetch_engine
