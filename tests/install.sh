#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the three programs from
# there as a user would: from an empty folder, with no build tree to lean on.
# Checks the desktop entries, AppStream files, icons and the questionnaires'
# file type with the desktop's own tools.   Usage: tests/install.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
programs=(augurelle enigmo2 kinetrope)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Each tool with the Debian package that brings it.
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream update-mime-database:shared-mime-info; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "FAIL: ${tool%%:*} is missing: scripts/setup installs it (package ${tool#*:})" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  echo "FAIL: cmake --install $build (is the build complete?)" >&2
  exit 1
fi

# Nothing may come from the user's folders or from a copy installed elsewhere.
export HOME=$scratch/home XDG_DATA_DIRS=$scratch/no-data-dirs XDG_CONFIG_HOME=$scratch/config
unset XDG_DATA_HOME
mkdir -p "$HOME" "$XDG_DATA_DIRS"
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime
empty=$scratch/empty
mkdir "$empty"
cd "$empty"

folder_is_empty() {
  local names
  names=$(ls -A "$1")
  [ -z "$names" ]
}

# --- The installed programs, from an empty folder -------------------------
for program in "${programs[@]}"; do
  output=$("$prefix/bin/$program" --version 2>&1) || fail "$program --version: status $?"
  [[ "$output" == "$program "* ]] || fail "$program --version printed: $output"
done

# The chart needs the ephemeris, found only in the prefix's data.
output=$("$prefix/bin/augurelle" --theme --latitude 48,52 --longitude -2,20 --date 12/03/1950 \
  --heure 14,30 2>&1) || fail "augurelle --theme: status $?: $output"
[[ "$output" == *"Votre Signe = Poissons"* ]] || fail "augurelle --theme printed: $output"
folder_is_empty "$empty" || fail "augurelle --theme wrote in the working folder: $(ls -A "$empty")"

# --- The data the programs find from the prefix ---------------------------
for file in augurelle/Soleil.pdb augurelle/Planet.pdb augurelle/Augurel.don augurelle/Augurel.ret \
  enigmo2/enigmoaide.txt enigmo2/geographie.enq enigmo2/images/geo_loire.svg \
  kinetrope/Kinetrope.hlp kinetrope/exemples/exemple.m3u kinetrope/exemples/melodie.wav; do
  [ -s "$prefix/share/$file" ] || fail "share/$file is not installed"
done

# --- Desktop entries, AppStream data, icons -------------------------------
for program in "${programs[@]}"; do
  entry=$prefix/share/applications/$program.desktop
  metainfo=$prefix/share/metainfo/$program.metainfo.xml
  icon=$prefix/share/icons/hicolor/scalable/apps/$program.svg
  if [ ! -f "$entry" ]; then
    fail "share/applications/$program.desktop is not installed"
  else
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $program.desktop failed"
    [ -z "$report" ] || fail "desktop-file-validate $program.desktop: $report"
    # The entry starts the installed program and names the installed icon.
    exec_line=$(grep '^Exec=' "$entry")
    command=${exec_line#Exec=}
    [ -x "$prefix/bin/${command%% *}" ] || fail "$program.desktop starts a program not installed: $exec_line"
    grep -qx "Icon=$program" "$entry" || fail "$program.desktop does not name the icon $program"
  fi
  if [ ! -f "$metainfo" ]; then
    fail "share/metainfo/$program.metainfo.xml is not installed"
  else
    # The ids are the desktop entries' plain names (the player's desktop
    # entry on the session bus is "kinetrope"), not reverse domain names:
    # that advice is the only one let through.
    report=$(appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" 2>&1) ||
      fail "appstreamcli validate $program.metainfo.xml: $report"
    grep -q "<id>$program.desktop</id>" "$metainfo" || fail "$program.metainfo.xml: id is not $program.desktop"
  fi
  if [ ! -f "$icon" ]; then
    fail "share/icons/hicolor/scalable/apps/$program.svg is not installed"
  else
    head=$(head -c 400 "$icon")
    [[ "$head" == *"<svg"* ]] || fail "$program.svg is not an SVG drawing"
  fi
done

# The questionnaires' file type, as the desktop's MIME database reads it.
if [ ! -f "$prefix/share/mime/packages/enigmo2.xml" ]; then
  fail "share/mime/packages/enigmo2.xml is not installed"
else
  mkdir -p "$scratch/mime/packages"
  cp "$prefix/share/mime/packages/enigmo2.xml" "$scratch/mime/packages/"
  update-mime-database "$scratch/mime" >/dev/null 2>&1 || fail "update-mime-database refuses enigmo2.xml"
  globs=$(cat "$scratch/mime/globs2" 2>/dev/null || true)
  [[ "$globs" == *":application/x-enigmo2-questionnaire:*.enq"* ]] ||
    fail "*.enq is not application/x-enigmo2-questionnaire: $globs"
fi

# --- --dossier-personnel ---------------------------------------------------
export XDG_DATA_HOME=$scratch/data
# Options that only print make no folder.
output=$("$prefix/bin/augurelle" --dossier-personnel --version 2>&1) || fail "--dossier-personnel --version: $?"
[[ "$output" == "augurelle "* ]] || fail "augurelle --dossier-personnel --version printed: $output"
[ ! -e "$XDG_DATA_HOME" ] || fail "--dossier-personnel --version made $XDG_DATA_HOME"

# The first start makes the folder from the installed samples and says so;
# the next one works there in silence.
listing=$("$prefix/bin/augurelle" --dossier-personnel --liste 2>"$scratch/err") || fail "augurelle --liste: $?"
said=$(cat "$scratch/err")
[ "$said" = "augurelle : dossier de données créé : $XDG_DATA_HOME/augurelle" ] ||
  fail "augurelle --dossier-personnel said: $said"
persons=$(grep -c . <<<"$listing" || true)
[ "$persons" -eq 6 ] || fail "the new data folder lists $persons persons, not 6: $listing"
[ -s "$XDG_DATA_HOME/augurelle/Soleil.pdb" ] || fail "the ephemeris were not copied to the data folder"
"$prefix/bin/augurelle" --dossier-personnel --liste >/dev/null 2>"$scratch/err" || fail "second start: $?"
[ ! -s "$scratch/err" ] || fail "second start said: $(cat "$scratch/err")"

# A questionnaire named as it stands in the data folder, pictures found.
output=$("$prefix/bin/enigmo2" --dossier-personnel --check geographie.enq 2>"$scratch/err") ||
  fail "enigmo2 --dossier-personnel --check: $?: $output"
[[ "$output" =~ ^geographie\.enq:\ [0-9]+\ questions$ ]] || fail "enigmo2 --check printed: $output"
said=$(cat "$scratch/err")
[ "$said" = "enigmo2 : dossier de données créé : $XDG_DATA_HOME/enigmo2" ] || fail "enigmo2 said: $said"
folder_is_empty "$empty" || fail "a program wrote in the working folder: $(ls -A "$empty")"

# A data folder that cannot be made: a clear message and status 1.
touch "$scratch/file"
status=0
said=$(XDG_DATA_HOME=$scratch/file "$prefix/bin/enigmo2" --dossier-personnel 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "enigmo2 with a data folder that cannot be made: status $status"
[[ "$said" == "enigmo2 : impossible de créer le dossier de données « $scratch/file/enigmo2 » : "* ]] ||
  fail "enigmo2 with a data folder that cannot be made said: $said"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed into a temporary prefix: all checks passed"
