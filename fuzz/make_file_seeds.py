#!/usr/bin/env python3
"""Writes the hostile seeds of the match_record, session_recording and prefs_file fuzz targets.

    fuzz/make_file_seeds.py

The shapes someone else on the machine could leave where the game reads its own files: terminal
escapes and overlong lines in a match file, a recording that asks for more than the command line
allows, and preference stores with triggers, views, extra columns and rows of unknown types. Run
it again after changing it; the files it writes are committed.
"""
import os
import sqlite3
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    path = os.path.join(HERE, "corpus", target, name)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


GAME = (" Game 1\n Player : 0                      Computer : 0\n"
        "  1) 31: 8/5 6/5                 64: 24/18 13/9\n      Wins 1 point\n")

# ---- match files
write("match_record", "terminal_escapes.mat",
      "; [Seed \"\x1b]0;owned\x07\"]\n; [PlayMode \"\x1b[2J\"]\n\n 0 point match\n\n"
      " Game 1\n \x1b[31mRed : 0                      Computer\x9b : 0\n  1) 31: 8/5 6/5\n      Wins 1 point\n")
write("match_record", "overlong_line.mat", "; [Seed \"1\"]\n\n 0 point match\n\n" + GAME + "x" * 9000 + "\n" + GAME)
write("match_record", "games_before_the_match_line.mat", GAME + "\n 0 point match\n" + GAME)
write("match_record", "six_digit_line_numbers.mat",
      "\n 0 point match\n\n Game 1\n Player : 0                      Computer : 0\n"
      + "".join("%3d) 66:                            54:\n" % n for n in range(99990, 100010)) + "      Wins 1 point\n")
write("match_record", "nul_and_carriage_returns.mat", "\r\n 0 point match\r\n\r\n" + GAME.replace("\n", "\r\n") + "\0\0\0\n")

# ---- recordings
HEAD = "backgammon-recording 1\no seed 1\nbegin\n"
write("session_recording", "window_larger_than_the_command_line_allows", HEAD + "s 32768 32768\nf 0 0.1\nend 1\n")
write("session_recording", "window_smaller_than_the_command_line_allows", HEAD + "s 63 64\nf 0 0.1\nend 1\n")
write("session_recording", "too_much_input_in_one_frame", HEAD + "c\n" * 65537 + "f 0 0.1\nend 1\n")
write("session_recording", "presses_of_many_fingers",
      HEAD + "".join("fd %d 1 1\nfu %d 1 1\nd 2 2\nu 2 2\n" % (i, i) for i in range(2000)) + "f 0 0.1\nend 1\n")
write("session_recording", "many_empty_frames", HEAD + "".join("f %d 0\n" % i for i in range(5000)) + "end 5000\n")

# ---- preference stores
OURS = ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1)),"
        " int_value INTEGER, text_value TEXT);"
        "INSERT INTO prefs VALUES ('PLAYER_1AIPW', 0, 7, NULL), ('name', 1, NULL, 'kept');")
STORES = {
    "trigger_that_wipes_on_update": OURS + "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END;",
    "trigger_that_grows_the_file": OURS + "CREATE TABLE side (v BLOB);"
    " CREATE TRIGGER t BEFORE INSERT ON prefs BEGIN INSERT INTO side VALUES (zeroblob(100000)); END;",
    "trigger_that_loops": OURS + "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT count(*) FROM"
    " (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) SELECT x FROM c); END;",
    "extra_column": OURS + "ALTER TABLE prefs ADD COLUMN note TEXT DEFAULT 'x';",
    "view_over_the_table": OURS + "CREATE VIEW v AS SELECT key FROM prefs;",
    "index_on_an_expression": OURS + "CREATE INDEX e ON prefs (length(text_value));",
    "row_of_an_unknown_type": OURS + "PRAGMA ignore_check_constraints=1; INSERT INTO prefs VALUES ('odd', 7, 1, NULL);",
}
for name, sql in STORES.items():
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "prefs.sqlite3")
        db = sqlite3.connect(path, isolation_level=None)
        db.executescript(sql)
        db.close()
        with open(path, "rb") as f:
            write("prefs_file", name, f.read())
