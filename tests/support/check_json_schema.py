#!/usr/bin/env python3
"""Checks JSON documents against a JSON Schema of docs/schema.

    check_json_schema.py SCHEMA FILE...

Exit status 0 when every FILE holds one document the schema takes; otherwise 1,
with each reason on standard error as "FILE: PATH: reason".
"""
import json
import sys

import jsonschema


def main(argv):
    if len(argv) < 3:
        print("usage: check_json_schema.py SCHEMA FILE...", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    failed = False
    for path in argv[2:]:
        try:
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
        except ValueError as error:
            print(f"{path}: not JSON: {error}", file=sys.stderr)
            failed = True
            continue
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
            where = "/".join(str(p) for p in error.absolute_path) or "(top)"
            print(f"{path}: {where}: {error.message}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
