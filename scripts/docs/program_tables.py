#!/usr/bin/env python3
"""The program's tables of input ranges, decimals and defaults, as the help pages quote them.

The pages mark every range, default and number of decimals they state about
an input (check_site.py compares them with these tables):

    <td data-range="4X.storageDepth">3 … 10 000</td>
    <td data-default="4X.storageDepth">1000</td>
    <span data-decimals="frequency">four</span> decimals

The figures come from the program's sources, read here as text so that the
site's scripts need nothing built:

  src/core/input_ranges.h     InputRange constants: minimum, maximum, decimals
  src/core/settings_table.h   the settings' ranges and defaults
  src/core/data_type_table.cpp  string lengths and per-type defaults (count,
                              frequency, length, record size) of each format
  src/core/sizing_inputs.h    the defaults of the tab fields and of a new source
  src/core/plan_settings.h    the plan view's defaults

A name the reader cannot find is an error, so a renamed constant stops the
check rather than passing it. Instead of the sources a JSON file of the same
shape may be given (python3 program_tables.py --json writes one), for a build
that exports the tables from the program itself.

    python3 scripts/docs/program_tables.py --json > tables.json

The build's tool tools/program_tables writes the tables from the program
itself; --compare checks that this reading of the sources agrees with it:

    python3 scripts/docs/program_tables.py --compare build/tests/docs/program_tables.json
"""
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

CORE = os.path.join(kit.ROOT, "src", "core")
FORMATS = ("4X", "3X")
TYPE_KEYS = ("string", "bool", "int1", "int2", "int4", "int8")

# name on the pages: (InputRange constant, default as "Struct.field", "settings:<name>", "table" or None)
FIELDS = {
    "count": ("kSignalCount", None),
    "frequency": ("kDataTypeFrequency", "DataTypeInput.frequency"),
    "alarmFrequency": ("kAlarmFrequency", "SourceInputs.alarmFrequency"),
    "alarmSize": ("kAlarmSize", "SourceInputs.alarmSize"),
    "redundancy": ("kRedundancy", "SourceInputs.redundancy"),
    "4X.chunkSize": ("kChunkSize", "Database4XInputs.chunkSize"),
    "4X.storageDepth": ("kStorageDepth4X", "Database4XInputs.storageDepth"),
    "4X.maxCacheSize": ("kMaxCacheSize", "Database4XInputs.maxCacheSize"),
    "3X.storageDepth": ("kStorageDepth3X", "Database3XInputs.storageDepth"),
    "3X.activeStorageDepth": ("kActiveStorageDepth", "Database3XInputs.activeStorageDepth"),
    "3X.compressRatio": ("kCompressRatio", "Database3XInputs.compressRatio"),
    "3X.storageTime": ("kStorageTime", "Database3XInputs.storageTime"),
    "3X.duration": ("kDuration", "Database3XInputs.duration"),
    "4X.coefString": ("kCoefString", "settings:coefString4X"),
    "3X.coefString": ("kCoefString", "settings:coefString3X"),
    "keySectionSize": ("kSettingSize", "settings:keySectionSize"),
    "avgItemIdSize": ("kSettingSize", "settings:avgItemIdSize"),
    "recordSize": ("kSettingSize", None),
    "plan.diskCapacityGB": ("kCapacityGB", "PlanSettings.diskCapacityGB"),
    "plan.ramCapacityGB": ("kCapacityGB", "PlanSettings.ramCapacityGB"),
    "plan.keepFreePercent": ("kKeepFreePercent", "PlanSettings.keepFreePercent"),
}


# Every input whose range the help must state somewhere: the fields above and
# the string length of each format.
STATED = sorted(set(FIELDS) | {"%s.length" % f for f in FORMATS})


class TableError(Exception):
    pass


def _read(name):
    path = os.path.join(CORE, name)
    try:
        return kit.read(path)
    except OSError as e:
        raise TableError("cannot read %s: %s" % (path, e))


def _number(text, constants):
    text = text.strip()
    if text in constants:
        return constants[text]
    if not re.fullmatch(r"-?\d+(\.\d+)?", text):
        raise TableError("not a number: %r" % text)
    return float(text)


def _int_constants(text):
    return {m.group(1): float(m.group(2))
            for m in re.finditer(r"constexpr\s+int\s+(\w+)\s*=\s*(-?\d+)\s*;", text)}


def _input_ranges(constants):
    text = _read("input_ranges.h")
    ranges = {}
    for m in re.finditer(r"constexpr\s+InputRange\s+(k\w+)\s*\{([^}]*)\}\s*;", text):
        values = [v for v in m.group(2).split(",")]
        if len(values) != 3:
            raise TableError("%s: expected {minimum, maximum, decimals}" % m.group(1))
        ranges[m.group(1)] = {"minimum": _number(values[0], constants), "maximum": _number(values[1], constants),
                              "decimals": int(_number(values[2], constants))}
    limits = {m.group(1): float(m.group(2))
              for m in re.finditer(r"constexpr\s+int\s+(k\w+)\s*=\s*(\d+)\s*;", text)}
    return ranges, limits


def _settings(constants):
    text = _read("settings_table.h")
    settings = {}
    for m in re.finditer(r'\{\s*SettingKey::\w+\s*,\s*"(\w+)"\s*,\s*"(\w+)"\s*,\s*QMetaType::\w+\s*,'
                         r'\s*([\w.-]+)\s*,\s*([\w.-]+)\s*,\s*([\w.-]+)\s*\}', text):
        settings[m.group(2)] = {"default": _number(m.group(3), constants),
                                "minimum": _number(m.group(4), constants),
                                "maximum": _number(m.group(5), constants)}
    return settings


def _struct_defaults(text, struct):
    m = re.search(r"struct\s+%s\s*\{(.*?)\n\};" % struct, text, re.S)
    if not m:
        raise TableError("struct %s not found" % struct)
    fields = {}
    for f in re.finditer(r"^\s*(?:int|double|bool)\s+(\w+)\s*=\s*([-\w.]+)\s*;", m.group(1), re.M):
        fields[f.group(1)] = f.group(2)
    return fields


def _data_type_tables():
    text = _read("data_type_table.cpp")
    tables = {}
    for fmt in FORMATS:
        m = re.search(r"kDataTypeConfigs%s\s*=\s*\{(.*?)\n\};" % fmt, text, re.S)
        if not m:
            raise TableError("kDataTypeConfigs%s not found" % fmt)
        rows = {}
        for row in re.finditer(r'\{\s*"(\w+)"\s*,\s*"[^"]*"\s*,\s*([\d.]+)\s*,\s*(true|false)\s*,\s*(\d+)\s*,'
                               r'\s*([\d.]+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*"[^"]*"\s*\}', m.group(1)):
            rows[row.group(1)] = {"recordSize": float(row.group(2)), "isString": row.group(3) == "true",
                                  "count": float(row.group(4)), "frequency": float(row.group(5)),
                                  "length": float(row.group(6)), "minLength": float(row.group(7)),
                                  "maxLength": float(row.group(8))}
        missing = [k for k in TYPE_KEYS if k not in rows]
        if missing:
            raise TableError("kDataTypeConfigs%s lacks %s" % (fmt, ", ".join(missing)))
        tables[fmt] = rows
    return tables


def from_sources():
    """The tables as {name: {"minimum", "maximum", "decimals", "default"}} read from the sources."""
    settings_text = _read("settings_table.h")
    constants = _int_constants(settings_text)
    ranges, limits = _input_ranges(constants)
    settings = _settings(constants)
    structs = {}
    sizing = _read("sizing_inputs.h")
    for name in ("DataTypeInput", "SourceInputs", "Database4XInputs", "Database3XInputs"):
        structs[name] = _struct_defaults(sizing, name)
    structs["PlanSettings"] = _struct_defaults(_read("plan_settings.h"), "PlanSettings")
    types = _data_type_tables()

    fields = {}
    for name, (range_name, default) in FIELDS.items():
        if range_name not in ranges:
            raise TableError("InputRanges::%s not found in input_ranges.h" % range_name)
        entry = dict(ranges[range_name])
        if default and default.startswith("settings:"):
            key = default.split(":", 1)[1]
            if key not in settings:
                raise TableError("setting %s not found in settings_table.h" % key)
            entry["default"] = settings[key]["default"]
            # The settings table's own range must be the field's.
            if (settings[key]["minimum"], settings[key]["maximum"]) != (entry["minimum"], entry["maximum"]):
                raise TableError("setting %s: range differs from InputRanges::%s" % (key, range_name))
        elif default:
            struct, field = default.split(".")
            value = structs[struct].get(field)
            if value is None:
                raise TableError("%s has no default for %s" % (struct, field))
            entry["default"] = _number(value, {})
        fields[name] = entry

    for fmt in FORMATS:
        rows = types[fmt]
        string = rows["string"]
        fields["%s.length" % fmt] = {"minimum": string["minLength"], "maximum": string["maxLength"], "decimals": 0,
                                     "default": string["length"]}
        for key, row in rows.items():
            fields["%s.%s.count" % (fmt, key)] = dict(ranges["kSignalCount"], default=row["count"])
            fields["%s.%s.frequency" % (fmt, key)] = dict(ranges["kDataTypeFrequency"], default=row["frequency"])
            fields["%s.%s.recordSize" % (fmt, key)] = dict(ranges["kSettingSize"], default=row["recordSize"])

    if "kMaxSources" not in limits:
        raise TableError("InputRanges::kMaxSources not found in input_ranges.h")
    fields["maxSources"] = {"minimum": 1.0, "maximum": limits["kMaxSources"], "decimals": 0,
                            "default": limits["kMaxSources"]}
    return fields


def load(path=None):
    """The tables from a JSON file of from_sources()' shape, or from the sources."""
    if path:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    return from_sources()


def differences(exported, read):
    """What differs between two tables, one line per name."""
    lines = []
    for name in sorted(set(exported) | set(read)):
        if name not in read:
            lines.append("%s: only in the program's export" % name)
        elif name not in exported:
            lines.append("%s: only in the sources as read here" % name)
        else:
            for key in sorted(set(exported[name]) | set(read[name])):
                a, b = exported[name].get(key), read[name].get(key)
                if a is None or b is None or float(a) != float(b):
                    lines.append("%s.%s: the program says %s, the sources as read here %s" % (name, key, a, b))
    return lines


def main():
    args = sys.argv[1:]
    if args[:1] == ["--compare"] and len(args) == 2:
        # The program's own export (tools/program_tables) against the reading
        # of its sources, so that a change the reader misses is caught.
        try:
            lines = differences(load(args[1]), from_sources())
        except (TableError, OSError, ValueError) as e:
            print("program_tables: %s" % e)
            return 1
        for line in lines:
            print(line)
        return 1 if lines else 0
    if "--json" not in args:
        print(__doc__.strip())
        return 2
    json.dump(from_sources(), sys.stdout, indent=1, sort_keys=True)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
