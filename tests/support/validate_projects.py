#!/usr/bin/env python3
"""Validates project files against the project file's JSON Schema.

    validate_projects.py SCHEMA FILE...

Prints one line per problem ("file: key/path: message") and exits with 1
when any file is invalid, 2 when the schema itself is not a valid draft
2020-12 schema or a file is no JSON; 0 when every file is valid.
"""
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import SchemaError


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as handle:
        schema = json.load(handle)
    try:
        Draft202012Validator.check_schema(schema)
    except SchemaError as error:
        print(f"{argv[1]}: {error.message}")
        return 2
    validator = Draft202012Validator(schema)
    status = 0
    for path in argv[2:]:
        try:
            with open(path, encoding="utf-8") as handle:
                document = json.load(handle)
        except (OSError, ValueError) as error:
            print(f"{path}: {error}")
            status = 2
            continue
        for error in sorted(validator.iter_errors(document), key=lambda e: [str(p) for p in e.absolute_path]):
            where = "/".join(str(part) for part in error.absolute_path) or "(top)"
            print(f"{path}: {where}: {error.message}")
            status = max(status, 1)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
