# Loaded by `gnubg -t` after `import mat FILE` (bench/rules/gnubg_rules.sh). Replays every
# chequer play of the imported match on a board of a fresh session and looks it up in GNU
# Backgammon's own list of legal plays for that position and roll (its hint list, which holds
# every legal play and only those). Prints one line: "plays N illegal M", and one "ILLEGAL" line
# per play that is not in the list. A roll with no legal play must have been played as nothing.
gnubg.command("set evaluation chequerplay evaluation plies 0")
gnubg.command("set evaluation chequerplay evaluation prune off")
match = gnubg.match()
# The imported match is over: the plays are checked on the board of a new money session.
gnubg.command("set player 0 human")
gnubg.command("set player 1 human")
gnubg.command("new session")
plays = 0
illegal = 0
for game in match["games"]:
    for entry in game["game"]:
        if entry.get("action") != "move":
            continue
        plays += 1
        board = gnubg.positionfromid(entry["board"])
        played = gnubg.movetupletostring(entry["move"], board) if entry["move"] else ""
        gnubg.command("set board " + entry["board"])
        gnubg.command("set dice %d %d" % entry["dice"])
        try:
            legal = [h["move"] for h in gnubg.hint(100000)["hint"]]
        except Exception:
            legal = []  # no legal play: gnubg gives no hint
        if (legal and played not in legal) or (not legal and played):
            illegal += 1
            print("ILLEGAL %s %r not among %r" % (entry["dice"], played, legal[:8]))
print("plays %d illegal %d" % (plays, illegal))
