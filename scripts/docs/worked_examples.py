#!/usr/bin/env python3
"""Recomputes the worked examples quoted in the help pages.

Prints every step the way the PDF report shows it (value rounded up at the
second decimal) so the numbers in the pages can be checked after a change of
the formulas. Standard library only.

    python3 scripts/docs/worked_examples.py
"""
import math

MB = 1048576.0


def fmt(value, precision=2, tolerance=1e-5):
    """The report's number text: rounded up at the last shown decimal."""
    factor = 10.0 ** precision
    scaled = value * factor
    nearest = math.floor(abs(scaled) + 0.5) * (1 if scaled >= 0 else -1)
    taken = nearest if abs(scaled - nearest) < tolerance else math.ceil(scaled)
    return "%.*f" % (precision, taken / factor)


def fmt_formula(value, precision):
    """The number text inside formulas (a tighter tolerance)."""
    return fmt(value, precision, 1e-9)


def memory_size(size_mb, unit=" МБ"):
    text = fmt(size_mb, 2) + unit
    if size_mb >= 1048576:
        text += " (~%s ТБ)" % fmt(size_mb / 1048576, 2)
    elif size_mb >= 1024:
        text += " (~%s ГБ)" % fmt(size_mb / 1024, 2)
    return text


def panel(total):
    """The results panel: rounded to nearest, GB from 1024 MB."""
    text = "%.2f МБ" % total
    if total >= 1024:
        text += " (~%.2f ГБ)" % (total / 1024)
    return text


def approx(value):
    f = value - math.floor(value)
    return 1e-9 < f < 0.999999999


def line(symbol, numeric, value):
    sign = "≈" if approx(value) else "="
    return "%s = %s %s %s МБ" % (symbol, numeric, sign, fmt(value))


def example_4x(n=1000, p=1157.0, r=25.0, depth=30, chunk=128, key=32768, max_size=128, f=0.0, s=0.0):
    print("4X: N=%d P=%g R=%g StorageDepth=%d chunk_size=%d keySectionSize=%d max_size=%d F=%g S=%g"
          % (n, p, r, depth, chunk, key, max_size, f, s))
    if f > 0:
        v = (f * 86400 * s + 86400 * p * r) / MB
        print(line("PerDayVolumeSizeEstimation", "(%s × 86400 × %s) + (%s × 86400 × %s)"
                   % (fmt_formula(p, 2), fmt_formula(r, 2), fmt_formula(f, 2), fmt_formula(s, 2)), v))
    else:
        v = 86400 * p * r / MB
        print(line("PerDayVolumeSizeEstimation", "%s × 86400 × %s" % (fmt_formula(p, 1), fmt_formula(r, 1)), v))
    data = depth * v
    print(line("DataSizeEstimation", "%d × %s" % (depth, fmt_formula(v, 2)), data))
    obj = math.ceil(n * 28 / 33554432) * 33554432 / MB
    print(line("ObjectFileSize", "Align32MB(%d × 28)" % n, obj))
    tx = n / key * chunk
    print(line("TxLogUsedSpaceSizeEstimation", "(%d / %d) × %d" % (n, key, chunk), tx))
    service = obj + tx
    print(line("ServiceSizeEstimation", "%s + %s" % (fmt_formula(obj, 2), fmt_formula(tx, 2)), service))
    db = data + service
    print(line("DatabaseSizeEstimation", "%s + %s" % (fmt_formula(data, 2), fmt_formula(service, 2)), db))
    vmax = n / key * chunk * 1.5
    print(line("Vmax", "(%d / %d) × %d × 1.5" % (n, key, chunk), vmax))
    ram = vmax + max_size
    print(line("TotalRAM", "%s + %d" % (fmt_formula(vmax, 2), max_size), ram))
    cluster = n / key * 2 * chunk
    print(line("MaxClusterMem", "(%d / %d) × 2 × %d" % (n, key, chunk), cluster))
    total = service + db + vmax
    print("results: %s | %s | %s" % (memory_size(service, ""), memory_size(db, ""), memory_size(vmax, "")))
    print("total (report): %s; panel: %s" % (memory_size(total), panel(total)))
    print()


def align16(x_bytes):
    return 16 * math.ceil(x_bytes / 16777216)


def example_3x(n=1000, p=1000.0, r=25.0, rs=1, depth=30, active=3, cr=2.0, t=86400, du=3600, item_id=40,
               f=0.0, s=0.0):
    print("3X: N=%d P=%g R=%g RS=%d StorageDepth=%d ActiveStorageDepth=%d CompressRatio=%g T=%d Duration=%d "
          "AvgItemIdSize=%d F=%g S=%g" % (n, p, r, rs, depth, active, cr, t, du, item_id, f, s))
    vv = 86400 * p * r / MB
    print(line("PerDayValueHistorySize", "%s × 86400 × %s" % (fmt_formula(p, 2), fmt_formula(r, 2)), vv))
    va = 0.0
    if f > 0:
        va = f * 86400 * s / MB
        print(line("PerDayAlarmSize", "86400 × %s × %s" % (fmt_formula(f, 2), fmt_formula(s, 2)), va))
        if va > 0:
            print(line("TotalPerDayVolume", "%s + %s" % (fmt_formula(vv, 2), fmt_formula(va, 2)), vv + va))
    v = vv + va
    rar = v * (depth - active) / cr
    print(line("РАР", "%s × (%d - %d) / %s" % (fmt_formula(v, 2), depth, active, fmt_formula(cr, 2)), rar))
    w = 16 * math.ceil(v * MB / 16777216)
    rhdar = w * active
    print(line("РХДАР", "%s × %d" % (fmt_formula(w, 2), active), rhdar))
    rfoi = align16(n * (4 + item_id))
    print(line("РФОИ", "Align16MiB(%d × (4 + %d))" % (n, item_id), rfoi))
    rsdao = (align16(n * 4096) + align16(n * 16)) * rs
    print(line("РСДАО", "%d × (Align16MiB(%d × 16) + Align16MiB(%d × 4096))" % (rs, n, n), rsdao))
    rhd = rar + rhdar
    print(line("РХД", "%s + %s" % (fmt_formula(rar, 2), fmt_formula(rhdar, 2)), rhd))
    rsd = rfoi + rsdao
    print(line("РСД", "%s + %s" % (fmt_formula(rfoi, 2), fmt_formula(rsdao, 2)), rsd))
    orbd = rhd + rsd
    print(line("ОРБД", "%s + %s" % (fmt_formula(rhd, 2), fmt_formula(rsd, 2)), orbd))
    uncompressed = int(t * n * r) / MB
    print(line("D", "%d × %s × %d" % (n, fmt_formula(r, 2), t), uncompressed))
    rf = 2 if rs == 1 else 1
    cache = n * 4.8 * rf / 1024
    print(line("workset_cache_limit", "(4 × 1.2 × %d × %d) / 1024" % (n, rf), cache))
    per_item = p / n
    if f > 0:
        q = du * ((54 + s) * f + (54 + r) * per_item) / MB + 32
        numeric = "%d × ((54 + %s) × %s + (54 + %s) × %s) / 1048576 + 32" % (
            du, fmt_formula(s, 2), fmt_formula(f, 2), fmt_formula(r, 2), fmt_formula(per_item, 2))
    else:
        q = du * ((54 + r) * per_item) / MB + 32
        numeric = "%d × ((54 + %s) × %s) / 1048576 + 32" % (du, fmt_formula(r, 2), fmt_formula(per_item, 2))
    print(line("EQFS", numeric, q))
    total = rar + rhdar + rfoi + rsdao
    print("results: %s | %s | %s | %s" % tuple(memory_size(x, "") for x in (rar, rhdar, rfoi, rsdao)))
    print("total (report): %s; panel: %s" % (memory_size(total), panel(total)))
    print()


if __name__ == "__main__":
    example_4x()
    example_4x(f=2.0, s=100.0)
    example_4x(p=100000.0, r=16.0, depth=1000)
    example_3x()
    example_3x(f=2.0, s=100.0)
    example_3x(cr=1.0)
    example_3x(rs=2)
    example_3x(p=100000.0, depth=1000, t=1, du=1, cr=1.0)
