#!/usr/bin/env bash
# What a terminal or a stray program sends that is no key never acts as one: APC, PM and SOS
# strings and X10 mouse reports are taken whole, so none of their bytes is typed into a
# field. A paste whose end marker never comes ends once nothing has come for a second: the
# text pasted before stays, and Esc and F5 act again.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BIN=$(private_program bin)
start_pane env SHELL=/bin/sh "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."

# --- strings and an X10 report (a press on the title, which does nothing), then two keys
keys -l $'\e_APC text\e\\' $'\e^PM text\e\\' $'\eXSOS text\e\\' $'\e[M !!' "ok"
wait_for "BBS system name........ ok"
check "strings and the report typed nothing" row_matches 3 'BBS system name\.+ ok +│$'

# --- a paste start with no end: the text is pasted, an Esc inside it does nothing
keys -l $'\e[200~Pasted'
wait_for "BBS system name........ okPasted"
keys Escape
settle
check "Esc inside the paste does nothing" on_screen "Press the [ESC] key to continue..."
# The program's own pause that ends the paste.
sleep 1.5
keys F5
wait_for "Type 'exit'"
check "after the pause F5 opens the shell" on_screen "Type 'exit'"
keys -l "exit"
keys Enter
wait_for "BBS system name........ okPasted"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer y
check "status 0" [ "$(wait_exit)" = 0 ]
check "the typed and pasted text saved" [ "$(sed -n 2p "$E2E_DIR/x.dir")" = "okPasted"$'\r' ]

e2e_done
