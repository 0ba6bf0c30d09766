#!/usr/bin/env python3
"""Writes the design tables under assets/tables/ from the balance curve below.

    scripts/gen_tables.py            write the seven sheets
    scripts/gen_tables.py --report   also play the curve with a simulated player and print
                                     when each car and the top levels are reached

Python 3 standard library only. assets/tables/README.md explains the curve.
"""

import argparse
import csv
import math
import os
import sys

RANKS = 20
TOP_LEVEL = 60  # the upgrade panel's "Max"; upgradeAtt holds levels 0..TOP_LEVEL

# The track: a lap is about LAP_LENGTH distance units, and a refuel stop lasts REFUEL_STOP
# seconds once every (oil / LAP_LENGTH) laps. The hub's income estimate uses the same numbers
# (300 / speed + 1800 / oil seconds per lap).
LAP_LENGTH = 300.0
REFUEL_STOP = 6.0

STARTING_GOLD = 3000
FIRST_CAR_PRICE = 1000  # leaves the new player gold for the tutorial's first upgrades
MIN_PRICE_STEP = 2.0  # each car costs at least this many times the one before

# Lap profit: rank 1 pays FIRST_LAP_PROFIT at level 0; each profit level multiplies it by
# PROFIT_GROWTH; each rank multiplies the level-0 profit by 10^step, the steps widening from
# RANK_STEP_FIRST to RANK_STEP_LAST so that early cars come quickly and late ones are events.
FIRST_LAP_PROFIT = 100
PROFIT_GROWTH = 1.466
RANK_STEP_FIRST = 1.65
RANK_STEP_LAST = 6.8

# Speed and oil: level 0 by rank, and how much the top level adds.
SPEED_BASE = 10.0
SPEED_PER_RANK = 0.5
SPEED_TOP_GAIN = 1.5  # the top level is 2.5 times as fast
OIL_BASE = 600
OIL_PER_RANK = 50
OIL_TOP_GAIN = 9.0  # the top level carries ten times the oil

# Prices: every purchase costs its payback time times the income per second it adds. The
# payback time grows a little with the size of the income (log10 of the car's income per
# second) and mostly with the car's level: a payback that grew fast with the income made each
# late car take about 1.4 times as long as the one before. scripts/balance measures the pacing
# on the game (docs/balance.md).
PAYBACK_START = 150.0  # seconds, at an income of 1 gold per second
PAYBACK_GROWTH = 0.012  # payback is multiplied by 10^PAYBACK_GROWTH per power of ten of income
# A new car is saved up for: it pays back slower than an upgrade. The second car comes soon
# (CAR_PAYBACK_FIRST at rank 2), the factor rising to CAR_PAYBACK_FACTOR at rank
# CAR_PAYBACK_FULL_RANK and staying there: a new player is not left saving for the second car
# with nothing worth buying in between.
CAR_PAYBACK_FACTOR = 6.0
CAR_PAYBACK_FIRST = 2.5
CAR_PAYBACK_FULL_RANK = 4
PAYBACK_PER_LEVEL = 0.016  # and by 10^PAYBACK_PER_LEVEL per level of the car: cars wear out
TOP_LEVEL_WALL = 0.0  # the last levels of a car cost up to (1 + TOP_LEVEL_WALL) times more

# Display letters: K, M, B, T, then aa, ab, ... for the powers of 1000.
LETTER_ROWS = 4 + 26 * 4

# Mini-game reward: seconds of income paid for reaching a rotation position.
LEVEL_PROFIT_ROWS = 200

CARS = [
    # name, body type (1 sedan, 2 SUV, 3 MPV, 4 roadster)
    ("Sparrow", 1), ("Comet", 1), ("Trailhound", 2), ("Nomad", 3), ("Stingray", 4),
    ("Meridian", 1), ("Vortex", 4), ("Ridgeback", 2), ("Caravel", 3), ("Falcon", 1),
    ("Bison", 2), ("Voyager", 3), ("Tempest", 4), ("Monarch", 1), ("Glacier", 2),
    ("Odyssey", 3), ("Phantom", 4), ("Summit", 2), ("Zephyr", 3), ("Solaris", 4),
]

RACER_NAMES = [
    "Ava", "Ben", "Chloe", "Diego", "Elena", "Finn", "Grace", "Hugo", "Iris", "Jonas",
    "Kira", "Leo", "Maya", "Noah", "Olga", "Pablo", "Quinn", "Rosa", "Sami", "Theo",
]


def speed(rank, level):
    return round((SPEED_BASE + SPEED_PER_RANK * (rank - 1)) *
                 (1 + SPEED_TOP_GAIN * level / TOP_LEVEL), 2)


def oil(rank, level):
    return int(round((OIL_BASE + OIL_PER_RANK * (rank - 1)) *
                     (1 + OIL_TOP_GAIN * level / TOP_LEVEL)))


def laps_per_second(speed_value, oil_value):
    return 1.0 / (LAP_LENGTH / speed_value + REFUEL_STOP * LAP_LENGTH / oil_value)


def rank_log_offset(rank):
    """log10 of rank's level-0 lap profit over rank 1's."""
    total = 0.0
    for r in range(1, rank):
        total += RANK_STEP_FIRST + (RANK_STEP_LAST - RANK_STEP_FIRST) * (r - 1) / (RANKS - 2)
    return total


def log_profit(rank, level):
    return math.log10(FIRST_LAP_PROFIT) + rank_log_offset(rank) + level * math.log10(PROFIT_GROWTH)


def round_gold(log_value):
    """A gold amount of about 10^log_value with three significant digits, as an integer."""
    exponent = math.floor(log_value)
    mantissa = round(10 ** (log_value - exponent + 2))
    if mantissa >= 1000:
        mantissa //= 10
        exponent += 1
    if exponent >= 2:
        return mantissa * 10 ** (exponent - 2)
    return max(1, round(10 ** log_value))


def gold_text(value):
    """Plain digits below a million, scientific notation above (1.25E+45)."""
    digits = str(value)
    if len(digits) <= 6:
        return digits
    significant = digits[:3].rstrip("0")
    exponent = len(digits) - 1
    rest = digits[1:len(significant)]
    return f"{significant[0]}.{rest}E+{exponent}" if rest else f"{significant[0]}E+{exponent}"


def profit(rank, level):
    return round_gold(log_profit(rank, level))


def income(rank, profit_level, oil_level, speed_level):
    return profit(rank, profit_level) * laps_per_second(speed(rank, speed_level),
                                                        oil(rank, oil_level))


def payback_seconds(income_per_second, level):
    magnitude = max(0.0, math.log10(max(income_per_second, 1.0)))
    wall = 1 + TOP_LEVEL_WALL * (level / TOP_LEVEL) ** 6
    return PAYBACK_START * 10 ** (PAYBACK_GROWTH * magnitude + PAYBACK_PER_LEVEL * level) * wall


def upgrade_costs(rank):
    """Prices of reaching levels 1..TOP_LEVEL, per kind, from the income each adds."""
    costs = {"profit": [], "oil": [], "speed": []}
    for level in range(1, TOP_LEVEL + 1):
        before = income(rank, level - 1, level - 1, level - 1)
        gains = {
            "profit": income(rank, level, level - 1, level - 1) - before,
            "oil": income(rank, level - 1, level, level - 1) - before,
            "speed": income(rank, level - 1, level - 1, level) - before,
        }
        for kind, gain in gains.items():
            value = round_gold(math.log10(max(gain, 1e-3) * payback_seconds(before, level)))
            previous = costs[kind][-1] if costs[kind] else 0
            costs[kind].append(max(value, previous + 1, 10))
    return costs


def car_payback_factor(rank):
    if rank >= CAR_PAYBACK_FULL_RANK:
        return CAR_PAYBACK_FACTOR
    share = (rank - 2) / (CAR_PAYBACK_FULL_RANK - 2)
    return CAR_PAYBACK_FIRST + (CAR_PAYBACK_FACTOR - CAR_PAYBACK_FIRST) * share


def car_price(rank):
    if rank == 1:
        return FIRST_CAR_PRICE
    gain = income(rank, 0, 0, 0)
    value = round_gold(math.log10(gain * car_payback_factor(rank) * payback_seconds(gain, 0)))
    # Early cars sit close together in income; the shop still shows every car dearer than the
    # one before.
    return max(value, round_gold(math.log10(MIN_PRICE_STEP * car_price(rank - 1))))


def letter(row):
    if row <= 4:
        return "KMBT"[row - 1]
    index = row - 5
    return chr(ord("a") + index // 26) + chr(ord("a") + index % 26)


def level_profit(position):
    # About a minute of income per mini-game played, more for going on than for cashing out.
    return int(round(60 * position ** 1.3 / 10.0)) * 10


def write(path, header, rows):
    with open(path, "w", newline="") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(header)
        out.writerows(rows)


def write_tables(folder):
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "table_car_Sheet.csv"),
          ["id", "type", "name", "rank", "sprite", "model", "idleTime", "oilwear"],
          [[i, body, car_name, i + 1, f"Sprites/Cars/Car{i + 1:02d}",
            f"Prefabs/Cars/Car{i + 1:02d}", 6, 1]
           for i, (car_name, body) in enumerate(CARS)])
    write(os.path.join(folder, "table_digit_Sheet.csv"), ["id", "letter", "zeroNum"],
          [[row, letter(row), 3 * row] for row in range(1, LETTER_ROWS + 1)])
    write(os.path.join(folder, "table_levelProfit_Sheet.csv"), ["id", "param"],
          [[p, level_profit(p)] for p in range(1, LEVEL_PROFIT_ROWS + 1)])
    write(os.path.join(folder, "table_name_Sheet.csv"), ["id", "nameString"],
          [[i + 1, n] for i, n in enumerate(RACER_NAMES)])
    write(os.path.join(folder, "table_price_Sheet.csv"), ["id", "buy"],
          [[rank, gold_text(car_price(rank))] for rank in range(1, RANKS + 1)])

    att_header = ["id", "lv"]
    for rank in range(1, RANKS + 1):
        att_header += [f"profit_{rank}", f"oil_{rank}", f"speed_{rank}"]
    att_rows = []
    for level in range(0, TOP_LEVEL + 1):
        row = [level + 1, level]
        for rank in range(1, RANKS + 1):
            row += [gold_text(profit(rank, level)), oil(rank, level), f"{speed(rank, level):g}"]
        att_rows.append(row)
    write(os.path.join(folder, "table_upgradeAtt_Sheet.csv"), att_header, att_rows)

    cost_header = ["id"]
    for rank in range(1, RANKS + 1):
        cost_header += [f"profit_{rank}_c", f"oil_{rank}_c", f"speed_{rank}_c"]
    costs = [upgrade_costs(rank) for rank in range(1, RANKS + 1)]
    cost_rows = []
    for level in range(1, TOP_LEVEL + 1):
        row = [level]
        for rank_costs in costs:
            row += [gold_text(rank_costs[kind][level - 1]) for kind in ("profit", "oil", "speed")]
        cost_rows.append(row)
    write(os.path.join(folder, "table_upgradeCost_Sheet.csv"), cost_header, cost_rows)


def expand(text):
    """Reads a table value back the way the game does (scientific notation to digits)."""
    if "E" not in text:
        return int(text)
    mantissa, exponent = text.split("E+")
    whole, _, fraction = mantissa.partition(".")
    return int(whole + fraction) * 10 ** (int(exponent) - len(fraction))


def simulate():
    """Plays the shipped numbers with a player who keeps the hub open and always buys the
    purchase that pays for itself soonest (the wait for the gold included). Only lap income
    counts: mini-games, the roulette, boosts and offline gold make every time shorter."""
    prices = {rank: expand(gold_text(car_price(rank))) for rank in range(1, RANKS + 1)}
    costs = {}
    for rank in range(1, RANKS + 1):
        table = upgrade_costs(rank)
        costs[rank] = {kind: [expand(gold_text(v)) for v in values]
                       for kind, values in table.items()}
    # The tutorial has the player buy the first car of the shop at once.
    owned = {1: [0, 0, 0]}  # rank -> [profit, oil, speed] levels
    gold = STARTING_GOLD - prices[1]
    t = 0.0
    events = [(0.0, "car rank 1", prices[1])]
    paybacks = []

    def total_income():
        return sum(income(rank, *levels) for rank, levels in owned.items())

    while True:
        rate = total_income()
        options = []
        for rank in range(1, RANKS + 1):
            if rank not in owned:
                options.append((prices[rank], income(rank, 0, 0, 0), ("car", rank)))
                continue
            p, o, s = owned[rank]
            current = income(rank, p, o, s)
            for index, kind in enumerate(("profit", "oil", "speed")):
                levels = [p, o, s]
                if levels[index] >= TOP_LEVEL:
                    continue
                cost = costs[rank][kind][levels[index]]
                levels[index] += 1
                options.append((cost, income(rank, *levels) - current, (kind, rank)))
        if not options:
            break

        def score(option):
            cost, gain, _ = option
            wait = max(0.0, cost - gold) / rate if rate > 0 else (0 if cost <= gold else 1e30)
            return wait + cost / max(gain, 1e-30)

        cost, gain, (kind, rank) = min(options, key=score)
        if cost > gold:
            t += (cost - gold) / rate
            gold = cost
        gold -= cost
        if kind == "car":
            owned[rank] = [0, 0, 0]
            events.append((t, f"car rank {rank}", cost))
        else:
            owned[rank][("profit", "oil", "speed").index(kind)] += 1
            if t < 3600:
                paybacks.append((t, cost / gain))
    events.append((t, "every level of every car at the top", 0))
    return events, paybacks


def duration(seconds):
    if seconds < 3600:
        return f"{seconds / 60:6.1f} min"
    if seconds < 86400 * 2:
        return f"{seconds / 3600:6.1f} h"
    return f"{seconds / 86400:6.1f} d"


def report():
    events, paybacks = simulate()
    print("Greedy player, hub time with the app open (lap income only):")
    for t, what, cost in events:
        print(f"  {duration(t)}  {what:38s} {gold_text(cost) if cost else ''}")
    early = [p for t, p in paybacks if t < 600]
    if early:
        print(f"  upgrades in the first 10 minutes pay back within {max(early):.0f} s "
              f"(median {sorted(early)[len(early) // 2]:.0f} s)")
    top = max(expand(gold_text(c)) for r in range(1, RANKS + 1)
              for values in upgrade_costs(r).values() for c in values)
    print(f"  dearest upgrade: {gold_text(top)} (1000^{(len(str(top)) - 1) // 3})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets",
                                                      "tables"))
    parser.add_argument("--report", action="store_true")
    args = parser.parse_args()
    write_tables(args.out)
    if args.report:
        report()
    return 0


if __name__ == "__main__":
    sys.exit(main())
