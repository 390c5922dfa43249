"""Exits 0 when two workbooks have the same sheets and, cell by cell, the same values and types."""
import sys

import openpyxl


def cells(path):
    book = openpyxl.load_workbook(path, read_only=True)
    return {sheet.title: [[(type(c.value).__name__, c.value) for c in row] for row in sheet.iter_rows()]
            for sheet in book.worksheets}


first, second = cells(sys.argv[1]), cells(sys.argv[2])
if first == second:
    sys.exit(0)
for title in sorted(set(first) | set(second)):
    a, b = first.get(title), second.get(title)
    if a is None or b is None:
        print(f"sheet {title} is in one workbook only", file=sys.stderr)
        continue
    for number, (row_a, row_b) in enumerate(zip(a, b), start=1):
        if row_a != row_b:
            print(f"sheet {title} row {number}: {row_a[:6]} / {row_b[:6]}", file=sys.stderr)
            break
    if len(a) != len(b):
        print(f"sheet {title}: {len(a)} rows / {len(b)} rows", file=sys.stderr)
sys.exit(1)
